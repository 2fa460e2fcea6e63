/*
 * Turns the chunked binary packets of one channel into envelopes. decodePacket files each chunk
 * under its message id in m_pending until all have come, then takes the entry out, joins the
 * chunks, inflates the bytes when they do not begin like JSON, and hands them to decodeEnvelope. A
 * failure on the way is thrown, caught in decodePacket and logged, and it drops the message
 * concerned. m_bufferedBytes must stay equal to the sum of heldBytes over m_pending: storing a
 * chunk adds to both, and forget takes an entry's share off again.
 */
#include "core/link/PacketCodec.h"

#include "core/base/AppError.h"
#include "core/link/ChartPushEnvelope.h"
#include "core/link/Compression.h"
#include "core/base/Log.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtEndian>
#include <cstring>

namespace {

// Does no bounds check: the caller must have made sure of the 24 header bytes, since field 5 ends
// at byte 4 * 5 + 4 = 24.
qint32 readInt(const QByteArray &packet, int field)
{
    return qFromLittleEndian<qint32>(packet.constData() + 4 * field);
}

[[noreturn]] void malformed(const QString &why) { throw AppError(why); }

// Qt's parser refuses invalid UTF-8; replace bad sequences first.
QByteArray withReplacement(QByteArray bytes)
{
    if (QByteArrayView(bytes).isValidUtf8())
        return bytes;
    return QString::fromUtf8(bytes).toUtf8();
}

bool looksLikeJson(const char *data, qsizetype size)
{
    return size > 0 && (data[0] == '{' || data[0] == '[');
}

// The JSON value of the text; throws AppError with the parser's error.
// Top-level scalars ("5", "null") are valid JSON that Qt's document parser refuses.
QJsonValue parseJson(const QByteArray &text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error == QJsonParseError::NoError)
        return doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
    const QByteArray trimmed = text.trimmed();
    // Wrapping makes a scalar parseable: "5" becomes [5] and gives 5. The size check keeps out
    // "1,2", which wraps to two elements, and empty text, which wraps to none; both fail with the
    // first error.
    if (!trimmed.startsWith('{') && !trimmed.startsWith('[')) {
        QJsonParseError wrappedError;
        const QJsonDocument wrapped = QJsonDocument::fromJson('[' + text + ']', &wrappedError);
        if (wrappedError.error == QJsonParseError::NoError && wrapped.array().size() == 1)
            return wrapped.array().at(0);
    }
    throw AppError(error.errorString());
}

} // namespace

namespace {
// What one stored chunk costs beyond its bytes (map node and slot).
constexpr qint64 kSlotOverhead = 64;
} // namespace

QList<NetSocketMessage> PacketCodec::decodePacket(const QByteArray &packet)
{
    if (packet.size() < kHeaderSize)
        return {};
    const qint32 id = readInt(packet, 0);
    try {
        const qint32 total = readInt(packet, 1);
        const qint32 chunkLength = readInt(packet, 3);
        const qint32 index = readInt(packet, 4);
        const qint32 count = readInt(packet, 5);

        // Only the first packet of an id sets the total length and chunk count; later packets'
        // values for them are not looked at.
        auto it = m_pending.find(id);
        if (it == m_pending.end()) {
            if (count < 0 || total < 0)
                malformed(QStringLiteral("negative chunk count or total length"));
            if (count > kMaxChunkCount || total > kMaxTotalLength)
                malformed(QStringLiteral("chunk count or total length past the bound"));
            PendingChunks fresh;
            fresh.totalLength = total;
            fresh.chunkCount = count;
            fresh.arrival = m_arrivals++;
            it = m_pending.emplace(id, std::move(fresh)).first;
        }
        PendingChunks &entry = it->second;
        // An announced count of 0 also ends here, as no index is below it.
        if (index < 0 || index >= entry.chunkCount)
            malformed(QStringLiteral("chunk index %1 outside 0..%2").arg(index).arg(entry.chunkCount - 1));
        if (chunkLength < 0 || chunkLength > packet.size() - kHeaderSize)
            malformed(QStringLiteral("chunk runs past the end of the packet"));

        // A repeated index is ignored: the chunk that came first stays and no byte is counted
        // twice.
        if (!entry.chunks.contains(index)) {
            if (entry.filledBytes + chunkLength > entry.totalLength)
                malformed(QStringLiteral("chunks overrun the total length"));
            // Share the packet unless that would keep much unused data alive.
            Slot slot = qsizetype(chunkLength) * 2 >= packet.size() ? Slot{packet, kHeaderSize, chunkLength}
                                                                    : Slot{packet.mid(kHeaderSize, chunkLength), 0, chunkLength};
            // A shared slot is charged for the whole packet. 1000 payload bytes in a 1024-byte
            // packet are shared and cost 1024 + 64 = 1088; 100 bytes in such a packet are copied
            // and cost 100 + 64 = 164.
            const qint64 held = slot.data.size() + kSlotOverhead;
            entry.chunks.emplace(index, std::move(slot));
            entry.filledBytes += chunkLength;
            entry.heldBytes += held;
            m_bufferedBytes += held;
        }
        if (qint32(entry.chunks.size()) < entry.chunkCount) {
            enforceBounds(id);
            return {};
        }

        // The entry leaves the map before the checks below can throw. Moving from it leaves
        // heldBytes, a plain integer, in place for forget to subtract; entry must not be used
        // after that.
        const PendingChunks complete = std::move(entry);
        forget(it);
        // Zero bytes after the chunks would make the text invalid: said without making them.
        if (complete.filledBytes < complete.totalLength)
            malformed(QStringLiteral("chunks end %1 bytes before the total length")
                          .arg(complete.totalLength - complete.filledBytes));
        PaddedBytes bytes = assemble(complete);

        if (!looksLikeJson(bytes.data, bytes.size)) {
            using compression::Format;
            // Raw deflate is tried before zlib, under the same size limit. If neither gives a
            // result, the bytes stay unchanged and the parser decides.
            const QByteArrayView view(bytes.data, bytes.size);
            if (auto raw = compression::inflate(view, Format::Raw, kMaxInflatedSize, kParserPadding))
                bytes = padded(std::move(*raw));
            else if (auto zlib = compression::inflate(view, Format::Zlib, kMaxInflatedSize, kParserPadding))
                bytes = padded(std::move(*zlib));
        }
        bool decoded = false;
        NetSocketMessage envelope = decodeEnvelope(bytes, &decoded);
        // Valid JSON that is no object, such as [1], gives no envelope and no log line.
        if (!decoded)
            return {};
        return {std::move(envelope)};
    } catch (const std::exception &e) {
        // A bad chunk costs the whole message, with the good chunks before it. After reassembly
        // the entry is already gone, hence the lookup by id.
        if (auto it = m_pending.find(id); it != m_pending.end())
            forget(it);
        logLine(QStringLiteral("[PacketCodec] decode msg error: ") + errorText(e));
    } catch (...) {
        if (auto it = m_pending.find(id); it != m_pending.end())
            forget(it);
        logLine(QStringLiteral("[PacketCodec] decode msg error: unknown error"));
    }
    return {};
}

