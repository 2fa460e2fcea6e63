/*
 * Opens and keeps alive the control connection, and matches requests with their replies. A connect
 * attempt opens a socket, attaches its handlers, marks the link connected and starts the timers;
 * bytes received then pass through the codec to the dispatch, which settles waiting requests or
 * treats the message as a push. Heartbeats detect a silent link and drop it, and the watchdog
 * connects and logs in again. m_connected, m_userClosed and m_generation tie these parts together:
 * they say whether sending is possible, whether reconnecting is wanted and which link a late
 * result belongs to. Coroutines recheck that the service still exists after waiting.
 */
#include "core/link/SocketService.h"

#include "chart/data/ChanDataStore.h"
#include "chart/data/ChartMerger.h"
#include "core/base/AppError.h"
#include "core/base/Log.h"
#include "core/base/Settings.h"
#include "core/base/Spawn.h"
#include "core/base/Timings.h"

#include <QCoroWebSocket>
#include <QTimer>
#include <QWebSocket>

namespace {
// 67,108,864 bytes, applied to whole messages and to single frames alike.
constexpr qint64 maxIncomingMessage = 64 * 1024 * 1024;

QString orNull(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("null") : text;
}
} // namespace

// Opens no socket and starts no timer; that begins with the first connect.
SocketService::SocketService(AppContext &context)
    : m_context(context), m_chartStore(std::make_unique<ChanDataStore>()),
      m_chartMerger(std::make_unique<ChartMerger>(*m_chartStore))
{
}

SocketService::~SocketService()
{
    // Pending callers are never resumed once the service is gone.
    for (auto &[id, pending] : m_pending)
        delete pending.timer;
    m_pending.clear();
    // The sockets are children of this object and are destroyed by the QObject base, after the
    // members here are gone. Without the disconnect, a signal sent during that teardown could
    // reach a half-destroyed service.
    if (m_control)
        m_control->disconnect(this);
    if (m_data)
        m_data->disconnect(this);
}

int SocketService::defaultRequestTimeout()
{
    return int(Timings::current().requestTimeout.count());
}

std::function<void()> SocketService::addPushListener(PushListener listener)
{
    return addListener(&SocketService::m_pushListeners, std::move(listener));
}

std::function<void()> SocketService::addAiListener(AiListener listener)
{
    return addListener(&SocketService::m_aiListeners, std::move(listener));
}

template<typename Listener>
std::function<void()> SocketService::addListener(std::map<quint64, Listener> SocketService::*listeners, Listener listener)
{
    // Both listener maps draw from one rising counter, so map order is the order of adding and an
    // id is not used twice. Calling a remover again finds nothing to erase.
    const quint64 id = m_nextListenerId++;
    (this->*listeners).emplace(id, std::move(listener));
    QPointer<SocketService> self(this);
    return [self, listeners, id] {
        if (self)
            ((*self).*listeners).erase(id);
    };
}

// ---------------------------------------------------------------- connecting

QCoro::Task<bool> SocketService::ensureConnected()
{
    if (m_connected)
        co_return true;
    if (m_connectInFlight)
        co_return co_await m_connectInFlight->wait();
    // QCoro tasks start at once, so the attempt has already run to its first suspension when
    // shareAttempt fills the slot. Nothing before that suspension may rely on the slot being set.
    co_return co_await shareAttempt(&SocketService::m_connectInFlight, connectControlChannel());
}

QCoro::Task<bool> SocketService::shareAttempt(InFlight SocketService::*slot, QCoro::Task<bool> attempt)
{
    auto shared = std::make_shared<SharedResult<bool>>();
    this->*slot = shared;
    QPointer<SocketService> self(this);
    try {
        const bool ok = co_await std::move(attempt);
        // A slot cleared or taken over meanwhile belongs to a newer attempt.
        if (self && this->*slot == shared)
            (this->*slot).reset();
        // The slot is emptied before the waiters are told, so a waiter that asks again starts a
        // new attempt instead of joining the finished one.
        shared->setValue(ok);
        co_return ok;
    } catch (...) {
        if (self && this->*slot == shared)
            (this->*slot).reset();
        // The failure goes to those who joined, and the rethrow passes it to the caller that
        // started the attempt.
        shared->setError(std::current_exception());
        throw;
    }
}

