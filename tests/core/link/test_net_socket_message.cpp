/*
 * Follows a message both ways between its struct and the wire. Outgoing, envelopeToMap() lays the
 * fields out as ordered JSON and encodeOutgoing() compresses the result when it is long enough.
 * Incoming, envelopeFromMap() or a whole packet through PacketCodec gives the message back, and
 * decodeBody() and replyErrorText() then read its body. The tables keep absent fields apart from
 * present but empty ones, a difference that counts in both directions.
 */
#include "devserver/PacketWriter.h"
#include "core/link/PacketCodec.h"
#include "core/base/AppError.h"
#include "core/link/Compression.h"
#include "core/link/NetSocketMessage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

// Lets QTest hold these optionals in the cells of its data tables.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<QJsonValue>)
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<bool>)

namespace {
// Text that does not parse would give an empty object, not an error.
QJsonObject object(const QByteArray &json) { return QJsonDocument::fromJson(json).object(); }

NetSocketMessage withBodyText(const QString &text)
{
    NetSocketMessage m;
    m.DoAction = QStringLiteral("X");
    m.Body = text;
    return m;
}
}

class TestNetSocketMessage : public QObject {
    Q_OBJECT
private slots:
    void writesKeysInOrder_data()
    {
        QTest::addColumn<std::optional<QString>>("code");
        QTest::addColumn<std::optional<QJsonValue>>("body");
        QTest::addColumn<std::optional<qint64>>("id");
        QTest::addColumn<QByteArray>("json");
        const std::optional<QString> noCode;
        const std::optional<QJsonValue> noBody;
        const std::optional<qint64> noId;
        // An absent Code or ClientRequestID leaves its key out, while Body is still written, as
        // null.
        QTest::newRow("bare") << noCode << noBody << noId << QByteArray("{\"DoAction\":\"A\",\"Body\":null}");
        QTest::newRow("all") << std::optional<QString>(QStringLiteral("sh600000"))
                             << std::optional<QJsonValue>(QStringLiteral("{\"z\":1}")) << std::optional<qint64>(7)
                             << QByteArray("{\"DoAction\":\"A\",\"Code\":\"sh600000\",\"Body\":\"{\\\"z\\\":1}\",\"ClientRequestID\":7}");
        // The largest signed 32-bit number must come out with all its digits, without an exponent
        // or a fraction.
        QTest::newRow("id only") << noCode << noBody << std::optional<qint64>(2147483647)
                                 << QByteArray("{\"DoAction\":\"A\",\"Body\":null,\"ClientRequestID\":2147483647}");
        QTest::newRow("object body") << noCode << std::optional<QJsonValue>(QJsonObject{{"k", 1}}) << noId
                                     << QByteArray("{\"DoAction\":\"A\",\"Body\":{\"k\":1}}");
        // An empty Code is present and keeps its key, unlike an absent one. A null body, though,
        // is written just as a missing one is.
        QTest::newRow("null body present") << std::optional<QString>(QString()) << std::optional<QJsonValue>(QJsonValue())
                                           << noId << QByteArray("{\"DoAction\":\"A\",\"Code\":\"\",\"Body\":null}");
    }
    void writesKeysInOrder()
    {
        QFETCH(std::optional<QString>, code);
        QFETCH(std::optional<QJsonValue>, body);
        QFETCH(std::optional<qint64>, id);
        QFETCH(QByteArray, json);
        NetSocketMessage m;
        m.DoAction = QStringLiteral("A");
        m.Code = code;
        m.Body = body;
        m.ClientRequestID = id;
        m.Success = true; // never written
        QCOMPARE(envelopeToMap(m).toJson(), json);
    }

    void orderedBodyKeepsItsKeyOrderAndWinsOverBody()
    {
        NetSocketMessage m;
        m.DoAction = QStringLiteral("A");
        m.Body = QJsonObject{{"a", 1}};
        // Both bodies are set and only this one may appear. Its z stays before a, which the
        // QJsonObject in Body could not promise, as it sorts its keys.
        m.OrderedBody = OrderedJson().add(u"z", 1).add(u"a", QStringLiteral("x"));
        QCOMPARE(envelopeToMap(m).toJson(), QByteArray("{\"DoAction\":\"A\",\"Body\":{\"z\":1,\"a\":\"x\"}}"));
    }

