/*
 * Accepts links on a plain TCP server, passes them to a WebSocket server that does not listen
 * itself, and wraps each accepted channel in a DevConnection. Messages come back to dispatch(),
 * which asks the gate and then runs the handler registered for the DoAction. The features are
 * members or install functions that put their handlers into one shared table. Call listen() before
 * relying on broadcasts or videos, as it seeds them once the storage has its port.
 */
#include "devserver/DevServer.h"

#include "devserver/DevAccountSettings.h"
#include "devserver/DevAdminGate.h"
#include "devserver/DevCaptcha.h"
#include "devserver/DevManagers.h"
#include "devserver/DevOnlineList.h"
#include "devserver/DevRanking.h"
#include "devserver/DevStockSearch.h"
#include "devserver/DevSubscriptionRemoval.h"
#include "devserver/DevUserAdmin.h"
#include "devserver/DevVideoAdmin.h"

#include "core/base/AppError.h"
#include "core/base/Log.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

DevServer::DevServer(QObject *parent)
    : QObject(parent), m_tcp(new QTcpServer(this)),
      m_server(new QWebSocketServer(QStringLiteral("lumeron-devserver"), QWebSocketServer::NonSecureMode, this))
{
    connect(m_tcp, &QTcpServer::newConnection, this, &DevServer::onNewTcpConnection);
    connect(m_server, &QWebSocketServer::newConnection, this, &DevServer::onNewConnection);
    // With an empty account table value(0) gives a default account, so the phone is then empty
    // instead of the access failing.
    m_messages.seed(m_sessions.accounts().all().value(0).phone);
}

DevServer::~DevServer()
{
    m_tcp->close();
    m_server->close();
}

bool DevServer::listen(quint16 port)
{
    if (!m_tcp->listen(QHostAddress::LocalHost, port))
        return false;
    // The storage may already be listening, for instance after an earlier call whose TCP port was
    // taken; it is then left as it is.
    if (!m_storage.isListening() && !m_storage.listen())
        return false;
    // Remembered because port 0 lets the system choose, and setRefuseConnections(false) must
    // return to the same port.
    m_port = m_tcp->serverPort();
    // Their seeded addresses name the storage's port.
    m_broadcasts.seed();
    m_videos.seed();
    return true;
}

void DevServer::setFrozen(bool frozen)
{
    m_frozen = frozen;
    // The pointers turn null when a socket is deleted, hence the check.
    for (const QPointer<QTcpSocket> &link : std::as_const(m_links))
        if (link)
            link->blockSignals(frozen); // no readyRead: the WebSocket layer reads nothing
}

void DevServer::onNewTcpConnection()
{
    while (QTcpSocket *link = m_tcp->nextPendingConnection()) {
        // Drops the links whose sockets are gone, so the list does not grow over a long run.
        m_links.removeIf([](const QPointer<QTcpSocket> &old) { return old.isNull(); });
        m_links.append(link);
        // Set before the WebSocket layer gets the socket, so on a frozen server even the handshake
        // stays unread.
        link->blockSignals(m_frozen);
        m_server->handleConnection(link);
    }
}

quint16 DevServer::port() const { return m_port; }

bool DevServer::setRefuseConnections(bool refuse)
{
    if (refuse) {
        m_tcp->close();
        return true;
    }
    // Does nothing when still listening; otherwise it takes the remembered port again, which fails
    // if another program has it by now.
    return m_tcp->isListening() || m_tcp->listen(QHostAddress::LocalHost, m_port);
}

QUrl DevServer::url() const { return QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port())); }

void DevServer::setHandler(const QString &doAction, Handler handler)
{
    if (handler)
        m_handlers.insert(doAction, std::move(handler));
    else
        m_handlers.remove(doAction);
}