void PacketCodec::forget(std::unordered_map<qint32, PendingChunks>::iterator it)
{
    m_bufferedBytes -= it->second.heldBytes;
    m_pending.erase(it);
}

void PacketCodec::enforceBounds(qint32 keep)
{
    // The scan skips the kept id, so the message that just received a chunk survives even as the
    // oldest. If it is the only one left, the loop ends with the bound still passed.
    while (qsizetype(m_pending.size()) > kMaxIncomplete || m_bufferedBytes > kMaxBufferedBytes) {
        auto oldest = m_pending.end();
        for (auto it = m_pending.begin(); it != m_pending.end(); ++it)
            if (it->first != keep && (oldest == m_pending.end() || it->second.arrival < oldest->second.arrival))
                oldest = it;
        if (oldest == m_pending.end())
            return;
        logLine(QStringLiteral("[PacketCodec] decode msg error: incomplete message %1 dropped (%2 of %3 chunks), "
                               "past the bound of waiting messages")
                    .arg(oldest->first)
                    .arg(qsizetype(oldest->second.chunks.size()))
                    .arg(oldest->second.chunkCount));
        forget(oldest);
    }
}

PacketCodec::PaddedBytes PacketCodec::padded(QByteArray bytes)
{
    PaddedBytes out;
    out.size = bytes.size();
    if (bytes.capacity() - bytes.size() < kParserPadding)
        bytes.reserve(bytes.size() + kParserPadding);
    out.allocated = bytes.capacity();
    // Taken after any reallocation; moving the array into owner keeps its heap buffer, so the
    // pointer stays valid.
    out.data = bytes.constData();
    out.owner = std::move(bytes);
    return out;
}

PacketCodec::PaddedBytes PacketCodec::assemble(const PendingChunks &entry) const
{
    // One chunk that fills the whole message: read it in place when the packet
    // has the parser's room after it.
    if (entry.chunks.size() == 1) {
        const Slot &only = entry.chunks.begin()->second;
        const qsizetype room = only.data.capacity() - only.offset;
        if (room - only.length >= kParserPadding)
            return PaddedBytes{only.data, only.data.constData() + only.offset, only.length, room};
    }
    QByteArray buffer;
    buffer.reserve(qsizetype(entry.filledBytes) + kParserPadding);
    buffer.resize(entry.filledBytes);
    char *out = buffer.data();
    // The map iterates by ascending index, so the order in which the chunks arrived does not
    // matter.
    for (const auto &[index, slot] : entry.chunks) {
        if (slot.length > 0)
            std::memcpy(out, slot.data.constData() + slot.offset, size_t(slot.length));
        out += slot.length;
    }
    return padded(std::move(buffer));
}

NetSocketMessage PacketCodec::decodeEnvelope(const PaddedBytes &bytes, bool *decoded) const
{
    if (m_readChartPushes) {
        if (auto chartPush = readChartPushEnvelope(bytes.data, size_t(bytes.size), size_t(bytes.allocated))) {
            *decoded = true;
            return std::move(*chartPush);
        }
    }
    const QByteArray text = withReplacement(QByteArray::fromRawData(bytes.data, bytes.size));
    const QJsonValue value = parseJson(text);
    *decoded = value.isObject();
    return *decoded ? envelopeFromText(value.toObject(), text) : NetSocketMessage{};
}