    void compressesFrom256Bytes_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("compressed");
        // The two rows on either side of the limit: 255 bytes still go out as plain JSON, 256 are
        // compressed.
        QTest::newRow("255") << 255 << false;
        QTest::newRow("256") << 256 << true;
        QTest::newRow("4096") << 4096 << true;
    }
    void compressesFrom256Bytes()
    {
        QFETCH(int, size);
        QFETCH(bool, compressed);
        // Measures the envelope around an empty text, 26 bytes here. For a total of 256 the body
        // is then 230 letters, since each ASCII letter adds one byte.
        const int overhead = int(envelopeToMap(withBodyText(QString())).toJson().size());
        const NetSocketMessage m = withBodyText(QString(size - overhead, u'a'));
        const QByteArray json = envelopeToMap(m).toJson();
        // Confirms that the message has the intended length, on which the meaning of the rows
        // depends.
        QCOMPARE(json.size(), size);
        const QByteArray sent = encodeOutgoing(m);
        if (!compressed) {
            QCOMPARE(sent, json);
            return;
        }
        // A run of one letter shrinks well, so the compressed form must be shorter even at 256
        // bytes.
        QVERIFY(sent.size() < json.size());
        // A raw stream: no zlib header, so only the raw inflater reads it.
        QCOMPARE(compression::inflate(sent, compression::Format::Raw, 1 << 20).value_or(QByteArray()), json);
        QVERIFY(!compression::inflate(sent, compression::Format::Zlib, 1 << 20));
    }

    void readsObject_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("doAction");
        QTest::addColumn<std::optional<QString>>("code");
        QTest::addColumn<std::optional<QJsonValue>>("body");
        QTest::addColumn<std::optional<qint64>>("id");
        QTest::addColumn<std::optional<bool>>("success");
        using S = std::optional<QString>;
        using B = std::optional<QJsonValue>;
        using I = std::optional<qint64>;
        using F = std::optional<bool>;
        // The id is above the signed 32-bit range and must survive in 64 bits. The unknown key
        // Extra is passed over.
        QTest::newRow("full") << QByteArray("{\"DoAction\":\"Login\",\"Code\":\"c\",\"Body\":\"t\",\"ClientRequestID\":3000000000,\"Success\":false,\"Extra\":1}")
                              << "Login" << S("c") << B(QStringLiteral("t")) << I(3000000000) << F(false);
        // A missing DoAction reads as empty text, while the other missing fields stay unset.
        QTest::newRow("only Success") << QByteArray("{\"Success\":true}") << "" << S() << B() << I() << F(true);
        // On reading, null counts as a missing key. That holds for Body too: the optional is empty
        // and does not contain a null value.
        QTest::newRow("nulls are absent")
            << QByteArray("{\"DoAction\":null,\"Code\":null,\"Body\":null,\"ClientRequestID\":null,\"Success\":null}")
            << "" << S() << B() << I() << F();
        QTest::newRow("list body") << QByteArray("{\"DoAction\":\"P\",\"Body\":[1,\"a\"]}") << "P" << S()
                                   << B(QJsonArray{1, "a"}) << I() << F();
        // A number written with a point is accepted as an id as long as it is whole; 1.5 is
        // refused in the next table.
        QTest::newRow("integral double id") << QByteArray("{\"ClientRequestID\":6.0}") << "" << S() << B() << I(6) << F();
    }
    void readsObject()
    {
        QFETCH(QByteArray, json);
        const NetSocketMessage m = envelopeFromMap(object(json));
        QTEST(m.DoAction, "doAction");
        QTEST(m.Code, "code");
        QTEST(m.Body, "body");
        QTEST(m.ClientRequestID, "id");
        QTEST(m.Success, "success");
    }

    void refusesWrongTypes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("numeric DoAction") << QByteArray("{\"DoAction\":5}");
        QTest::newRow("object Code") << QByteArray("{\"Code\":{}}");
        QTest::newRow("fractional id") << QByteArray("{\"ClientRequestID\":1.5}");
        // Digits inside quotes are not converted: an id has to be a JSON number.
        QTest::newRow("text id") << QByteArray("{\"ClientRequestID\":\"1\"}");
        // As a double 1e300 is a whole number, so a check for a fraction would let it pass. The
        // range of the 64-bit id has to be checked as well.
        QTest::newRow("id beyond any integer") << QByteArray("{\"ClientRequestID\":1e300}");
        QTest::newRow("numeric Success") << QByteArray("{\"Success\":1}");
    }
    void refusesWrongTypes()
    {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(AppError, envelopeFromMap(object(json)));
    }

    void printsTextForm()
    {
        NetSocketMessage m;
        m.DoAction = QStringLiteral("Heart");
        // Fields that are not set print as null, so the text has the same four parts for any
        // message.
        QCOMPARE(m.toString(), QStringLiteral("NetSocketMessage(DoAction=Heart, Code=null, Success=null, ClientRequestID=null)"));
        m.Code = QStringLiteral("sz000001");
        m.Success = false;
        m.ClientRequestID = 2;
        QCOMPARE(m.toString(), QStringLiteral("NetSocketMessage(DoAction=Heart, Code=sz000001, Success=false, ClientRequestID=2)"));
    }

    void decodesBody_data()
    {
        QTest::addColumn<QJsonValue>("body");
        QTest::addColumn<QJsonValue>("expected");
        // The blanks before the brace do not hide that the text is JSON.
        QTest::newRow("object text after blanks") << QJsonValue(QStringLiteral("  \n{\"a\":1}")) << QJsonValue(QJsonObject{{"a", 1}});
        QTest::newRow("list text") << QJsonValue(QStringLiteral("[1,2]")) << QJsonValue(QJsonArray{1, 2});
        // Text that begins like JSON but does not parse comes back unchanged, and no exception is
        // thrown.
        QTest::newRow("broken brace") << QJsonValue(QStringLiteral("{oops")) << QJsonValue(QStringLiteral("{oops"));
        QTest::newRow("word") << QJsonValue(QStringLiteral("ok")) << QJsonValue(QStringLiteral("ok"));
        QTest::newRow("empty") << QJsonValue(QString()) << QJsonValue(QString());
        // Only text is looked into; a body that is already a number, an object or null passes
        // through as it is.
        QTest::newRow("number") << QJsonValue(5) << QJsonValue(5);
        QTest::newRow("object") << QJsonValue(QJsonObject{{"b", true}}) << QJsonValue(QJsonObject{{"b", true}});
        QTest::newRow("null") << QJsonValue() << QJsonValue();
    }
    void decodesBody()
    {
        QFETCH(QJsonValue, body);
        QTEST(decodeBody(body), "expected");
    }

    void replyErrorText_data()
    {
        QTest::addColumn<std::optional<QJsonValue>>("body");
        QTest::addColumn<QString>("text");
        using B = std::optional<QJsonValue>;
        // No body gives an empty text and not the word null.
        QTest::newRow("no body") << B() << QString();
        QTest::newRow("text") << B(QStringLiteral("密码错误")) << QStringLiteral("密码错误");
        // Objects and lists are printed without quotes around keys or texts, with a blank after
        // each colon and comma.
        QTest::newRow("object") << B(QJsonObject{{"code", 3}, {"msg", "bad"}}) << QStringLiteral("{code: 3, msg: bad}");
        QTest::newRow("list") << B(QJsonArray{1, "x", false}) << QStringLiteral("[1, x, false]");
        QTest::newRow("number") << B(QJsonValue(2.5)) << QStringLiteral("2.5");
    }
    void replyErrorText()
    {
        QFETCH(std::optional<QJsonValue>, body);
        NetSocketMessage reply;
        reply.Body = body;
        // The leading :: calls the free function, as the bare name would mean this test slot.
        QTEST(::replyErrorText(reply), "text");
    }

    // A failed reply as the server wrote it: its error text keeps the key order
    // and the spelling of the numbers.
    void replyErrorTextAsTheServerWroteIt_data()
    {
        // These rows go through PacketCodec because a parsed QJsonObject could not pass them: it
        // sorts its keys and does not keep how a number was spelled.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("text");
        QTest::newRow("keys out of alphabetical order")
            << QByteArray("{\"DoAction\":\"X\",\"Success\":false,\"Body\":{\"msg\":\"bad\",\"code\":3}}") << QStringLiteral("{msg: bad, code: 3}");
        // Printed from parsed doubles, 6.0, 1.50 and -2e3 would lose their spelling; it has to
        // survive at every depth.
        QTest::newRow("whole-number doubles, nested")
            << QByteArray("{\"Body\": {\"z\": 6.0, \"list\": [1.50, {\"b\": -2e3, \"a\": true}], \"n\": null}, \"DoAction\":\"X\"}")
            << QStringLiteral("{z: 6.0, list: [1.50, {b: -2e3, a: true}], n: null}");
        QTest::newRow("a number body") << QByteArray("{\"DoAction\":\"X\",\"Body\":6.0}") << QStringLiteral("6.0");
        // Escapes are resolved in keys as well as in texts: the key becomes a Chinese character
        // and a quote, and \n a real line break.
        QTest::newRow("escapes in keys and texts")
            << QByteArray("{\"DoAction\":\"X\",\"Body\":{\"\\u9519\\\"\":\"a\\nb\",\"k\":\"x\"}}")
            << QStringLiteral("{错\": a\nb, k: x}");
        // A body that is itself a text is shown as it came, even if it contains JSON: its quotes
        // stay and no blanks are added.
        QTest::newRow("a text body stays as it is") << QByteArray("{\"DoAction\":\"X\",\"Body\":\"{\\\"b\\\":1,\\\"a\\\":2}\"}")
                                                    << QStringLiteral("{\"b\":1,\"a\":2}");
    }
    void replyErrorTextAsTheServerWroteIt()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, text);
        PacketCodec codec;
        // The header, with the length of the JSON in both size arguments, and the plain JSON form
        // a single packet, which must yield a complete message.
        const QList<NetSocketMessage> out =
            codec.decodePacket(PacketWriter::header(1, qint32(json.size()), qint32(json.size()), 0, 1) + json);
        // QCOMPARE leaves the test on a mismatch, so the first element is not touched when the
        // list is empty.
        QCOMPARE(out.size(), 1);
        QCOMPARE(::replyErrorText(out[0]), text);
    }
};

QTEST_GUILESS_MAIN(TestNetSocketMessage)
#include "test_net_socket_message.moc"