// Connection failures come back as false after markDisconnected, not as an exception, so callers
// need to test the result.
QCoro::Task<bool> SocketService::connectControlChannel()
{
    if (m_connected)
        co_return true;
    // A deliberate connect lifts an earlier kick or exit. The watchdog does not get this far in
    // that state, because its tick stops at the same flag.
    m_userClosed = false;
    // Raised before any waiting, so a heartbeat still pending on the previous link finds itself
    // outdated.
    ++m_generation;
    const QString url = Settings::current().controlUrl();
    logLine(QStringLiteral("[socket] connecting to %1 (gen=%2)").arg(url, QString::number(m_generation)));

    dropControlChannel();

    QPointer<SocketService> self(this);
    try {
        const OpenedSocket opened = co_await connectWebSocket(QUrl(url));
        if (!self)
            co_return false; // the socket went with its parent
        QWebSocket *socket = opened.socket;
        logLine(QStringLiteral("[socket] WebSocket 连接完成 (%1)").arg(url));
        dropControlChannel(); // a channel made meanwhile by another path gives way
        // Taken before the handlers attach, so that no message is handled twice.
        const QList<QByteArray> early = takeEarlyMessages(opened);
        attachControlChannel(socket);
        if (!m_userClosed)
            runOpenSteps();
        // Replayed after the open steps, which set m_connected; a request triggered by an early
        // message would otherwise be refused by sendOnControl. If one of these messages drops the
        // channel, onControlBinary ignores the rest, since the socket is no longer m_control.
        for (const QByteArray &bytes : early)
            onControlBinary(socket, bytes);
        co_return true;
    } catch (const std::exception &e) {
        if (!self)
            co_return false;
        logLine(QStringLiteral("[socket] connect error (%1): %2").arg(url, errorText(e)));
        markDisconnected();
        co_return false;
    }
}

// Returns a socket that is open at the moment of return, or throws with the best known reason. The
// socket is a child of the service, so it can vanish during the wait; the guard detects that.
QCoro::Task<SocketService::OpenedSocket> SocketService::connectWebSocket(QUrl url)
{
    auto *socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    socket->setMaxAllowedIncomingMessageSize(maxIncomingMessage);
    socket->setMaxAllowedIncomingFrameSize(maxIncomingMessage);
    QPointer<QWebSocket> guard(socket);
    OpenedSocket result;
    result.socket = socket;
    result.early = std::make_shared<QList<QByteArray>>();
    // Buffering starts before the open, so a message arriving between the handshake and the
    // resumption of this coroutine is kept.
    result.buffering = connect(socket, &QWebSocket::binaryMessageReceived, socket,
                               [early = result.early](const QByteArray &bytes) { early->append(bytes); });

    QString failure;
    // Keeps the first error text, as later ones tend to follow from it. The lambda refers to a
    // local variable of this coroutine, so the connection must be removed before the coroutine
    // ends, which happens right after the wait.
    connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), socket, [socket, &failure](QAbstractSocket::SocketError) {
        if (failure.isEmpty())
            failure = socket->errorString();
    });
    const bool opened = co_await qCoro(*socket).open(url, Timings::current().socketOpenTimeout);
    if (!guard)
        throw AppError(QStringLiteral("WebSocket closed while connecting"));
    QObject::disconnect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), socket, nullptr);
    // The state is tested as well as the result, because the peer may close between the successful
    // open and this line. The reason is chosen in order: a reported error, then a close after
    // opening, then the timeout.
    if (!opened || socket->state() != QAbstractSocket::ConnectedState) {
        const QString why = !failure.isEmpty() ? failure
                            : opened            ? QStringLiteral("WebSocket closed while connecting")
                                                : QStringLiteral("TimeoutException after %1 ms: WebSocket open timed out")
                                                      .arg(Timings::current().socketOpenTimeout.count());
        socket->abort();
        socket->deleteLater();
        throw AppError(why);
    }

    // QWebSocket has no ping interval of its own, nor notices a missing pong:
    // a peer that hung with the connection open is dropped after two unanswered
    // intervals, and the link ends as with any drop.
    auto *ping = new QTimer(socket);
    // Shared by the pong handler and the timer handler, and freed with the socket's connections.
    auto unanswered = std::make_shared<int>(0);
    connect(socket, &QWebSocket::pong, socket, [unanswered] { *unanswered = 0; });
    connect(ping, &QTimer::timeout, socket, [socket, unanswered, url] {
        // Without a pong, the first tick raises the count to 1 and the second to 2, each sending a
        // ping. The third tick sees 2 and aborts. A pong at any point starts the count at 0 again.
        if (*unanswered >= 2) {
            logLine(QStringLiteral("[socket] no pong from %1 for two ping intervals, dropping the link").arg(url.toString()));
            // Qt announces its own abort as a close; no close frame came.
            QObject::disconnect(socket, &QWebSocket::aboutToClose, nullptr, nullptr);
            socket->abort();
            return;
        }
        ++*unanswered;
        socket->ping();
    });
    ping->start(Timings::current().socketPingInterval);
    co_return result;
}

