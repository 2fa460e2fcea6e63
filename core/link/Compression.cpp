#include "core/link/Compression.h"

#include "core/base/AppError.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace compression {

namespace {
int windowBits(Format format) { return format == Format::Raw ? -15 : 15; }
}

QByteArray deflate(const QByteArray &data, Format format, int level)
{
    z_stream zs{};
    if (deflateInit2(&zs, level, Z_DEFLATED, windowBits(format), 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    QByteArray out(qsizetype(deflateBound(&zs, uLong(data.size()))), Qt::Uninitialized);
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    zs.avail_in = uInt(data.size());
    zs.next_out = reinterpret_cast<Bytef *>(out.data());
    zs.avail_out = uInt(out.size());
    const int rc = ::deflate(&zs, Z_FINISH); // the bound guarantees one call suffices
    out.truncate(qsizetype(zs.total_out));
    deflateEnd(&zs);
    return rc == Z_STREAM_END ? out : QByteArray();
}

std::optional<QByteArray> inflate(QByteArrayView data, Format format, qsizetype maxSize, qsizetype tailRoom)
{
    if (data.isEmpty() || data.size() > qsizetype(UINT_MAX))
        return std::nullopt;
    z_stream zs{};
    if (inflateInit2(&zs, windowBits(format)) != Z_OK)
        return std::nullopt;
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
    zs.avail_in = uInt(data.size());

    // Text compresses well: start near the likely size and double as needed,
    // so that memory follows what the stream really gives. The last tailRoom
    // bytes of the buffer are never written.
    constexpr qsizetype firstStep = 1024 * 1024;
    QByteArray out(std::min<qsizetype>(std::clamp<qsizetype>(data.size() * 4, 4096, firstStep), maxSize + 1) + tailRoom,
                   Qt::Uninitialized);
    int rc = Z_OK;
    for (;;) {
        zs.next_out = reinterpret_cast<Bytef *>(out.data() + zs.total_out);
        zs.avail_out = uInt(out.size() - tailRoom - qsizetype(zs.total_out));
        rc = ::inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK)
            break;
        if (zs.avail_out == 0) {
            if (qsizetype(zs.total_out) > maxSize)
                break;
            out.resize(std::min<qsizetype>((out.size() - tailRoom) * 2, maxSize + 1) + tailRoom);
        } else if (zs.avail_in == 0) {
            break; // input used up before the stream's end
        }
    }
    const qsizetype produced = qsizetype(zs.total_out);
    inflateEnd(&zs);
    if (produced > maxSize)
        throw AppError(QStringLiteral("inflated size past %1 bytes").arg(maxSize));
    if (rc != Z_STREAM_END)
        return std::nullopt;
    out.truncate(produced); // keeps the capacity, and with it the tail room
    return out;
}

} // namespace compression
