#pragma once

#include "core/link/LoginResult.h"
#include "core/link/NetSocketMessage.h"
#include "core/link/PacketCodec.h"
#include "core/base/SharedResult.h"

#include <QCoroTask>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class AppContext;
class QTimer;
class QWebSocket;
class ChanDataStore;
class ChartMerger;
struct AppUpdateInfo;
struct ReLoginRecord;

// The one link of the process to its server: the control channel ("/ws") with
// its requests, heartbeat and watchdog, the data channel ("/data"), the session
// flags and the hooks through which the rest of the program hears of them.
class SocketService : public QObject {
    Q_OBJECT
public:
    explicit SocketService(AppContext &context);
    ~SocketService() override;

    // ---- flags and session state read by other parts of the program
    bool connected() const { return m_connected; }
    bool loggedIn() const { return m_loggedIn; }
    bool userClosed() const { return m_userClosed; }
    bool dataOpen() const { return m_dataOpen; }
    qint64 generation() const { return m_generation; }
    QString serverCodes() const { return m_serverCodes; }
    QString deferredCodes() const { return m_deferredCodes; }
    QHash<QString, QString> stockNames() const { return m_stockNames; }

    // ---- hooks: each holds at most one callback; installing replaces the previous one
    std::function<void()> onConnected;
    std::function<void()> onDisconnected;
    std::function<void()> onKicked;
    std::function<void(const QString &clientVersion, const QString &serverVersion)> onProtocolMismatch;
    std::function<void(const AppUpdateInfo &)> onUpdateAvailable;
    std::function<void(const ReLoginRecord &)> onReLoginRecord;
    std::function<void()> onAdminSessionLost;

    using PushListener = std::function<void(const NetSocketMessage &)>;
    // Every incoming envelope that is not a reply, after the channel's own handling.
    std::function<void()> addPushListener(PushListener listener);

    using AiListener = std::function<void(const QJsonObject &result)>;
    // Each AI analysis result pushed on the control channel, decoded.
    std::function<void()> addAiListener(AiListener listener);

    // ---- control channel and requests
    QCoro::Task<bool> ensureConnected();
    QCoro::Task<NetSocketMessage> sendRequest(NetSocketMessage envelope, int timeoutMs = defaultRequestTimeout());
    bool sendOnControl(const NetSocketMessage &envelope);
    void markDisconnected();
    void stopTimers();

    static int defaultRequestTimeout();

    // The control dispatch: reply matching, the pushes, then the push listeners.
    void dispatchControl(const NetSocketMessage &envelope);

    static inline const QString appVersion = QStringLiteral(LUMERON_VERSION);
    static inline const QString protocolVersion = QStringLiteral("25.6.23");
    // 1 when this application is newer than the given version, -1 when older, 0 when equal.
    static int compareAppVersion(const QString &version);
    // The price levels of an AI result as objects {price, type, label, detail};
    // throws AppError when an element is not an object.
    static QJsonArray normalizePriceLevels(const QJsonValue &value);

    // ---- chart data pushed on either channel
    ChanDataStore &chartStore() { return *m_chartStore; }
    ChartMerger &chartMerger() { return *m_chartMerger; }
    void clearChartData();

    // ---- what is left over (fault tests and the soak count it)
    qsizetype pendingRequestCount() const { return qsizetype(m_pending.size()); }
    qsizetype incompleteMessageCount() const { return m_controlCodec.pendingCount() + m_dataCodec.pendingCount(); }

    // ---- session requests
    // Logs in with phone number and password, leaving a signed-in session first.
    QCoro::Task<LoginResult> login(QString phone, QString password, QString imageCode);
    // Re-establishes the session with the stored token; concurrent callers share one attempt.
    QCoro::Task<bool> autoReLogin();
    QCoro::Task<bool> reLogin(QString token);
    // Confirms the stored operator session. Any failure (a refusal, a time-out,
    // a lost link) of the token still stored forgets it and calls onAdminSessionLost.
    QCoro::Task<> adminReLogin();
    // Subscribes the codes held back since the last re-login.
    QCoro::Task<> restoreSubscriptions();
    QCoro::Task<> subscribeCodes(QString codes);
    QCoro::Task<NetSocketMessage> subscribeStock(QString code);
    // Ends the subscription of one stock on the server.
    QCoro::Task<NetSocketMessage> deleteCode(QString code);
    // Tells the server which stock is shown; unforced, with what the client already holds.
    QCoro::Task<> focusCode(QString code, bool forced);
    // Only the last of several calls within the debounce time is sent.
    void focusCodeDebounced(const QString &code);
    QCoro::Task<> focusCodeForced(QString code);
    // Ends the session: "ClientExit", then both channels closed; heartbeat and watchdog stand down.
    void clientExit();
    // The "stockNames" map of a login reply, keys lower-cased.
    static QHash<QString, QString> parseStockNames(const QJsonObject &body);

    // ---- AI analysis
    // Starts the server's analysis of one stock; a refusal fails with its text.
    QCoro::Task<NetSocketMessage> requestAIAnalysis(QString code);

    // ---- data channel
    QCoro::Task<bool> ensureDataConnected();
    bool sendOnData(const NetSocketMessage &envelope);
    void closeDataChannel();
    // The data dispatch: reply matching, OpenSuccess, chart pushes, then the push listeners.
    void dispatchData(const NetSocketMessage &envelope);

    // Test seams: the next request id is this value + 1; the session as if logged in.
    void setRequestCounterForTest(qint64 value) { m_requestCounter = value; }
    void setLoggedInForTest(bool loggedIn) { m_loggedIn = loggedIn; }

private:
    struct PendingRequest {
        SharedResult<NetSocketMessage> result;
        QTimer *timer = nullptr;
    };

