/*
 * Turns an envelope into packets ready to send: it is written as JSON, encoded, cut into chunks,
 * and each chunk gets its own header. The encoding covers the payload as a whole, so a receiver
 * has to join the chunks before it can decompress them.
 */
#include "devserver/PacketWriter.h"

#include "core/link/Compression.h"

#include <QtEndian>
#include <algorithm>

QByteArray PacketWriter::envelopeJson(const NetSocketMessage &message)
{
    OrderedJson map = envelopeToMap(message);
    if (message.Success)
        map.add(u"Success", *message.Success);
    return map.toJson();
}

QByteArray PacketWriter::encodePayload(const QByteArray &json, PayloadEncoding encoding)
{
    switch (encoding) {
    case PayloadEncoding::Plain: return json;
    case PayloadEncoding::RawDeflate: return compression::deflate(json, compression::Format::Raw);
    case PayloadEncoding::Zlib: return compression::deflate(json, compression::Format::Zlib);
    }
    // Reached only with a value outside the enum.
    return json;
}

QByteArray PacketWriter::header(qint32 messageId, qint32 totalLength, qint32 chunkLength, qint32 chunkIndex,
                                qint32 chunkCount)
{
    QByteArray out(24, '\0');
    // Six little-endian numbers in this order; the third is written as 0. totalLength is that of
    // the whole encoded payload, chunkLength that of this packet's part.
    const qint32 fields[6] = {messageId, totalLength, 0, chunkLength, chunkIndex, chunkCount};
    for (int i = 0; i < 6; ++i)
        qToLittleEndian<qint32>(fields[i], out.data() + 4 * i);
    return out;
}

QList<QByteArray> PacketWriter::split(qint32 messageId, const QByteArray &payload, int chunkSize)
{
    const qsizetype size = std::max(1, chunkSize);
    // Rounds up: 40000 bytes at 16384 give three chunks, the last of 7232. An empty payload still
    // gives one packet, a bare header.
    const qint32 count = qint32(std::max<qsizetype>(1, (payload.size() + size - 1) / size));
    QList<QByteArray> out;
    for (qint32 i = 0; i < count; ++i) {
        const QByteArray chunk = payload.mid(i * size, size);
        out.append(header(messageId, qint32(payload.size()), qint32(chunk.size()), i, count) + chunk);
    }
    return out;
}

QList<QByteArray> PacketWriter::packets(qint32 messageId, const NetSocketMessage &message, const PacketFormat &format)
{
    return split(messageId, encodePayload(envelopeJson(message), format.encoding), format.chunkSize);
}
