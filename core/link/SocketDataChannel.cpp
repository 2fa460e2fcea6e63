/*
 * Opens, authenticates, reads, checks and closes the data channel of the socket service. An open
 * WebSocket becomes usable for sending only when the server's OpenSuccess sets m_dataOpen, which
 * also starts the heartbeat and DataAuth. Incoming bytes pass through m_dataCodec; replies go to
 * their waiting requests, other envelopes to chart routing and the push listeners. m_dataEpoch
 * moves on at each connect attempt and each closeDataChannel, so a coroutine that resumes after a
 * wait can tell that its channel is no longer the current one.
 */
#include "core/app/AppContext.h"
#include "core/base/AppError.h"
#include "core/base/Log.h"
#include "core/base/Settings.h"
#include "core/link/SocketService.h"
#include "core/base/Spawn.h"
#include "core/storage/StorageService.h"
#include "core/base/Timings.h"

#include <QTimer>
#include <QWebSocket>

QString SocketService::storedToken() const
{
    return m_context.get<StorageService>().get<QString>(QStringLiteral("token")).value_or(QString());
}

// ---------------------------------------------------------------- connecting

QCoro::Task<bool> SocketService::ensureDataConnected()
{
    if (m_dataOpen)
        co_return true;
    if (!m_loggedIn)
        co_return false;
    // A caller that comes while a channel is opening waits for that attempt's result and opens no
    // second one.
    if (m_dataConnectInFlight)
        co_return co_await m_dataConnectInFlight->wait();
    if (storedToken().isEmpty())
        co_return false;

    co_return co_await shareAttempt(&SocketService::m_dataConnectInFlight, connectDataChannel());
}

// True means that the WebSocket is open and attached; m_dataOpen is set separately, when
// OpenSuccess is dispatched.
QCoro::Task<bool> SocketService::connectDataChannel()
{
    if (m_dataOpen)
        co_return true;
    const QString url = Settings::current().dataUrl();
    logLine(QStringLiteral("[socket-data] connecting to ") + url);

    // One data channel at a time: the old one goes before the new one opens.
    forgetChannel(m_data, -1, QString());
    // If this attempt gets epoch 5 and closeDataChannel runs during the wait, the member is 6 on
    // return, and the new socket is closed unused.
    const quint64 epoch = ++m_dataEpoch;

    // The service can be destroyed during the wait, so self must be tested before any member is
    // touched.
    QPointer<SocketService> self(this);
    try {
        const OpenedSocket opened = co_await connectWebSocket(QUrl(url));
        if (!self)
            co_return false; // the socket went with its parent
        QWebSocket *socket = opened.socket;
        // Closed, logged out or kicked while opening: this channel is not wanted any more.
        if (epoch != m_dataEpoch || !m_loggedIn) {
            socket->close();
            socket->deleteLater();
            co_return false;
        }
        // Messages that came before the handlers were connected are replayed after attaching,
        // because onDataBinary drops whatever is not from m_data. There is no wait in between, so
        // newer messages cannot overtake them.
        const QList<QByteArray> early = takeEarlyMessages(opened);
        attachDataChannel(socket);
        for (const QByteArray &bytes : early)
            onDataBinary(socket, bytes);
        co_return true;
    } catch (const std::exception &e) {
        if (!self)
            co_return false;
        logLine(QStringLiteral("[socket-data] connect error (%1): %2").arg(url, errorText(e)));
        co_return false;
    }
}

void SocketService::attachDataChannel(QWebSocket *socket)
{
    m_data = socket;
    connect(socket, &QWebSocket::binaryMessageReceived, this, [this, socket](const QByteArray &bytes) {
        onDataBinary(socket, bytes);
    });
    watchLinkEnd(socket, [this, socket](const LinkEnd &end) {
        // The end of a replaced socket must not change the state of the current one.
        if (socket != m_data)
            return;
        logLine(end.error ? QStringLiteral("[socket-data] stream onError: ") + *end.error
                          : QStringLiteral("[socket-data] stream onDone (closed)"));
        forgetChannel(m_data, -1, QString());
        onDataStreamEnded();
    });
}

// Leaves m_data alone and may run twice for one channel: on a failed heartbeat and again when the
// socket's end is reported.
void SocketService::onDataStreamEnded()
{
    m_dataOpen = false;
    if (m_dataHeartbeat)
        m_dataHeartbeat->stop();
}

void SocketService::closeDataChannel()
{
    if (m_dataHeartbeat)
        m_dataHeartbeat->stop();
    forgetChannel(m_data, QWebSocketProtocol::CloseCodeNormal, QStringLiteral("client close"));
    m_dataOpen = false;
    // A connect still opening finds the epoch moved on and closes its channel.
    ++m_dataEpoch;
    // Cleared so that the next ensureDataConnected starts its own attempt and does not wait for
    // the abandoned one.
    m_dataConnectInFlight.reset();
}