    using InFlight = std::shared_ptr<SharedResult<bool>>;
    // Runs one attempt, kept in the slot meanwhile so that later callers share its result.
    QCoro::Task<bool> shareAttempt(InFlight SocketService::*slot, QCoro::Task<bool> attempt);
    QCoro::Task<bool> connectControlChannel();
    // An opened socket with the binary messages it received before its channel
    // handlers were attached: the opener resumes through a queued call, and a
    // server may push in the same burst as the handshake.
    struct OpenedSocket {
        QWebSocket *socket = nullptr;
        std::shared_ptr<QList<QByteArray>> early;
        QMetaObject::Connection buffering;
    };
    QCoro::Task<OpenedSocket> connectWebSocket(QUrl url);
    // Ends the buffering and hands over what arrived before the handlers were attached.
    static QList<QByteArray> takeEarlyMessages(const OpenedSocket &opened);
    void attachControlChannel(QWebSocket *socket);
    // How a link ended: an error, or a close (with the close frame's code and reason when one came).
    struct LinkEnd {
        std::optional<QString> error;
        std::optional<int> closeCode;
        QString reason;
    };
    // Calls ended once per socket, for whichever report of its end comes first.
    // Connected with this service as context, so forgetChannel silences it.
    void watchLinkEnd(QWebSocket *socket, std::function<void(const LinkEnd &)> ended);
    void dropControlChannel(int closeCode = -1, const QString &reason = {});
    void forgetChannel(QPointer<QWebSocket> &channel, int closeCode, const QString &reason);
    void runOpenSteps();
    void onControlBinary(QWebSocket *socket, const QByteArray &bytes);
    void startHeartbeat();
    QCoro::Task<> heartbeatTick();
    // Starts a beat timer (made on first use) again; the count of missed beats starts over.
    void restartBeat(QTimer *&timer, int &misses, std::chrono::milliseconds interval, QCoro::Task<> (SocketService::*tick)(),
                     const QString &errorPrefix);
    // "Heart" with an empty body; both channels beat with it.
    static NetSocketMessage heartEnvelope();
    // Counts a beat without answer and logs it under the channel's tag; true,
    // with the count reset, when the channel is to be given up.
    static bool countMissedBeat(int &misses, const QString &tag);
    void startWatchdog();
    QCoro::Task<> watchdogTick();
    // Listeners in the order added; the remover is safe to call after the service is gone.
    template<typename Listener>
    std::function<void()> addListener(std::map<quint64, Listener> SocketService::*listeners, Listener listener);
    qint64 nextRequestId();
    // A pending entry that fails with the given text when no reply came in time.
    SharedResult<NetSocketMessage> addPending(qint64 id, int timeoutMs, const QString &timeoutText);
    void dropPending(qint64 id);
    bool matchReply(const NetSocketMessage &envelope);
    void notifyPushListeners(const NetSocketMessage &envelope, const QString &tag = QStringLiteral("[socket]"));

    // Chart pushes of both channels; false when the envelope is none. A push the
    // store cannot read is logged and dropped, so the channel goes on.
    bool routeChartPush(const NetSocketMessage &envelope, bool fromDataChannel);

    // Control-channel pushes
    void handleKick();
    void handleVersionPush(const NetSocketMessage &envelope);
    void protocolMismatch(const QString &serverVersion);
    void handleAiResult(const QJsonValue &body);
    QString checkpointSummaryFor(const QString &serverCode);

    // Data channel
    QCoro::Task<bool> connectDataChannel();
    void attachDataChannel(QWebSocket *socket);
    void onDataBinary(QWebSocket *socket, const QByteArray &bytes);
    void onDataStreamEnded();
    QCoro::Task<> dataAuth();
    void startDataHeartbeat();
    QCoro::Task<> dataHeartbeatTick();
    QString storedToken() const;
    // The token of the stored "admin_info"; empty when there is none or it cannot be read.
    QString storedOperatorToken() const;

    // The link of this connect attempt is still the one in use.
    bool isCurrentLink(qint64 generation) const;
    QCoro::Task<> reportDataConnect(QString failureText);
    void resetMerger();

    AppContext &m_context;

    QPointer<QWebSocket> m_control;
    bool m_connected = false;
    bool m_loggedIn = false;
    bool m_userClosed = false;
    qint64 m_generation = 0;
    std::shared_ptr<SharedResult<bool>> m_connectInFlight;
    PacketCodec m_controlCodec;

    QPointer<QWebSocket> m_data;
    bool m_dataOpen = false;
    PacketCodec m_dataCodec;
    QTimer *m_dataHeartbeat = nullptr;
    int m_dataMisses = 0;
    std::shared_ptr<SharedResult<bool>> m_dataConnectInFlight;
    // Changes at every data connect and close: work begun for an older channel changes nothing.
    quint64 m_dataEpoch = 0;

    std::unique_ptr<ChanDataStore> m_chartStore;
    std::unique_ptr<ChartMerger> m_chartMerger; // holds the store: declared after it

    std::map<qint64, PendingRequest> m_pending;
    qint64 m_requestCounter = 1;

    std::map<quint64, PushListener> m_pushListeners; // in the order added
    std::map<quint64, AiListener> m_aiListeners;
    quint64 m_nextListenerId = 0;

    QTimer *m_heartbeat = nullptr;
    QTimer *m_watchdog = nullptr;
    int m_controlMisses = 0;

    std::shared_ptr<SharedResult<bool>> m_reLoginInFlight;
    QString m_deferredCodes;
    QString m_serverCodes;
    QHash<QString, QString> m_stockNames;
    QTimer *m_focusDebounce = nullptr;
    QString m_focusPending;
};
