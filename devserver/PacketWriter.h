#pragma once

#include "core/link/NetSocketMessage.h"

#include <QByteArray>
#include <QList>

enum class PayloadEncoding { Plain, RawDeflate, Zlib };

// How the server writes what it sends: payload encoding and the largest chunk.
struct PacketFormat {
    PayloadEncoding encoding = PayloadEncoding::Plain;
    int chunkSize = 16 * 1024;
};

// The server's side of the packet format: 24-byte headers over chunked payloads.
class PacketWriter {
public:
    // The envelope as the server writes it: the client's map form plus Success.
    static QByteArray envelopeJson(const NetSocketMessage &message);
    static QByteArray encodePayload(const QByteArray &json, PayloadEncoding encoding);

    static QByteArray header(qint32 messageId, qint32 totalLength, qint32 chunkLength, qint32 chunkIndex,
                             qint32 chunkCount);
    // The payload split into packets of at most chunkSize payload bytes (one at least).
    static QList<QByteArray> split(qint32 messageId, const QByteArray &payload, int chunkSize);
    // Everything needed to send one envelope.
    static QList<QByteArray> packets(qint32 messageId, const NetSocketMessage &message, const PacketFormat &format);
};