// Empties the shared list while handing it over. The caller attaches the real handler without
// waiting in between, so no message can slip through the gap.
QList<QByteArray> SocketService::takeEarlyMessages(const OpenedSocket &opened)
{
    QObject::disconnect(opened.buffering);
    return std::exchange(*opened.early, {});
}

void SocketService::attachControlChannel(QWebSocket *socket)
{
    m_control = socket;
    connect(socket, &QWebSocket::binaryMessageReceived, this, [this, socket](const QByteArray &bytes) {
        onControlBinary(socket, bytes);
    });
    watchLinkEnd(socket, [this, socket](const LinkEnd &end) {
        // A socket that has already been replaced must not take down the link that followed it.
        if (socket != m_control)
            return;
        if (end.error)
            logLine(QStringLiteral("[socket] stream onError: %1").arg(*end.error));
        else
            logLine(QStringLiteral("[socket] stream onDone (closed) code=%1 reason=%2")
                        .arg(end.closeCode ? QString::number(*end.closeCode) : QStringLiteral("null"), orNull(end.reason)));
        forgetChannel(m_control, -1, QString());
        // The watchdog keeps running here, so its next tick reconnects unless the user closed the
        // session.
        markDisconnected();
    });
}

void SocketService::watchLinkEnd(QWebSocket *socket, std::function<void(const LinkEnd &)> ended)
{
    // One drop is reported as an error and then a close, in one go; a close frame
    // is announced by aboutToClose. An error that no close follows ends the link by itself.
    struct Watch {
        bool done = false;
        bool closeFrame = false;
    };
    auto watch = std::make_shared<Watch>();
    auto handler = std::make_shared<std::function<void(const LinkEnd &)>>(std::move(ended));
    const auto finish = [watch, handler](const LinkEnd &end) {
        // The disconnect and error paths share this flag, so the second report of the same drop is
        // ignored.
        if (watch->done)
            return;
        watch->done = true;
        // An exception must not escape from a slot into Qt's event loop.
        try {
            (*handler)(end);
        } catch (const std::exception &e) {
            logLine(QStringLiteral("[socket] link end handler error: ") + errorText(e));
        }
    };
    connect(socket, &QWebSocket::aboutToClose, this, [watch] { watch->closeFrame = true; });
    connect(socket, &QWebSocket::disconnected, this, [socket, watch, finish] {
        LinkEnd end;
        // Without a close frame the code stays empty, because QWebSocket would report its default,
        // a normal close, for a link that was cut.
        if (watch->closeFrame) {
            end.closeCode = int(socket->closeCode());
            end.reason = socket->closeReason();
        }
        finish(end);
    });
    connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            [this, socket, finish](QAbstractSocket::SocketError) {
                LinkEnd end;
                end.error = socket->errorString();
                QPointer<QWebSocket> alive(socket);
                // Deferring the error to the next turn of the event loop lets a close from the
                // same drop report first. The text is taken now, while it is current. The timer is
                // not stopped by forgetChannel, so the handler's own comparison with m_control
                // covers a channel dropped meanwhile.
                QTimer::singleShot(0, this, [alive, end, finish] {
                    if (alive)
                        finish(end);
                });
            });
}

