#pragma once

#include "core/link/NetSocketMessage.h"
#include "devserver/DevAiAnalysis.h"
#include "devserver/DevBroadcasts.h"
#include "devserver/DevConnection.h"
#include "devserver/DevFaults.h"
#include "devserver/DevMessages.h"
#include "devserver/DevObjectStorage.h"
#include "devserver/DevRegistration.h"
#include "devserver/DevOperators.h"
#include "devserver/DevUploads.h"
#include "devserver/DevVideos.h"
#include "devserver/DevSessions.h"
#include "devserver/PacketWriter.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <optional>

class QTcpServer;
class QTcpSocket;
class QWebSocketServer;

// A stand-in for the server's "/ws" and "/data" channels on 127.0.0.1.
// Incoming envelopes are recorded per connection and dispatched by DoAction.
// A bare instance answers nothing and pushes nothing on its own; after
// installDefaultHandlers() it answers "Heart" and the session requests
// (sessions()). Channel-open notices are off unless asked for, so that tests
// see only what they provoke; the program turns them on.
class DevServer : public QObject {
    Q_OBJECT
public:
    // May answer through the connection (reply, push) or not at all.
    using Handler = std::function<void(DevConnection &connection, const NetSocketMessage &request)>;

    explicit DevServer(QObject *parent = nullptr);
    ~DevServer() override;

    bool listen(quint16 port = 0); // 0: any free port; the object storage on a port of its own
    quint16 port() const;
    QUrl url() const; // "ws://127.0.0.1:PORT"

    // Replaces the handler of one DoAction; an empty function removes it.
    void setHandler(const QString &doAction, Handler handler);
    // The handler of one DoAction; empty when none (tests wrap it).
    Handler handler(const QString &doAction) const { return m_handlers.value(doAction); }
    // The handlers a running devserver answers with.
    void installDefaultHandlers();
    // Consulted before the handler of every request: a refusal text is
    // answered with Success false and the handler does not run.
    using Gate = std::function<std::optional<QString>(DevConnection &connection, const NetSocketMessage &request)>;
    void setGate(Gate gate) { m_gate = std::move(gate); }
    // While silent, envelopes are recorded but no handler runs.
    void setSilent(bool silent) { m_silent = silent; }

    // Link-failure knobs.
    // "Heart" is answered with this Success (true at first).
    void setHeartSuccess(bool success) { m_heartSuccess = success; }
    // While refusing, the port is not listened on: connects fail at once.
    // Open connections stay. Gives false when listening again failed.
    bool setRefuseConnections(bool refuse);
    // While frozen, nothing clients send is read, as with a peer that hung with
    // its connection open: pings get no pong, requests no reply, a close no answer.
    // Holds for open and later connections until they end.
    void setFrozen(bool frozen);
    // Push "OpenSuccess" on each new "/ws" or "/data" connection (both off at first).
    void setOpenSuccessOnControl(bool on) { m_openSuccessControl = on; }
    void setOpenSuccessOnData(bool on) { m_openSuccessData = on; }

    DevSessions &sessions() { return m_sessions; }
    // Faults injected into the replies (none at first).
    DevFaults &faults() { return m_faults; }
    // SMS codes, "Reg" and the invitation rule.
    DevRegistration &registration() { return m_registration; }
    DevOperators &operators() { return m_operators; }
    DevAiAnalysis &aiAnalysis() { return m_aiAnalysis; }
    // The object-storage stand-in (HTTP), its upload credentials and the users' messages.
    DevObjectStorage &storage() { return m_storage; }
    DevUploads &uploads() { return m_uploads; }
    DevMessages &messages() { return m_messages; }
    // The market broadcasts and the published videos the users see.
    DevBroadcasts &broadcasts() { return m_broadcasts; }
    DevVideos &videos() { return m_videos; }

    void setPacketFormat(const PacketFormat &format) { m_format = format; }
    PacketFormat packetFormat() const { return m_format; }

    // Every connection so far, open or closed, oldest first; optionally of one path only.
    QList<DevConnection *> connections(const QString &path = QString()) const;
    DevConnection *lastConnection(const QString &path = QString()) const;
    // Deletes the connections that have closed, for runs that go on for hours.
    void forgetClosedConnections();
    // What the client sent with this DoAction over every connection of the path, oldest first.
    QList<NetSocketMessage> receivedRequests(const QString &path, const QString &action) const;

signals:
    void connectionOpened(DevConnection *connection);

private:
    friend class DevConnection;
    void onNewTcpConnection();
    void onNewConnection();
    void dispatch(DevConnection &connection, const NetSocketMessage &message);

    QTcpServer *m_tcp; // in front of the WebSocket server, so that links can freeze
    QWebSocketServer *m_server;
    QList<QPointer<QTcpSocket>> m_links;
    bool m_frozen = false;
    DevSessions m_sessions;
    DevFaults m_faults;
    DevRegistration m_registration;
    DevOperators m_operators = DevOperators::seeded();
    Gate m_gate;
    DevAiAnalysis m_aiAnalysis;
    DevObjectStorage m_storage;
    DevUploads m_uploads{m_storage, m_sessions, m_operators};
    DevMessages m_messages{m_sessions, m_storage};
    DevBroadcasts m_broadcasts{m_sessions, m_storage};
    DevVideos m_videos{m_sessions, m_operators, m_storage, m_uploads};
    QHash<QString, Handler> m_handlers;
    QList<DevConnection *> m_connections;
    PacketFormat m_format;
    bool m_silent = false;
    bool m_heartSuccess = true;
    bool m_openSuccessControl = false;
    bool m_openSuccessData = false;
    quint16 m_port = 0;
};
