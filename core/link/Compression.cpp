#include "core/link/Compression.h"

#include "core/base/AppError.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <new>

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
    struct FreeDecompressor {
        void operator()(libdeflate_decompressor *d) const { libdeflate_free_decompressor(d); }
    };
    thread_local std::unique_ptr<libdeflate_decompressor, FreeDecompressor> decompressor(libdeflate_alloc_decompressor());
    if (!decompressor)
        throw std::bad_alloc();
    const auto run = format == Format::Raw ? libdeflate_deflate_decompress_ex : libdeflate_zlib_decompress_ex;

    // The inflater wants the whole output at once: start near the likely size
    // (text compresses at least some fourfold) and double while it is too
    // small. Pages of the buffer that are never written take no memory. The
    // last tailRoom bytes are never written.
    qsizetype room = std::min<qsizetype>(std::max<qsizetype>(data.size() * 4, 4096), maxSize);
    for (;;) {
        QByteArray out(room + tailRoom, Qt::Uninitialized);
        size_t produced = 0;
        const libdeflate_result rc = run(decompressor.get(), data.data(), size_t(data.size()), out.data(), size_t(room),
                                         nullptr, &produced);
        if (rc == LIBDEFLATE_SUCCESS) {
            out.truncate(qsizetype(produced)); // keeps the capacity, and with it the tail room
            return out;
        }
        if (rc != LIBDEFLATE_INSUFFICIENT_SPACE)
            return std::nullopt; // bad data, or cut short
        if (room >= maxSize)
            throw AppError(QStringLiteral("inflated size past %1 bytes").arg(maxSize));
        room = std::min<qsizetype>(room * 2, maxSize);
    }
}

} // namespace compression