void SocketService::dropControlChannel(int closeCode, const QString &reason)
{
    forgetChannel(m_control, closeCode, reason);
}

// Closes and forgets a channel: its later signals change nothing. closeCode < 0: no code.
void SocketService::forgetChannel(QPointer<QWebSocket> &channel, int closeCode, const QString &reason)
{
    // Dropping a channel that is already gone does nothing, so callers need not check.
    if (!channel)
        return;
    QWebSocket *old = channel;
    // Cleared and detached before closing, so signals raised by the close find no handler of this
    // service and the channel already reads as gone. Deletion is deferred because this can run
    // inside one of the socket's own signals.
    channel = nullptr;
    old->disconnect(this);
    if (closeCode >= 0)
        old->close(QWebSocketProtocol::CloseCode(closeCode), reason);
    else
        old->close();
    old->deleteLater();
}

void SocketService::runOpenSteps()
{
    logLine(QStringLiteral("[socket] onOpen"));
    // Comes first, since the heartbeat and the onConnected hook may send and sendOnControl refuses
    // while this is false.
    m_connected = true;
    startHeartbeat();
    startWatchdog();
    // Covers a server whose OpenSuccess does not arrive or does not lead to a login. The timer is
    // not cancelled on a drop, so the flags are read when it fires.
    QTimer::singleShot(Timings::current().openFallback, this, [this] {
        if (m_connected && !m_loggedIn) {
            logLine(QStringLiteral("[socket] onOpen 兜底: 1秒后仍未登录, 触发 _autoReLogin"));
            spawn(autoReLogin(), QStringLiteral("[socket] _autoReLogin 异常: "));
        }
    });
    if (onConnected)
        onConnected();
}

// Also runs when the link was already down, calling onDisconnected again. Waiting requests are
// left in m_pending and end through their own timers. The watchdog is left alone so it can
// reconnect.
void SocketService::markDisconnected()
{
    m_connected = false;
    if (m_heartbeat)
        m_heartbeat->stop();
    m_loggedIn = false;
    // A re-login begun on the lost link must not be shared with callers on the next one.
    m_reLoginInFlight.reset();
    if (onDisconnected)
        onDisconnected();
}

// Unlike markDisconnected, this also ends automatic reconnecting. runOpenSteps starts the watchdog
// again after the next successful open.
void SocketService::stopTimers()
{
    if (m_heartbeat)
        m_heartbeat->stop();
    if (m_watchdog)
        m_watchdog->stop();
    if (m_dataHeartbeat)
        m_dataHeartbeat->stop();
}

// ---------------------------------------------------------------- receiving

void SocketService::onControlBinary(QWebSocket *socket, const QByteArray &bytes)
{
    if (socket != m_control)
        return;
    if (bytes.size() < 24) {
        logLine(QStringLiteral("[socket] onMessage: 数据过短 len=%1").arg(bytes.size()));
        return;
    }
    // One packet may yield several envelopes or none. Each is guarded separately, so a failing one
    // does not cost the others.
    const QList<NetSocketMessage> envelopes = m_controlCodec.decodePacket(bytes);
    for (const NetSocketMessage &envelope : envelopes) {
        try {
            dispatchControl(envelope);
        } catch (const std::exception &e) {
            logLine(QStringLiteral("[socket] dispatch error: %1").arg(errorText(e)));
        }
    }
}

// A missing id reads as 0 and marks a push. The reply is passed on unexamined: one that reports a
// refusal still settles the request, and the caller has to judge it.
bool SocketService::matchReply(const NetSocketMessage &envelope)
{
    const qint64 id = envelope.ClientRequestID.value_or(0);
    if (id <= 0)
        return false;
    auto it = m_pending.find(id);
    if (it == m_pending.end())
        return false;
    PendingRequest pending = std::move(it->second);
    // Removed before the result is set, so code resumed by the result finds the map without this
    // entry and can send new requests.
    m_pending.erase(it);
    delete pending.timer;
    pending.result.setValue(envelope);
    return true;
}