void DevServer::installDefaultHandlers()
{
    setHandler(QStringLiteral("Heart"), [this](DevConnection &connection, const NetSocketMessage &request) {
        // Reads the flag on each request, so setHeartSuccess() also works after installing.
        connection.reply(request, m_heartSuccess);
    });
    // setHandler() replaces, so where two installers name the same DoAction the later one wins;
    // keep that in mind when changing the order.
    m_sessions.install(*this);
    m_operators.install(*this);
    installAdminGate(*this);
    installCaptchaHandler(*this);
    installSubscriptionRemovalHandler(*this);
    installStockSearchHandlers(*this);
    m_aiAnalysis.install(*this);
    m_uploads.install(*this);
    m_messages.install(*this);
    m_broadcasts.install(*this);
    m_videos.install(*this);
    installVideoAdminHandlers(*this);
    m_registration.install(*this);
    installAccountSettingsHandlers(*this);
    installRankingHandler(*this);
    installManagerHandlers(*this);
    // Last: the table's users fill up what the others seeded.
    installUserAdminHandlers(*this);
    installOnlineListHandler(*this);
}

// Gives a copy of the list, so a caller can go through it while connections are added or dropped.
QList<DevConnection *> DevServer::connections(const QString &path) const
{
    if (path.isEmpty())
        return m_connections;
    QList<DevConnection *> out;
    for (DevConnection *c : m_connections)
        if (c->path() == path)
            out.append(c);
    return out;
}

DevConnection *DevServer::lastConnection(const QString &path) const
{
    const QList<DevConnection *> list = connections(path);
    return list.isEmpty() ? nullptr : list.last();
}

void DevServer::forgetClosedConnections()
{
    // Pointers got earlier from connections() end with the closed connections, and
    // receivedRequests() no longer finds their messages. deleteLater() puts the deletion off to
    // the event loop, so a connection still in one of its own calls is not destroyed under it.
    m_connections.removeIf([](DevConnection *c) {
        if (c->isOpen())
            return false;
        c->deleteLater();
        return true;
    });
}

QList<NetSocketMessage> DevServer::receivedRequests(const QString &path, const QString &action) const
{
    QList<NetSocketMessage> out;
    for (const DevConnection *c : connections(path))
        for (const NetSocketMessage &m : c->received())
            if (m.DoAction == action)
                out.append(m);
    return out;
}

void DevServer::onNewConnection()
{
    // One signal may stand for several waiting connections, so all are taken.
    while (m_server->hasPendingConnections()) {
        QWebSocket *socket = m_server->nextPendingConnection();
        const QString path = socket->requestUrl().path();
        // Other paths are closed and dropped before a DevConnection exists, so they appear in no
        // list and emit no signal.
        if (path != QLatin1String("/ws") && path != QLatin1String("/data")) {
            logLine(QStringLiteral("[devserver] no channel at ") + path);
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
            socket->deleteLater();
            continue;
        }
        auto *connection = new DevConnection(this, socket);
        m_connections.append(connection);
        const bool control = path == QLatin1String("/ws");
        // The notice waits for the event loop, so the listeners of connectionOpened run before it
        // goes out. If the connection is deleted first, nothing is sent.
        if (control ? m_openSuccessControl : m_openSuccessData) {
            // After the client's open completes and its listeners are in place.
            QTimer::singleShot(0, connection, [connection] {
                NetSocketMessage open;
                open.DoAction = QStringLiteral("OpenSuccess");
                connection->push(open);
            });
        }
        emit connectionOpened(connection);
    }
}

// The order matters: silence beats the gate, and the gate beats the handler. The gate also sees
// actions without a handler, so such a request can be refused, while one it lets through gets no
// answer.
void DevServer::dispatch(DevConnection &connection, const NetSocketMessage &message)
{
    if (m_silent)
        return;
    if (m_gate) {
        try {
            if (const std::optional<QString> refusal = m_gate(connection, message)) {
                connection.reply(message, false, QJsonValue(*refusal));
                return;
            }
        } catch (const std::exception &e) {
            // A gate that throws counts as not passed: the handler does not run and the client
            // gets no reply.
            logLine(QStringLiteral("[devserver] gate of ") + message.DoAction + QStringLiteral(" failed: ") + errorText(e));
            return;
        }
    }
    const auto it = m_handlers.constFind(message.DoAction);
    if (it == m_handlers.constEnd())
        return;
    // Keeps an exception from leaving through the Qt event loop. It is just logged, so a handler
    // that throws before replying leaves the request unanswered.
    try {
        (*it)(connection, message);
    } catch (const std::exception &e) {
        logLine(QStringLiteral("[devserver] handler ") + message.DoAction + QStringLiteral(" failed: ") + errorText(e));
    }
}
