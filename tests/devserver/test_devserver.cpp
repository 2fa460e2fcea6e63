/*
 * Drives a DevServer on a local port with real WebSocket clients and checks both ends of the
 * exchange. A request goes out through encodeOutgoing, the server records it on its DevConnection
 * and answers, and the client's raw packets go through a PacketCodec to become messages again.
 * Each test starts its own server, so nothing carries over between them. A test has to call listen
 * before it builds a URL, and has to wait for the server's side of a connection before using it.
 */
#include "core/link/PacketCodec.h"
#include "devserver/DevServer.h"
#include "tests/support/TestSupport.h"

#include <QWebSocket>
#include <memory>

namespace {
// A client socket that collects what the server sends.
struct Client {
    QWebSocket socket;
    QList<QByteArray> packets;

    // The handler is connected before the socket opens, so a packet sent right after the handshake
    // is not lost. It captures this, so a Client must stay where it was created.
    bool open(const QUrl &url)
    {
        QObject::connect(&socket, &QWebSocket::binaryMessageReceived, &socket,
                         [this](const QByteArray &bytes) { packets.append(bytes); });
        socket.open(url);
        return waitUntil([this] { return socket.state() == QAbstractSocket::ConnectedState; });
    }
};

// Call it after listen: the URL carries the port the server got.
QUrl channel(const DevServer &server, const QString &path)
{
    QUrl url = server.url();
    url.setPath(path);
    return url;
}
}

class TestDevServer : public QObject {
    Q_OBJECT
private slots:
    void roundTripInChunks_data()
    {
        QTest::addColumn<PayloadEncoding>("encoding");
        QTest::newRow("plain") << PayloadEncoding::Plain;
        QTest::newRow("raw deflate") << PayloadEncoding::RawDeflate;
        QTest::newRow("zlib") << PayloadEncoding::Zlib;
    }
    void roundTripInChunks()
    {
        QFETCH(PayloadEncoding, encoding);
        DevServer server;
        // Port 0 lets the system pick a free port, so runs do not collide; the URL must then name
        // the port really taken.
        QVERIFY(server.listen(0));
        QCOMPARE(server.url().toString(), QStringLiteral("ws://127.0.0.1:%1").arg(server.port()));

        const QString answerBody = QString(3000, u'k');
        NetSocketMessage answer;
        answer.DoAction = QStringLiteral("Echo");
        answer.Success = true;
        answer.Body = answerBody;
        // Compressed repeats shrink a lot: pick the chunk size from what will be sent.
        const qsizetype payloadSize =
            PacketWriter::encodePayload(PacketWriter::envelopeJson([&] {
                NetSocketMessage m = answer;
                // The same id as the request below, so that the envelope measured here has the
                // size of the reply.
                m.ClientRequestID = 2;
                return m;
            }()), encoding).size();
        // Rounds up to get exactly three chunks. A payload of 100 bytes gives 102 / 3 = 34, sent
        // as 34, 34 and 32; rounding down to 33 would leave one byte for a fourth packet.
        server.setPacketFormat({encoding, int(payloadSize + 2) / 3});
        // The body is captured by value because the server keeps the handler and is destroyed
        // after the local answerBody.
        server.setHandler(QStringLiteral("Echo"), [answerBody](DevConnection &c, const NetSocketMessage &request) {
            c.reply(request, true, answerBody);
        });

        Client client;
        QVERIFY(client.open(channel(server, QStringLiteral("/ws"))));
        // The client may see itself connected before the server has registered the connection, and
        // lastConnection is null until then.
        QVERIFY(waitUntil([&] { return server.lastConnection(QStringLiteral("/ws")) != nullptr; }));
        DevConnection *connection = server.lastConnection(QStringLiteral("/ws"));

        NetSocketMessage request;
        request.DoAction = QStringLiteral("Echo");
        request.Code = QStringLiteral("sh600000");
        request.Body = QString(400, u'q');
        request.ClientRequestID = 2;
        const QByteArray sent = encodeOutgoing(request);
        QVERIFY(!sent.startsWith('{')); // compressed on the way out
        client.socket.sendBinaryMessage(sent);

        QVERIFY(waitUntil([&] { return client.packets.size() == 3; }));
        QCOMPARE(connection->received().size(), 1);
        const NetSocketMessage &got = connection->received().first();
        QCOMPARE(got.DoAction, request.DoAction);
        QCOMPARE(got.Code, request.Code);
        QCOMPARE(got.Body, request.Body);
        QCOMPARE(got.ClientRequestID, request.ClientRequestID);

        // One codec takes all three packets, since it has to keep the partial payload from one
        // call to the next. Only one message may come out of them.
        PacketCodec codec;
        QList<NetSocketMessage> out;
        for (const QByteArray &p : client.packets)
            out += codec.decodePacket(p);
        QCOMPARE(out.size(), 1);
        QCOMPARE(out[0].DoAction, QStringLiteral("Echo"));
        QCOMPARE(out[0].Success, std::optional<bool>(true));
        QCOMPARE(out[0].ClientRequestID, std::optional<qint64>(2));
        QCOMPARE(out[0].Body, std::optional<QJsonValue>(answerBody));
    }

