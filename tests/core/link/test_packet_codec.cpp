/*
 * Drives the packet codec and the inflater behind it with hand-built packets and checks which
 * envelopes, log lines and waiting messages result. The helpers build a packet from explicit
 * header fields, so a row can make the header disagree with the payload. Failures are told apart
 * by their trace: a bad message costs one error line, while short packets and JSON that is not an
 * object vanish silently. Most tests follow a failure with a good message, to show that the codec
 * still works and kept nothing of the bad one.
 */
#include "core/link/Compression.h"
#include "core/base/Log.h"
#include "core/link/PacketCodec.h"
#include "core/base/AppError.h"
#include "devserver/PacketWriter.h"
#include "tests/chart/ChartStoreDump.h"

#include <QTest>

using Packets = QList<QByteArray>;

namespace {
// Compared as text against the captured log, so a change to the codec's wording makes the error
// counts below come out as 0.
const QString kErrorLine = QStringLiteral("[PacketCodec] decode msg error: ");

// The chunk length is taken from the payload, while total, index and count go into the header as
// given. A wrong chunk length therefore needs a direct call to PacketWriter::header.
QByteArray packet(qint32 id, qint32 total, qint32 index, qint32 count, const QByteArray &payload)
{
    return PacketWriter::header(id, total, qint32(payload.size()), index, count) + payload;
}

// A whole message in one packet: the total equals the chunk length, and the chunk is index 0 of 1.
QByteArray single(qint32 id, const QByteArray &payload)
{
    return packet(id, qint32(payload.size()), 0, 1, payload);
}

// Feeds the packets in order; returns every envelope that came out.
QList<NetSocketMessage> feed(PacketCodec &codec, const Packets &packets)
{
    // Envelopes are appended in the order in which their messages complete, not the order in which
    // their first chunks arrive.
    QList<NetSocketMessage> out;
    for (const QByteArray &p : packets)
        out += codec.decodePacket(p);
    return out;
}

// The store a decoded envelope leaves, or the error of applying it.
QString applied(const NetSocketMessage &m)
{
    // A fresh store and log for each call keep two results comparable. The log lines are part of
    // the returned text, so two envelopes count as equal only if applying them also logs the same.
    ChanDataStore store;
    LogCapture log;
    try {
        if (m.chartPayload)
            store.applyChartPush(m.DoAction, *m.chartPayload, m.Code);
        else
            store.applyChartPush(m.DoAction, m.Body.value_or(QJsonValue()), m.Code);
    } catch (const AppError &e) {
        // An error replaces the store dump altogether, so what was stored before the throw is not
        // compared.
        return QStringLiteral("error ") + e.text();
    }
    return storeDump::of(store) + u'\n' + log.lines().join(u'\n');
}

// A JSON text as the content of a JSON string.
QByteArray asText(QByteArray json) { return json.replace('\\', "\\\\").replace('"', "\\\""); }

const QByteArray kHello = "{\"DoAction\":\"Hello\",\"Body\":{\"n\":1},\"ClientRequestID\":4,\"Success\":true}";
}

