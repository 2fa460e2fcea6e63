#pragma once

#include "core/link/NetSocketMessage.h"

#include <QByteArray>
#include <QList>
#include <map>
#include <unordered_map>

// Reassembles the chunked packets of one incoming channel into envelopes.
// Each packet starts with six little-endian int32: message id, total length,
// (unused), chunk length, chunk index, chunk count; the chunk's payload follows.
class PacketCodec {
public:
    static constexpr qsizetype kHeaderSize = 24;
    // Bounds against hostile headers and inflation bombs.
    static constexpr qint64 kMaxTotalLength = 64 * 1024 * 1024;
    static constexpr qint64 kMaxInflatedSize = 64 * 1024 * 1024;
    static constexpr qint32 kMaxChunkCount = 65536;
    // Bounds on what waits for missing chunks; past either the oldest incomplete message goes.
    static constexpr qsizetype kMaxIncomplete = 64;
    static constexpr qint64 kMaxBufferedBytes = 64 * 1024 * 1024;
    // Room after a message's bytes for the JSON parser, which reads ahead in blocks.
    static constexpr qsizetype kParserPadding = 64;

    // readChartPushes false decodes every envelope through QJsonDocument, as
    // before chart pushes were read straight into the model (for comparisons).
    explicit PacketCodec(bool readChartPushes = true) : m_readChartPushes(readChartPushes) {}

    // Zero or one envelope for one binary message. Bad input is logged or
    // dropped, never thrown; the codec stays usable.
    QList<NetSocketMessage> decodePacket(const QByteArray &packet);

    // Messages still waiting for chunks.
    qsizetype pendingCount() const { return qsizetype(m_pending.size()); }
    // Memory held for them: the chunks' bytes and their bookkeeping.
    qint64 bufferedBytes() const { return m_bufferedBytes; }

private:
    struct Slot {
        QByteArray data; // shares the received packet where that costs no memory
        qsizetype offset = 0;
        qsizetype length = 0;
    };
    // Grows with the chunks that arrived, never with the announced count or length.
    struct PendingChunks {
        qint32 totalLength = 0;
        qint32 chunkCount = 0;
        std::map<qint32, Slot> chunks; // by index
        qint64 filledBytes = 0;
        qint64 heldBytes = 0; // counted in m_bufferedBytes
        quint64 arrival = 0;  // order of first chunk, for dropping the oldest
    };

    // A message's bytes with at least kParserPadding readable bytes after them.
    struct PaddedBytes {
        QByteArray owner;
        const char *data = nullptr;
        qsizetype size = 0;
        qsizetype allocated = 0; // readable from data on
    };
    static PaddedBytes padded(QByteArray bytes);
    PaddedBytes assemble(const PendingChunks &entry) const;
    NetSocketMessage decodeEnvelope(const PaddedBytes &bytes, bool *decoded) const;
    void forget(std::unordered_map<qint32, PendingChunks>::iterator it);
    // Drops the oldest incomplete messages but the given one while a bound is passed.
    void enforceBounds(qint32 keep);

    std::unordered_map<qint32, PendingChunks> m_pending;
    qint64 m_bufferedBytes = 0;
    quint64 m_arrivals = 0;
    bool m_readChartPushes = true;
};
