#pragma once

#include "core/link/NetSocketMessage.h"
#include "devserver/PacketWriter.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <optional>

class DevServer;
class QWebSocket;

// One client's socket on the devserver. Kept after it closes so that tests
// can still read what it received.
class DevConnection : public QObject {
    Q_OBJECT
public:
    QString path() const { return m_path; } // "/ws" or "/data"
    bool isOpen() const;
    // Every envelope this client sent, in arrival order.
    const QList<NetSocketMessage> &received() const { return m_received; }
    // The same envelopes as their JSON text (inflated), for checks of key order.
    const QList<QByteArray> &receivedJson() const { return m_receivedJson; }
    // The DoAction of every envelope pushed to this client while it was open, in order.
    const QStringList &sentActions() const { return m_sentActions; }

    // Sends an envelope in the server's packet format (the server's or the given one).
    // A reply goes through the server's injected faults.
    void push(const NetSocketMessage &message);
    void push(const NetSocketMessage &message, const PacketFormat &format);
    // Sends it as it is, past any fault.
    void pushUnfaulted(const NetSocketMessage &message, const PacketFormat &format);
    // The message id the next envelope will carry.
    qint32 nextMessageId() { return m_nextMessageId++; }
    // Answers a request: same DoAction and ClientRequestID.
    void reply(const NetSocketMessage &request, bool success, std::optional<QJsonValue> body = std::nullopt);
    // Bytes as they stand, for packets a test builds itself.
    void sendRaw(const QByteArray &bytes);
    // Ends the connection without a close handshake.
    void drop();
    // Ends it with a close frame of this code and reason.
    void close(int code, const QString &reason);

signals:
    void messageReceived(const NetSocketMessage &message);
    void closed();

private:
    friend class DevServer;
    DevConnection(DevServer *server, QWebSocket *socket);
    void onBinaryMessage(const QByteArray &bytes);
    std::optional<NetSocketMessage> decode(const QByteArray &bytes, QByteArray &json) const;

    DevServer *m_server;
    QPointer<QWebSocket> m_socket;
    QString m_path;
    QList<NetSocketMessage> m_received;
    QList<QByteArray> m_receivedJson;
    QStringList m_sentActions;
    qint32 m_nextMessageId = 1;
};