// Qt Test runs each private slot as a test, and a slot named like another plus _data fills the
// rows that QFETCH reads there by column name.
class TestPacketCodec : public QObject {
    Q_OBJECT
private slots:
    void decodesSingleChunkPayloads_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QByteArray>("trailer"); // after the chunk, ignored
        QTest::newRow("plain") << kHello << QByteArray();
        // The header fields carry no encoding, so plain, raw deflate and zlib payloads have to be
        // told apart by the codec from the payload itself.
        QTest::newRow("raw deflate") << compression::deflate(kHello, compression::Format::Raw) << QByteArray();
        QTest::newRow("zlib") << compression::deflate(kHello, compression::Format::Zlib) << QByteArray();
        QTest::newRow("leading blanks") << QByteArray("  \n") + kHello << QByteArray();
        QTest::newRow("trailing bytes") << kHello << QByteArray(200, 'x');
    }
    void decodesSingleChunkPayloads()
    {
        QFETCH(QByteArray, payload);
        QFETCH(QByteArray, trailer);
        // The trailer is added after the header is built, so the announced chunk length does not
        // cover it.
        const QByteArray bytes = single(9, payload) + trailer;
        LogCapture log;
        PacketCodec codec;
        const QList<NetSocketMessage> out = codec.decodePacket(bytes);
        QCOMPARE(out.size(), 1);
        QCOMPARE(out[0].DoAction, QStringLiteral("Hello"));
        QCOMPARE(out[0].Body, std::optional<QJsonValue>(QJsonObject{{"n", 1}}));
        QCOMPARE(out[0].ClientRequestID, std::optional<qint64>(4));
        QCOMPARE(out[0].Success, std::optional<bool>(true));
        // A good message must leave no log line at all, not merely no error line.
        QCOMPARE(log.lines(), QStringList());
        QCOMPARE(codec.pendingCount(), 0);
    }

    void reassemblesChunksInIndexOrder_data()
    {
        QTest::addColumn<PayloadEncoding>("encoding");
        QTest::newRow("plain") << PayloadEncoding::Plain;
        QTest::newRow("raw deflate") << PayloadEncoding::RawDeflate;
        QTest::newRow("zlib") << PayloadEncoding::Zlib;
    }
    void reassemblesChunksInIndexOrder()
    {
        QFETCH(PayloadEncoding, encoding);
        NetSocketMessage m;
        m.DoAction = QStringLiteral("Chunked");
        // The text is not ASCII, so a chunk border may fall inside a character; decoding the text
        // chunk by chunk would then damage it.
        m.Body = QString(600, u'字');
        const QByteArray payload = PacketWriter::encodePayload(PacketWriter::envelopeJson(m), encoding);
        // Rounding up gives three chunks whatever the remainder: 100 bytes give a size of 34 and
        // chunks of 34, 34 and 32, where a size of 33 would leave a fourth chunk. The check below
        // guards the indexing.
        const Packets chunks = PacketWriter::split(77, payload, int(payload.size() + 2) / 3);
        QCOMPARE(chunks.size(), 3);

        PacketCodec codec;
        // The last chunk comes first, so neither the highest index nor the number of packets
        // received may be taken as the end: the fourth packet completes three chunks.
        QVERIFY(codec.decodePacket(chunks[2]).isEmpty());
        QVERIFY(codec.decodePacket(chunks[0]).isEmpty());
        QVERIFY(codec.decodePacket(chunks[0]).isEmpty()); // a repeat changes nothing
        QCOMPARE(codec.pendingCount(), 1);
        const QList<NetSocketMessage> out = codec.decodePacket(chunks[1]);
        QCOMPARE(out.size(), 1);
        QCOMPARE(out[0].DoAction, m.DoAction);
        QCOMPARE(out[0].Body, m.Body);
        QCOMPARE(codec.pendingCount(), 0);
    }

    void keepsMessageIdsApart()
    {
        const QByteArray a = "{\"DoAction\":\"A\"}";
        const QByteArray b = "{\"DoAction\":\"B\"}";
        // Both texts are 16 bytes, so a chunk size of 6 splits each into 6, 6 and 4 bytes.
        const Packets pa = PacketWriter::split(1, a, 6);
        const Packets pb = PacketWriter::split(2, b, 6);
        PacketCodec codec;
        // The chunks interleave, with A complete at the fifth packet and B at the sixth, which
        // fixes the order of the results.
        const QList<NetSocketMessage> out = feed(codec, {pa[0], pb[0], pb[1], pa[1], pa[2], pb[2]});
        QCOMPARE(out.size(), 2);
        QCOMPARE(out[0].DoAction, QStringLiteral("A"));
        QCOMPARE(out[1].DoAction, QStringLiteral("B"));
    }

    void replacesMalformedUtf8()
    {
        PacketCodec codec;
        // The byte 0xFF can never occur in UTF-8. It becomes one replacement character and the
        // rest of the message survives, rather than the whole message being dropped.
        const QList<NetSocketMessage> out = codec.decodePacket(single(1, "{\"DoAction\":\"a\xff\"}"));
        QCOMPARE(out.size(), 1);
        QCOMPARE(out[0].DoAction, QStringLiteral("a\uFFFD"));
    }

    void ignoresShortPackets()
    {
        LogCapture log;
        PacketCodec codec;
        // 23 bytes are too few for a header. Such a packet has no id to blame, and unlike a bad
        // message it is dropped without an error line.
        QVERIFY(codec.decodePacket(QByteArray(23, '\0')).isEmpty());
        QCOMPARE(log.lines(), QStringList());
    }

    // These payloads are valid JSON, just not envelopes. That sets them apart from the "invalid
    // JSON" row of discardsBadMessages, which must log.
    void nonObjectsGiveNothingQuietly_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::newRow("list") << QByteArray("[1,2]");
        QTest::newRow("number") << QByteArray("42");
        QTest::newRow("null") << QByteArray("null");
        QTest::newRow("compressed null") << compression::deflate("null", compression::Format::Raw);
    }
    void nonObjectsGiveNothingQuietly()
    {
        QFETCH(QByteArray, payload);
        LogCapture log;
        PacketCodec codec;
        QVERIFY(codec.decodePacket(single(1, payload)).isEmpty());
        QCOMPARE(log.lines(), QStringList());
    }

    // Each row: packets that must be dropped with one error line; a good
    // message with the same id follows and must decode.
    void discardsBadMessages_data()
    {
        QTest::addColumn<Packets>("packets");
        // This is 12 bytes long; the totals of 14, 24 and 30 below are chosen against that length
        // so that each row breaks one rule.
        const QByteArray half = "{\"DoAction\":";
        QTest::newRow("numeric DoAction") << Packets{single(5, "{\"DoAction\":7}")};
        QTest::newRow("invalid JSON") << Packets{single(5, "{\"DoAction\":")};
        QTest::newRow("empty message") << Packets{packet(5, 0, 0, 1, {})};
        // The single chunk holds 16 bytes and completes the message by count, yet 40 were
        // announced.
        QTest::newRow("total longer than chunks") << Packets{packet(5, 40, 0, 1, "{\"DoAction\":\"A\"}")};
        // Valid indexes for a count of 3 are 0 to 2, so 3 is the first one refused.
        QTest::newRow("index past count") << Packets{packet(5, 24, 3, 3, half)};
        QTest::newRow("negative index") << Packets{packet(5, 24, -1, 3, half)};
        QTest::newRow("zero count") << Packets{packet(5, 0, 0, 0, {})};
        QTest::newRow("negative count") << Packets{packet(5, 24, 0, -2, half)};
        QTest::newRow("negative total") << Packets{packet(5, -1, 0, 1, half)};
        QTest::newRow("count past bound") << Packets{packet(5, 24, 0, PacketCodec::kMaxChunkCount + 1, half)};
        QTest::newRow("total past bound") << Packets{packet(5, PacketCodec::kMaxTotalLength + 1, 0, 2, half)};
        // The header announces a chunk of 50 bytes but only 10 follow it.
        QTest::newRow("chunk past packet end")
            << Packets{PacketWriter::header(5, 100, 50, 0, 2) + QByteArray(10, 'x')};
        QTest::newRow("negative chunk length") << Packets{PacketWriter::header(5, 100, -4, 0, 2)};
        // The first chunk fits with 12 of 14 bytes; the second adds 4 and brings the sum to 16.
        QTest::newRow("chunks overrun total") << Packets{packet(5, 14, 0, 2, half), packet(5, 14, 1, 2, "\"A\"}")};
        // The index is checked against the first chunk's count, not this header's.
        QTest::newRow("index past first count") << Packets{packet(5, 30, 0, 2, half), packet(5, 30, 3, 5, "\"A\"}")};
    }
    void discardsBadMessages()
    {
        QFETCH(Packets, packets);
        LogCapture log;
        PacketCodec codec;
        QCOMPARE(feed(codec, packets).size(), 0);
        QCOMPARE(log.count(kErrorLine), 1);
        // The total is checked as well as the error count, so a second line with other wording
        // would also fail.
        QCOMPARE(log.lines().size(), 1);
        QCOMPARE(codec.pendingCount(), 0);

        // The same id is used again on purpose: leftovers of the dropped message would mix with
        // this one.
        const QList<NetSocketMessage> next = codec.decodePacket(single(5, "{\"DoAction\":\"Next\"}"));
        QCOMPARE(next.size(), 1);
        QCOMPARE(next[0].DoAction, QStringLiteral("Next"));
    }

    // A chart push comes out of the codec with its records read straight into
    // the model when the reader takes it, and as a JSON Body otherwise; either
    // way the store ends up as with the JSON path alone.
    void chartPushesGiveTheSameStoreEitherWay_data()
    {
        QTest::addColumn<QByteArray>("json");
        // Whether the reader is expected to take the push itself and fill chartPayload; false
        // means it falls back to the JSON Body.
        QTest::addColumn<bool>("straight");
        // The records travel as JSON text inside a JSON string, hence the extra escaping by
        // asText.
        const QByteArray bars = asText(R"([{"H":10.5,"L":9.5,"B":{"I":"2024-01-05 09:31:00","O":10,"C":10.2,"D":0.1},"I":7}])");
        // Adds each case three times, once per encoding. Despite its name, the column json then
        // holds the encoded payload, which may be compressed bytes.
        const auto row = [](const char *tag, const QByteArray &json, bool straight) {
            for (const auto &[name, encoding] : {std::pair{"plain", PayloadEncoding::Plain},
                                                 std::pair{"deflate", PayloadEncoding::RawDeflate},
                                                 std::pair{"zlib", PayloadEncoding::Zlib}})
                QTest::addRow("%s, %s", tag, name) << PacketWriter::encodePayload(json, encoding) << straight;
        };
        row("bars", R"({"DoAction":"AllChanBars-3","Code":"sh600000","Body":")" + bars + R"(","Success":true})", true);
        // Body comes before DoAction here, so the reader meets the records before it knows which
        // action they belong to.
        row("keys in another order", R"({"Body":")" + bars + R"(","Other":[1,{"x":null}],"Code":null,"DoAction":"LastChangedKLine-1"})", true);
        row("points", R"({"DoAction":"FenXingPoints-2","Body":")" + asText(R"([{"C1":4,"S":"C2"}])") + R"("})", true);
        row("wrong type in the body", R"({"DoAction":"AllChanBars-3","Body":")" + asText(R"([{"I":"7"}])") + R"("})", false);
        row("body as a list", R"({"DoAction":"AllChanBars-3","Body":[{"I":7}]})", false);
        row("a reply", R"({"DoAction":"AllChanBars-3","Body":"[]","ClientRequestID":5})", false);
        // With Body given twice the straight reader steps aside, so the JSON path alone decides
        // what a repeated key means.
        row("repeated envelope key", R"({"DoAction":"AllChanBars-3","Body":"[]","Body":")" + asText(R"([{"I":2}])") + R"("})", false);
        row("another push", R"({"DoAction":"NewReplyNotification","Body":"[]"})", false);
        row("weighting", R"({"DoAction":"LastWGHT-3","Body":"[1]"})", false);
    }
    void chartPushesGiveTheSameStoreEitherWay()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, straight);
        for (const int chunks : {1, 3}) {
            // Rounded up as in the reassembly test, so one chunk takes the whole payload and three
            // chunks never become four.
            const Packets packets = PacketWriter::split(9, json, int(json.size() + chunks - 1) / chunks);
            // The codec built with false never fills chartPayload and serves as the reference for
            // the default one.
            PacketCodec reading, asBefore(false);
            const QList<NetSocketMessage> a = feed(reading, packets);
            const QList<NetSocketMessage> b = feed(asBefore, packets);
            QCOMPARE(a.size(), 1);
            QCOMPARE(b.size(), 1);
            QCOMPARE(bool(a[0].chartPayload), straight);
            QVERIFY(!b[0].chartPayload);
            QCOMPARE(a[0].toString(), b[0].toString());
            QCOMPARE(applied(a[0]), applied(b[0]));
        }
    }

    // What waits for missing chunks is bounded by count and bytes and grows
    // with what arrived, not with what a header announces.
    void boundsIncompleteMessages_data()
    {
        QTest::addColumn<Packets>("packets");
        QTest::addColumn<int>("pending");
        QTest::addColumn<qint64>("maxBuffered");
        QTest::addColumn<int>("errors");
        Packets tiny;
        // Each id sends the first of very many chunks, so none completes and the limit on waiting
        // messages decides. What exceeds it is dropped with one error line per message.
        for (qint32 id = 1; id <= 1000; ++id)
            tiny << packet(id, 2, 0, PacketCodec::kMaxChunkCount, "x");
        QTest::newRow("1000 tiny packets, new ids") << tiny << int(PacketCodec::kMaxIncomplete) << qint64(64 * 1024)
                                                    << 1000 - int(PacketCodec::kMaxIncomplete);
        // The bound of 1024 bytes shows that memory is not reserved from the announced total.
        QTest::newRow("64 MiB announced, one byte sent")
            << Packets{packet(1, PacketCodec::kMaxTotalLength, 0, 2, "{")} << 1 << qint64(1024) << 0;
        // With a count of 1 the message is complete at once, so its wrong length is an error
        // instead of a wait.
        QTest::newRow("64 MiB announced, one byte complete")
            << Packets{packet(1, PacketCodec::kMaxTotalLength, 0, 1, "{")} << 0 << qint64(0) << 1;
        Packets large;
        const QByteArray twoMiB(2 * 1024 * 1024, 'a');
        // Each message leaves 2 MiB waiting. 31 of them hold 62 MiB and stay, a 32nd would bring
        // the payload to 64 MiB, and the other 9 of the 40 are logged as dropped.
        for (qint32 id = 1; id <= 40; ++id)
            large << packet(id, 4 * 1024 * 1024, 0, 2, twoMiB);
        QTest::newRow("40 halves of 4 MiB") << large << 31 << PacketCodec::kMaxBufferedBytes << 9;
    }
    void boundsIncompleteMessages()
    {
        QFETCH(Packets, packets);
        QFETCH(int, pending);
        QFETCH(qint64, maxBuffered);
        QFETCH(int, errors);
        LogCapture log;
        PacketCodec codec;
        QVERIFY(feed(codec, packets).isEmpty());
        QCOMPARE(codec.pendingCount(), pending);
        QVERIFY2(codec.bufferedBytes() <= maxBuffered, qPrintable(QString::number(codec.bufferedBytes())));
        // Read before the next message arrives, since making room for it may drop another old one
        // and log again.
        QCOMPARE(log.count(kErrorLine), errors);
        // The newest messages are kept: a message that waits now still completes.
        QVERIFY(codec.decodePacket(packet(5000, 16, 0, 2, "{\"DoAction\":")).isEmpty());
        const QList<NetSocketMessage> next = codec.decodePacket(packet(5000, 16, 1, 2, "\"A\"}"));
        QCOMPARE(next.size(), 1);
        QCOMPARE(next[0].DoAction, QStringLiteral("A"));
    }

    // The inflater on its own, in both formats: a stream of exactly the bound
    // is read, one byte past it refused, one cut anywhere gives nothing, bytes
    // after its end are ignored, and the result keeps the asked room after it.
    void inflatesWithinBounds()
    {
        QByteArray text;
        // Mixes varying numbers with a repeated JSON fragment, starting 0},{"O":7919,5831, so that
        // the compressor meets both fresh and recurring text.
        for (int i = 0; text.size() < 20000; ++i)
            text += QByteArray::number(i * 7919 % 10007) + (i % 3 ? "," : "},{\"O\":");
        for (const compression::Format format : {compression::Format::Raw, compression::Format::Zlib}) {
            const QByteArray stream = compression::deflate(text, format);
            const std::optional<QByteArray> exact = compression::inflate(stream, format, text.size(), 64);
            // A missing result compares as empty and ends the test here, so exact holds a value on
            // the next line.
            QCOMPARE(exact.value_or(QByteArray()), text);
            QVERIFY(exact->capacity() - exact->size() >= 64);
            // Too much output throws, while a stream that stops early returns no value. Callers
            // have to handle both.
            QVERIFY_THROWS_EXCEPTION(AppError, compression::inflate(stream, format, text.size() - 1));
            QCOMPARE(compression::inflate(stream + "trailing", format, 1 << 20).value_or(QByteArray()), text);
            // For zlib the last cuts fall inside the checksum at the end, when the whole text has
            // already come out; that must still count as incomplete.
            for (qsizetype cut = 1; cut < stream.size(); ++cut)
                QVERIFY2(!compression::inflate(stream.first(cut), format, 1 << 20), qPrintable(QString::number(cut)));
        }
    }

    void boundsInflatedSize()
    {
        // The text around the filler makes the JSON 28 bytes longer than the bound. Compressed, it
        // is small enough to pass the limits on packet lengths, so the limit on the inflated size
        // has to stop it.
        const QByteArray json = "{\"DoAction\":\"Big\",\"Body\":\"" + QByteArray(PacketCodec::kMaxInflatedSize, 'a') + "\"}";
        const QByteArray bomb = compression::deflate(json, compression::Format::Raw, 1);
        LogCapture log;
        PacketCodec codec;
        QVERIFY(codec.decodePacket(single(1, bomb)).isEmpty());
        QCOMPARE(log.count(kErrorLine), 1);
        QCOMPARE(codec.decodePacket(single(1, kHello)).size(), 1);
    }
};

// Runs the tests with an event loop but no GUI. The .moc file must be included below because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestPacketCodec)
#include "test_packet_codec.moc"
