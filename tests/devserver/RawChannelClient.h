#pragma once

// A bare client of one devserver channel: the client's own encoder out,
// its packet codec in, no session logic.

#include "core/link/PacketCodec.h"
#include "devserver/DevServer.h"
#include "tests/support/TestSupport.h"

#include <QWebSocket>

class RawChannelClient {
public:
    RawChannelClient()
    {
        QObject::connect(&m_socket, &QWebSocket::binaryMessageReceived, &m_socket,
                         [this](const QByteArray &bytes) { received += m_codec.decodePacket(bytes); });
    }

    bool open(const DevServer &server, const QString &path)
    {
        QUrl url = server.url();
        url.setPath(path);
        m_socket.open(url);
        return waitUntil([this] { return m_socket.state() == QAbstractSocket::ConnectedState; });
    }
    bool isOpen() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    QWebSocket &socket() { return m_socket; }

    qint64 send(const QString &doAction, std::optional<QString> code = std::nullopt,
                std::optional<QJsonValue> body = QJsonValue(QString()))
    {
        NetSocketMessage m;
        m.DoAction = doAction;
        m.Code = std::move(code);
        m.Body = std::move(body);
        m.ClientRequestID = ++m_lastId;
        m_socket.sendBinaryMessage(encodeOutgoing(m));
        return m_lastId;
    }

    // Sends and waits for the envelope that carries the request's id back.
    std::optional<NetSocketMessage> request(const QString &doAction, std::optional<QString> code = std::nullopt,
                                            std::optional<QJsonValue> body = QJsonValue(QString()))
    {
        const qint64 id = send(doAction, std::move(code), std::move(body));
        std::optional<NetSocketMessage> reply;
        waitUntil([&] {
            for (const NetSocketMessage &m : received)
                if (m.ClientRequestID == id)
                    reply = m;
            return reply.has_value();
        });
        return reply;
    }

    // Envelopes without a request id whose DoAction begins with the prefix.
    QList<NetSocketMessage> pushes(const QString &prefix = QString()) const
    {
        QList<NetSocketMessage> out;
        for (const NetSocketMessage &m : received)
            if (!m.ClientRequestID && m.DoAction.startsWith(prefix))
                out.append(m);
        return out;
    }

    QList<NetSocketMessage> received;

private:
    QWebSocket m_socket;
    PacketCodec m_codec;
    qint64 m_lastId = 1;
};
