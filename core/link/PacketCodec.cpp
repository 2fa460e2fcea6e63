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
    if (!trimmed.startsWith('{') && !trimmed.startsWith('[')) {
        QJsonParseError wrappedError;
        const QJsonDocument wrapped = QJsonDocument::fromJson('[' + text + ']', &wrappedError);
        if (wrappedError.error == QJsonParseError::NoError && wrapped.array().size() == 1)
            return wrapped.array().at(0);
    }
    throw AppError(error.errorString());
}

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

        auto it = m_pending.find(id);
        if (it == m_pending.end()) {
            if (count < 0 || total < 0)
                malformed(QStringLiteral("negative chunk count or total length"));
            if (count > kMaxChunkCount || total > kMaxTotalLength)
                malformed(QStringLiteral("chunk count or total length past the bound"));
            it = m_pending.emplace(id, PendingChunks{total, std::vector<Slot>(size_t(count)), 0, 0}).first;
        }
        PendingChunks &entry = it->second;
        if (index < 0 || size_t(index) >= entry.slotTable.size())
            malformed(QStringLiteral("chunk index %1 outside 0..%2").arg(index).arg(qsizetype(entry.slotTable.size()) - 1));
        if (chunkLength < 0 || chunkLength > packet.size() - kHeaderSize)
            malformed(QStringLiteral("chunk runs past the end of the packet"));

        Slot &slot = entry.slotTable[size_t(index)];
        if (slot.length < 0) {
            if (entry.filledBytes + chunkLength > entry.totalLength)
                malformed(QStringLiteral("chunks overrun the total length"));
            // Share the packet unless that would keep much unused data alive.
            if (qsizetype(chunkLength) * 2 >= packet.size()) {
                slot = Slot{packet, kHeaderSize, chunkLength};
            } else {
                slot = Slot{packet.mid(kHeaderSize, chunkLength), 0, chunkLength};
            }
            ++entry.filled;
            entry.filledBytes += chunkLength;
        }
        if (size_t(entry.filled) < entry.slotTable.size())
            return {};

        const PendingChunks complete = std::move(entry);
        m_pending.erase(it);
        PaddedBytes bytes = assemble(complete);

        if (!looksLikeJson(bytes.data, bytes.size)) {
            using compression::Format;
            const QByteArrayView view(bytes.data, bytes.size);
            if (auto raw = compression::inflate(view, Format::Raw, kMaxInflatedSize, kParserPadding))
                bytes = padded(std::move(*raw));
            else if (auto zlib = compression::inflate(view, Format::Zlib, kMaxInflatedSize, kParserPadding))
                bytes = padded(std::move(*zlib));
        }
        bool decoded = false;
        NetSocketMessage envelope = decodeEnvelope(bytes, &decoded);
        if (!decoded)
            return {};
        return {std::move(envelope)};
    } catch (const std::exception &e) {
        m_pending.erase(id);
        logLine(QStringLiteral("[PacketCodec] decode msg error: ") + errorText(e));
    } catch (...) {
        m_pending.erase(id);
        logLine(QStringLiteral("[PacketCodec] decode msg error: unknown error"));
    }
    return {};
}

PacketCodec::PaddedBytes PacketCodec::padded(QByteArray bytes)
{
    PaddedBytes out;
    out.size = bytes.size();
    if (bytes.capacity() - bytes.size() < kParserPadding)
        bytes.reserve(bytes.size() + kParserPadding);
    out.allocated = bytes.capacity();
    out.data = bytes.constData();
    out.owner = std::move(bytes);
    return out;
}

PacketCodec::PaddedBytes PacketCodec::assemble(const PendingChunks &entry) const
{
    // One chunk that fills the whole message: read it in place when the packet
    // has the parser's room after it.
    if (entry.slotTable.size() == 1 && entry.slotTable[0].length == entry.totalLength) {
        const Slot &only = entry.slotTable[0];
        const qsizetype room = only.data.capacity() - only.offset;
        if (room - only.length >= kParserPadding)
            return PaddedBytes{only.data, only.data.constData() + only.offset, only.length, room};
    }
    QByteArray buffer;
    buffer.reserve(qsizetype(entry.totalLength) + kParserPadding);
    buffer.resize(entry.totalLength);
    char *out = buffer.data();
    for (const Slot &slot : entry.slotTable) {
        if (slot.length > 0)
            std::memcpy(out, slot.data.constData() + slot.offset, size_t(slot.length));
        out += slot.length;
    }
    // A total longer than the chunks leaves zero bytes at the end.
    if (const qsizetype rest = buffer.constData() + buffer.size() - out; rest > 0)
        std::memset(out, 0, size_t(rest));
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
    const QJsonValue value = parseJson(withReplacement(QByteArray::fromRawData(bytes.data, bytes.size)));
    *decoded = value.isObject();
    return *decoded ? envelopeFromMap(value.toObject()) : NetSocketMessage{};
}