void SocketService::notifyPushListeners(const NetSocketMessage &envelope, const QString &tag)
{
    const auto listeners = m_pushListeners; // a listener may add or remove listeners
    for (const auto &[id, listener] : listeners) {
        try {
            listener(envelope);
        } catch (const std::exception &e) {
            logLine(tag + QStringLiteral(" push handler err: ") + errorText(e));
        }
    }
}

// ---------------------------------------------------------------- sending

qint64 SocketService::nextRequestId()
{
    // The counter starts at 1, so the first id is 2. After 2147483647 has been handed out it
    // returns to 1 and the next id is 2 again. Ids thus stay positive, as matchReply requires, and
    // within a signed 32-bit number.
    const qint64 id = ++m_requestCounter;
    if (m_requestCounter > 2147483646)
        m_requestCounter = 1;
    return id;
}

SharedResult<NetSocketMessage> SocketService::addPending(qint64 id, int timeoutMs, const QString &timeoutText)
{
    PendingRequest pending;
    pending.timer = new QTimer(this);
    pending.timer->setSingleShot(true);
    // Looks the entry up by id instead of holding on to it, because a reply may have removed it.
    connect(pending.timer, &QTimer::timeout, this, [this, id, timeoutText] {
        auto it = m_pending.find(id);
        if (it == m_pending.end())
            return;
        PendingRequest expired = std::move(it->second);
        m_pending.erase(it);
        // Deferred, because this code runs inside the timer's own signal. matchReply is outside it
        // and deletes directly.
        expired.timer->deleteLater();
        expired.result.setError(std::make_exception_ptr(AppError(timeoutText)));
    });
    pending.timer->start(timeoutMs);
    m_pending.emplace(id, pending);
    // The map holds a copy, so both copies of the result must refer to the same outcome for the
    // caller to be woken.
    return pending.result;
}

// Sets no result, so it suits an entry nobody waits on yet, as after a failed send.
void SocketService::dropPending(qint64 id)
{
    if (auto it = m_pending.find(id); it != m_pending.end()) {
        delete it->second.timer;
        m_pending.erase(it);
    }
}

// Fails in two ways: at once when the link is down, or with the timeout text when no reply comes.
// A link lost after sending also ends in the timeout.
QCoro::Task<NetSocketMessage> SocketService::sendRequest(NetSocketMessage envelope, int timeoutMs)
{
    const qint64 id = nextRequestId();
    envelope.ClientRequestID = id;
    envelope.Success.reset();

    // Registered before sending, so the reply finds its entry however soon it arrives.
    SharedResult<NetSocketMessage> result =
        addPending(id, timeoutMs, QStringLiteral("request timeout: ") + envelope.DoAction);
    if (!sendOnControl(envelope)) {
        dropPending(id);
        throw AppError(QStringLiteral("not connected"));
    }
    co_return co_await result.wait();
}

// True means the message was handed to the socket, not that it arrived. Both conditions are
// needed: a socket can be attached while the link is marked disconnected, for instance before the
// open steps have run.
bool SocketService::sendOnControl(const NetSocketMessage &envelope)
{
    if (!m_control || !m_connected) {
        logLine(QStringLiteral("[socket] not connected"));
        return false;
    }
    m_control->sendBinaryMessage(encodeOutgoing(envelope));
    return true;
}

// ---------------------------------------------------------------- heartbeat and watchdog

void SocketService::startHeartbeat()
{
    restartBeat(m_heartbeat, m_controlMisses, Timings::current().heartbeatInterval, &SocketService::heartbeatTick,
                QStringLiteral("[socket] heartbeat error: "));
}