    void answersHeartPushesAndDrops()
    {
        DevServer server;
        server.installDefaultHandlers();
        QVERIFY(server.listen(0));
        Client client;
        QVERIFY(client.open(channel(server, QStringLiteral("/data"))));
        QVERIFY(waitUntil([&] { return server.lastConnection(QStringLiteral("/data")) != nullptr; }));
        DevConnection *connection = server.lastConnection(QStringLiteral("/data"));
        PacketCodec codec;

        NetSocketMessage heart;
        heart.DoAction = QStringLiteral("Heart");
        heart.ClientRequestID = 5;
        client.socket.sendBinaryMessage(encodeOutgoing(heart));
        QVERIFY(waitUntil([&] { return client.packets.size() == 1; }));
        // Taking the packet out empties the list, so the next wait can count from zero again.
        QList<NetSocketMessage> out = codec.decodePacket(client.packets.takeFirst());
        QCOMPARE(out.size(), 1);
        QCOMPARE(out[0].Success, std::optional<bool>(true));
        QCOMPARE(out[0].ClientRequestID, std::optional<qint64>(5));

        server.setSilent(true);
        client.socket.sendBinaryMessage(encodeOutgoing(heart));
        // A silent server still records what it receives: the first Heart and this one make 2.
        // Waiting here puts the push after the point where an answer would have been sent.
        QVERIFY(waitUntil([&] { return connection->received().size() == 2; }));

        NetSocketMessage push;
        push.DoAction = QStringLiteral("NewReplyNotification");
        connection->push(push);
        QVERIFY(waitUntil([&] { return client.packets.size() == 1; })); // the silenced Heart got no answer
        out = codec.decodePacket(client.packets.takeFirst());
        QCOMPARE(out.size(), 1);
        // A late Heart answer would also make one packet; the action is what tells the push from
        // it.
        QCOMPARE(out[0].DoAction, push.DoAction);

        connection->drop();
        QVERIFY(waitUntil([&] { return client.socket.state() == QAbstractSocket::UnconnectedState; }));
        // The connection object is still read after the drop, so it has to outlive its socket's
        // closing.
        QVERIFY(!connection->isOpen());
    }

    void refusesOtherPaths()
    {
        DevServer server;
        QVERIFY(server.listen(0));
        QWebSocket socket;
        socket.open(channel(server, QStringLiteral("/other")));
        // A close code travels in a close frame, so the refusal comes after the handshake and the
        // socket may look connected for a moment. The code is therefore what to wait for, not the
        // state.
        QVERIFY(waitUntil([&] { return socket.closeCode() == QWebSocketProtocol::CloseCodePolicyViolated; }));
        QVERIFY(server.connections().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDevServer)
#include "test_devserver.moc"