bool SocketService::sendOnData(const NetSocketMessage &envelope)
{
    if (!m_data || !m_dataOpen)
        return false;
    m_data->sendBinaryMessage(encodeOutgoing(envelope));
    return true;
}

// ---------------------------------------------------------------- receiving

void SocketService::onDataBinary(QWebSocket *socket, const QByteArray &bytes)
{
    if (socket != m_data || bytes.size() < 24)
        return;
    const QList<NetSocketMessage> envelopes = m_dataCodec.decodePacket(bytes);
    for (const NetSocketMessage &envelope : envelopes) {
        if (socket != m_data)
            return; // closed by an envelope before this one
        try {
            dispatchData(envelope);
        } catch (const std::exception &e) {
            logLine(QStringLiteral("[socket-data] dispatch error: ") + errorText(e));
        }
    }
}

void SocketService::dispatchData(const NetSocketMessage &envelope)
{
    // Replies are taken out first and never reach the chart routing or the push listeners.
    if (matchReply(envelope))
        return;
    if (envelope.DoAction == QLatin1String("OpenSuccess")) {
        logLine(QStringLiteral("[socket-data] 收到 OpenSuccess, 发送 DataAuth"));
        // Must be set before dataAuth starts, because sendOnData refuses to send while it is
        // false.
        m_dataOpen = true;
        startDataHeartbeat();
        spawn(dataAuth(), QStringLiteral("[socket-data] DataAuth 异常: "));
        return;
    }
    routeChartPush(envelope, true);
    notifyPushListeners(envelope, QStringLiteral("[socket-data]"));
}

// ---------------------------------------------------------------- authentication and heartbeat

QCoro::Task<> SocketService::dataAuth()
{
    const QString token = storedToken();
    if (token.isEmpty())
        co_return;
    const qint64 id = ++m_requestCounter;
    NetSocketMessage auth;
    auth.DoAction = QStringLiteral("DataAuth");
    auth.Body = QJsonObject{{QStringLiteral("token"), token}};
    auth.ClientRequestID = id;

    // Registered before sending, so the reply finds its entry; if sending fails, the entry is
    // dropped at once and not left to its time-out.
    SharedResult<NetSocketMessage> result =
        addPending(id, int(Timings::current().dataAuthTimeout.count()), QStringLiteral("DataAuth timeout"));
    if (!sendOnData(auth)) {
        dropPending(id);
        logLine(QStringLiteral("[socket-data] DataAuth 发送失败: 数据通道未连接"));
        co_return;
    }
    try {
        const NetSocketMessage reply = co_await result.wait();
        // A reply without Success is logged as a failure. Either way the channel stays open.
        logLine(QStringLiteral("[socket-data] DataAuth ") +
                (reply.Success.value_or(false) ? QStringLiteral("✅ 成功") : QStringLiteral("❌ 失败")));
    } catch (const std::exception &e) {
        logLine(QStringLiteral("[socket-data] DataAuth 异常: ") + errorText(e));
    }
}

void SocketService::startDataHeartbeat()
{
    restartBeat(m_dataHeartbeat, m_dataMisses, Timings::current().dataHeartbeatInterval, &SocketService::dataHeartbeatTick,
                QStringLiteral("[socket-data] heartbeat error: "));
}

QCoro::Task<> SocketService::dataHeartbeatTick()
{
    if (!m_dataOpen)
        co_return;
    const quint64 epoch = m_dataEpoch;
    const qint64 id = ++m_requestCounter;
    NetSocketMessage heart = heartEnvelope();
    heart.ClientRequestID = id;

    SharedResult<NetSocketMessage> result = addPending(
        id, int(Timings::current().dataHeartbeatReplyTimeout.count()), QStringLiteral("data heartbeat timeout"));
    if (!sendOnData(heart)) {
        dropPending(id);
        co_return;
    }
    QPointer<SocketService> self(this);
    bool alive = true;
    try {
        // The reply's content is not looked at: even a refusal shows that the channel is alive.
        co_await result.wait();
    } catch (const std::exception &) {
        alive = false;
    }
    // The channel this beat was for is gone: its outcome counts for no other.
    if (!self || epoch != m_dataEpoch)
        co_return;
    if (alive) {
        // One answered beat clears the count, so only misses in a row add up.
        m_dataMisses = 0;
        co_return;
    }
    if (countMissedBeat(m_dataMisses, QStringLiteral("[socket-data] "))) {
        logLine(QStringLiteral("[socket-data] ★ 心跳连续失败 %1 次, 强制断开数据通道重连").arg(Timings::current().heartbeatMaxMisses));
        // Marking the channel as down first makes sendOnData refuse at once, while the socket is
        // still closing. The end handler from attachDataChannel then forgets the socket.
        onDataStreamEnded();
        if (m_data)
            m_data->close();
    }
}
