#pragma once

#include "core/LoginResult.h"
#include "core/NetSocketMessage.h"
#include "core/PacketCodec.h"
#include "core/SharedResult.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <map>
#include <memory>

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

    // ---- control channel and requests
    QCoro::Task<bool> ensureConnected();
    QCoro::Task<NetSocketMessage> sendRequest(NetSocketMessage envelope, int timeoutMs = defaultRequestTimeout());
    bool sendOnControl(const NetSocketMessage &envelope);
    void markDisconnected();
    void stopTimers();

    static int defaultRequestTimeout();

    // The control dispatch: reply matching, the pushes, then the push listeners.
    void dispatchControl(const NetSocketMessage &envelope);

    // ---- session requests
    // Logs in with phone number and password, leaving a signed-in session first.
    QCoro::Task<LoginResult> login(QString phone, QString password, QString imageCode);
    // Re-establishes the session with the stored token; concurrent callers share one attempt.
    QCoro::Task<bool> autoReLogin();
    QCoro::Task<bool> reLogin(QString token);
    // Confirms the stored operator session; a failure forgets it and calls onAdminSessionLost.
    QCoro::Task<> adminReLogin();
    // Subscribes the codes held back since the last re-login.
    QCoro::Task<> restoreSubscriptions();
    QCoro::Task<> subscribeCodes(QString codes);
    QCoro::Task<NetSocketMessage> subscribeStock(QString code);
    // Tells the server which stock is shown; unforced, with what the client already holds.
    QCoro::Task<> focusCode(QString code, bool forced);
    // Only the last of several calls within the debounce time is sent.
    void focusCodeDebounced(const QString &code);
    QCoro::Task<> focusCodeForced(QString code);
    // Ends the session: "ClientExit", then both channels closed; heartbeat and watchdog stand down.
    void clientExit();
    // The "stockNames" map of a login reply, keys lower-cased.
    static QHash<QString, QString> parseStockNames(const QJsonObject &body);

    // ---- chart data
    void clearChartData();

    // ---- data channel
    QCoro::Task<bool> ensureDataConnected();
    void closeDataChannel();

    // Test seam: the next request id is this value + 1.
    void setRequestCounterForTest(qint64 value) { m_requestCounter = value; }

private:
    struct PendingRequest {
        SharedResult<NetSocketMessage> result;
        QTimer *timer = nullptr;
    };

    QCoro::Task<bool> connectControlChannel();
    QCoro::Task<QWebSocket *> connectWebSocket(QUrl url);
    void attachControlChannel(QWebSocket *socket);
    void dropControlChannel(int closeCode = -1, const QString &reason = {});
    void runOpenSteps();
    void onControlBinary(QWebSocket *socket, const QByteArray &bytes);
    void startHeartbeat();
    QCoro::Task<> heartbeatTick();
    void startWatchdog();
    QCoro::Task<> watchdogTick();
    qint64 nextRequestId();
    bool matchReply(const NetSocketMessage &envelope);
    void notifyPushListeners(const NetSocketMessage &envelope);
    // The link of this connect attempt is still the one in use.
    bool isCurrentLink(qint64 generation) const;
    QCoro::Task<> reportDataConnect(QString failureText);
    QString checkpointSummaryFor(const QString &serverCode);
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

    std::map<qint64, PendingRequest> m_pending;
    qint64 m_requestCounter = 1;

    std::map<quint64, PushListener> m_pushListeners; // in the order added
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