void SocketService::restartBeat(QTimer *&timer, int &misses, std::chrono::milliseconds interval,
                                QCoro::Task<> (SocketService::*tick)(), const QString &errorPrefix)
{
    // The connection is made once, so the tick and the error prefix of the first call stay in
    // force; later calls just restart the timer and the count.
    if (!timer) {
        timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this, tick, errorPrefix] { spawn((this->*tick)(), errorPrefix); });
    }
    timer->stop();
    misses = 0;
    timer->start(interval);
}

QCoro::Task<> SocketService::heartbeatTick()
{
    if (!m_connected || m_userClosed)
        co_return;
    // A beat sent at generation 3 that fails after the link has become generation 4 must not count
    // against the new link.
    const qint64 link = m_generation;
    QPointer<SocketService> self(this);
    bool alive = true;
    try {
        // Any reply proves the link alive, whatever it says; a timeout or a refused send counts as
        // a miss.
        co_await sendRequest(heartEnvelope(), int(Timings::current().heartbeatReplyTimeout.count()));
    } catch (const std::exception &) {
        alive = false;
    }
    // The link this beat was sent on is gone (dropped, exited, refused): its outcome counts for no other.
    if (!self || !isCurrentLink(link))
        co_return;
    if (alive) {
        m_controlMisses = 0;
        co_return;
    }
    if (countMissedBeat(m_controlMisses, QStringLiteral("[socket] "))) {
        logLine(QStringLiteral("[socket] ★ 心跳连续失败 %1 次, 强制断开重连").arg(Timings::current().heartbeatMaxMisses));
        // The drop silences the socket, so markDisconnected has to be called here for the state to
        // follow. The watchdog then reconnects.
        dropControlChannel();
        markDisconnected();
    }
}

NetSocketMessage SocketService::heartEnvelope()
{
    NetSocketMessage heart;
    heart.DoAction = QStringLiteral("Heart");
    heart.Body = QJsonValue(QString());
    return heart;
}

bool SocketService::countMissedBeat(int &misses, const QString &tag)
{
    ++misses;
    const int maxMisses = Timings::current().heartbeatMaxMisses;
    logLine(tag + QStringLiteral("心跳失败 %1/%2").arg(misses).arg(maxMisses));
    // With a limit of 3, the first two misses return false and the third returns true and leaves
    // the count at 0. Since an answered beat clears the count, the misses must be consecutive.
    if (misses < maxMisses)
        return false;
    misses = 0;
    return true;
}

void SocketService::startWatchdog()
{
    if (!m_watchdog) {
        m_watchdog = new QTimer(this);
        connect(m_watchdog, &QTimer::timeout, this, [this] {
            spawn(watchdogTick(), QStringLiteral("[socket] watchdog error: "));
        });
    }
    m_watchdog->stop();
    m_watchdog->start(Timings::current().watchdogInterval);
}

// Repairs one thing per tick: the control link with its logins if that is down, otherwise a
// missing data channel. A failed connect is left to the next tick.
QCoro::Task<> SocketService::watchdogTick()
{
    if (m_userClosed)
        co_return;
    QPointer<SocketService> self(this);
    if (!m_connected) {
        logLine(QStringLiteral("[socket] reconnecting..."));
        // Joins an attempt already in progress, so a tick during a slow connect does not open a
        // second socket.
        const bool ok = co_await ensureConnected();
        if (!self || !ok)
            co_return;
        const bool relogged = co_await autoReLogin();
        if (!self)
            co_return;
        logLine(QStringLiteral("[socket] 重连后 ") + (relogged ? QStringLiteral("✅ ReLogin 成功") : QStringLiteral("❌ ReLogin 失败")));
        // Subscriptions need the user session and wait for its result. The operator session below
        // is confirmed whether or not the user login succeeded.
        if (relogged)
            spawn(restoreSubscriptions(), std::function<void(const QString &)>());
        spawn(adminReLogin(), QStringLiteral("[socket] adminReLogin error: "));
        co_return;
    }
    // The data channel is reopened just while a user is logged in.
    if (m_loggedIn && !m_dataOpen) {
        logLine(QStringLiteral("[socket-data] 数据通道断开, 尝试重连..."));
        spawn(ensureDataConnected(), std::function<void(const QString &)>());
    }
}
