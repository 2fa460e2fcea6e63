// The session requests of the socket service: login, re-login, the operator's
// re-login, subscriptions, focus and client exit.

#include "core/link/SocketService.h"

#include "core/app/AppContext.h"
#include "core/base/AppError.h"
#include "core/base/Delay.h"
#include "core/base/Log.h"
#include "core/link/ReLoginRecord.h"
#include "core/base/Spawn.h"
#include "core/base/StockCode.h"
#include "core/storage/StorageService.h"
#include "core/base/Timings.h"

#include <QJsonDocument>
#include <QTimer>
#include <QWebSocket>

namespace {

const QString platformKey = QStringLiteral("Platform");
const QString platformValue = QStringLiteral("macos");
const QString clientTypeValue = QStringLiteral("app");

NetSocketMessage envelope(const QString &action, std::optional<QString> code, const QJsonValue &body)
{
    NetSocketMessage m;
    m.DoAction = action;
    m.Code = std::move(code);
    m.Body = body;
    return m;
}

qsizetype partCount(const QString &codes)
{
    return codes.split(u',').size();
}

QJsonObject bodyObject(const NetSocketMessage &reply)
{
    const QJsonValue body = decodeBody(reply.Body.value_or(QJsonValue()));
    return body.isObject() ? body.toObject() : QJsonObject();
}

QString jsonText(const QJsonValue &value)
{
    return value.isString() ? value.toString() : QString::fromUtf8(json::write(value));
}

} // namespace

bool SocketService::isCurrentLink(qint64 generation) const
{
    return m_generation == generation && m_connected && !m_userClosed;
}

// ---------------------------------------------------------------- login

QCoro::Task<LoginResult> SocketService::login(QString phone, QString password, QString imageCode)
{
    QPointer<SocketService> self(this);
    if (m_loggedIn) {
        logLine(QStringLiteral("[socket] login: 已登录, 断开重连以切换账号"));
        clientExit();
        co_await delay(Timings::current().loginAfterExit);
        if (!self)
            throw AppError(QStringLiteral("未连接"));
    }
    if (!m_connected) {
        co_await ensureConnected();
        if (!self)
            throw AppError(QStringLiteral("未连接"));
    }
    co_await delay(Timings::current().loginBeforeSend);
    if (!self)
        throw AppError(QStringLiteral("未连接"));

    NetSocketMessage request = envelope(QStringLiteral("Login"), QString(), QJsonValue());
    request.OrderedBody = OrderedJson()
                              .add(u"UserPhone", phone)
                              .add(u"UserPass", password)
                              .add(u"ImageCode", imageCode)
                              .add(u"ClientType", clientTypeValue)
                              .add(platformKey, platformValue);
    const NetSocketMessage reply = co_await sendRequest(request);
    if (!self)
        throw AppError(QStringLiteral("未连接"));
    if (reply.DoAction == QLatin1String("Timeout") || reply.Success == false)
        throw replyRefusal(reply, QStringLiteral("登录失败"));

    m_loggedIn = true;
    m_serverCodes = reply.Code.value_or(QString());
    logLine(QStringLiteral("[socket] Login 成功, loggedIn=true, serverCodes=")
            + (m_serverCodes.isEmpty() ? QStringLiteral("无") : QString::number(partCount(m_serverCodes)) + QStringLiteral("只")));

    QTimer::singleShot(Timings::current().dataConnectAfterLogin, this, [this] {
        if (m_loggedIn)
            spawn(reportDataConnect(QStringLiteral("❌ 连接失败")), std::function<void(const QString &)>());
    });

    const QJsonObject body = bodyObject(reply);
    m_stockNames = parseStockNames(body);
    co_return LoginResult::fromBody(body);
}

QCoro::Task<> SocketService::reportDataConnect(QString failureText)
{
    QPointer<SocketService> self(this);
    const bool ok = co_await ensureDataConnected();
    if (self)
        logLine(QStringLiteral("[socket] 数据通道 ") + (ok ? QStringLiteral("✅ 已连接") : failureText));
}

// ---------------------------------------------------------------- re-login

QCoro::Task<bool> SocketService::autoReLogin()
{
    if (m_loggedIn)
        co_return true;
    if (m_reLoginInFlight) {
        const std::shared_ptr<SharedResult<bool>> running = m_reLoginInFlight;
        co_return co_await running->wait();
    }
    const QString token = m_context.get<StorageService>().get<QString>(QStringLiteral("token")).value_or(QString());
    if (token.isEmpty()) {
        logLine(QStringLiteral("[socket] _autoReLogin: 无存储 token, 需要重新登录"));
        co_return false;
    }

    auto attempt = std::make_shared<SharedResult<bool>>();
    m_reLoginInFlight = attempt;
    QPointer<SocketService> self(this);
    logLine(QStringLiteral("[socket] _autoReLogin: 发送 ReLogin 恢复会话..."));
    std::optional<bool> result;
    QString failure;
    try {
        result = co_await reLogin(token);
    } catch (const std::exception &e) {
        failure = errorText(e);
    }
    if (!self) {
        attempt->setValue(false);
        co_return false;
    }
    // A drop, a reconnect or a client exit meanwhile made this attempt stale:
    // the flags now belong to the link in use.
    if (m_reLoginInFlight != attempt) {
        logLine(QStringLiteral("[socket] _autoReLogin: 连接已变更, 忽略过期的结果"));
        attempt->setValue(false);
        co_return false;
    }
    m_reLoginInFlight.reset();
    if (!result) {
        logLine(QStringLiteral("[socket] _autoReLogin 异常: ") + failure);
        m_loggedIn = false;
        attempt->setValue(false);
        co_return false;
    }
    m_loggedIn = *result;
    logLine(QStringLiteral("[socket] _autoReLogin: ") + (*result ? QStringLiteral("✅ 登录会话已恢复") : QStringLiteral("❌ ReLogin 失败")));
    attempt->setValue(*result);
    co_return *result;
}

QCoro::Task<bool> SocketService::reLogin(QString token)
{
    if (!m_connected)
        throw AppError(QStringLiteral("未连接"));
    const qint64 generation = m_generation;
    QPointer<SocketService> self(this);

    NetSocketMessage request = envelope(QStringLiteral("ReLogin"), QString(), QJsonValue());
    request.OrderedBody = OrderedJson().add(u"token", token).add(u"ClientType", clientTypeValue).add(platformKey, platformValue);
    const NetSocketMessage reply = co_await sendRequest(request);
    if (!self)
        co_return false;
    if (reply.Success == false) {
        logLine(QStringLiteral("[socket] ReLogin 被拒绝: ") + replyErrorText(reply));
        co_return false;
    }
    if (!isCurrentLink(generation))
        co_return false; // the caller logs it

    m_loggedIn = true;
    logLine(QStringLiteral("[socket] ReLogin 成功, loggedIn=true"));
    spawn(reportDataConnect(QStringLiteral("❌ 连接失败（K线推送回退到控制通道）")), QStringLiteral("[socket] 数据通道连接异常: "));

    const QJsonValue body = decodeBody(reply.Body.value_or(QJsonValue()));
    if (body.isObject()) {
        m_stockNames = parseStockNames(body.toObject());
        if (onReLoginRecord)
            onReLoginRecord(ReLoginRecord::fromBody(body.toObject()));
    }

    m_serverCodes = reply.Code.value_or(QString());
    m_deferredCodes = m_serverCodes;
    logLine(QStringLiteral("[socket] ReLogin 成功, 延迟订阅 (等待进入主页触发)")
            + (m_serverCodes.isEmpty() ? QString() : QStringLiteral(": %1 只股票").arg(partCount(m_serverCodes))));
    co_return true;
}

QCoro::Task<> SocketService::adminReLogin()
{
    const QString token = storedOperatorToken();
    if (token.isEmpty())
        co_return;

    logLine(QStringLiteral("[socket] _autoAdminReLogin: 恢复管理员会话..."));
    QPointer<SocketService> self(this);
    QString failure;
    try {
        if (!m_connected)
            throw AppError(QStringLiteral("未连接"));
        const QString body = OrderedJson().add(u"token", token).toJsonText();
        const NetSocketMessage reply = co_await sendRequest(envelope(QStringLiteral("AdminReLogin"), std::nullopt, body));
        if (reply.Success == false)
            throw replyRefusal(reply, QStringLiteral("重登失败"));
    } catch (const std::exception &e) {
        failure = errorText(e);
    }
    if (!self)
        co_return;
    if (failure.isEmpty()) {
        logLine(QStringLiteral("[socket] _autoAdminReLogin: ✅ 管理员会话已恢复"));
        co_return;
    }
    logLine(QStringLiteral("[socket] _autoAdminReLogin: ❌ 管理员重登失败: ") + failure);
    // Any failure ends the session, a time-out or a lost link too: the server
    // has not bound the operator, so every module request would be refused
    // until the operator signs in again. A sign-in made meanwhile holds a new
    // token that this failure is not about.
    const QString now = storedOperatorToken();
    if (!now.isEmpty() && now != token)
        co_return;
    spawn(m_context.get<StorageService>().remove(QStringLiteral("admin_info")), std::function<void(const QString &)>());
    if (onAdminSessionLost)
        onAdminSessionLost();
}

QString SocketService::storedOperatorToken() const
{
    const QString stored = m_context.get<StorageService>().get<QString>(QStringLiteral("admin_info")).value_or(QString());
    if (stored.isEmpty())
        return {};
    const QJsonDocument doc = QJsonDocument::fromJson(stored.toUtf8());
    const QJsonValue token = doc.object().value(QLatin1String("token"));
    return doc.isObject() && token.isString() ? token.toString() : QString();
}

// ---------------------------------------------------------------- subscriptions

QCoro::Task<NetSocketMessage> SocketService::subscribeStock(QString code)
{
    if (!m_connected)
        throw AppError(QStringLiteral("未连接"));
    const QString serverCode = toServerCode(code);
    logLine(QStringLiteral("[socket] subscribe: 原始=") + code + QStringLiteral(" → 服务端=") + serverCode);
    const NetSocketMessage reply = co_await sendRequest(envelope(QStringLiteral("InitCode"), serverCode, QStringLiteral("gp")));
    if (reply.Success == false)
        throw replyRefusal(reply, QStringLiteral("订阅失败"));
    co_return reply;
}

QCoro::Task<NetSocketMessage> SocketService::deleteCode(QString code)
{
    if (!m_connected)
        throw AppError(QStringLiteral("未连接"));
    NetSocketMessage request = envelope(QStringLiteral("DeleteCode"), toServerCode(code), QString());
    const NetSocketMessage reply = co_await sendRequest(std::move(request));
    if (reply.Success == false)
        throw replyRefusal(reply, QStringLiteral("取消订阅失败"));
    co_return reply;
}

QCoro::Task<> SocketService::restoreSubscriptions()
{
    const QString codes = std::exchange(m_deferredCodes, QString());
    if (codes.isEmpty())
        co_return;
    logLine(QStringLiteral("[socket] restoreSubscriptions: 恢复订阅 %1 只股票").arg(partCount(codes)));
    try {
        co_await subscribeCodes(codes);
    } catch (const std::exception &) {
    }
}

QCoro::Task<> SocketService::subscribeCodes(QString codes)
{
    QPointer<SocketService> self(this);
    const QStringList parts = codes.split(u',', Qt::SkipEmptyParts);
    for (const QString &code : parts) {
        try {
            co_await subscribeStock(code);
            logLine(QStringLiteral("[socket] subscribe ") + code + QStringLiteral(" OK"));
        } catch (const std::exception &e) {
            const QString error = errorText(e);
            if (error.contains(QStringLiteral("已经订阅过")) || error.contains(QStringLiteral("只能添加")))
                logLine(QStringLiteral("[socket] subscribe ") + code + QStringLiteral(" skipped(limit exceeded)"));
            else
                logLine(QStringLiteral("[socket] subscribe ") + code + QStringLiteral(" error: ") + error);
        }
        if (!self)
            co_return;
    }
}

// ---------------------------------------------------------------- focus

QCoro::Task<> SocketService::focusCode(QString code, bool forced)
{
    if (!m_connected) {
        logLine(QStringLiteral("[socket] focusCode: 未连接, 跳过"));
        co_return;
    }
    const QString serverCode = toServerCode(code);
    const QString body = forced ? QString() : checkpointSummaryFor(serverCode);
    logLine(QStringLiteral("[socket] focusCode: ") + serverCode + QStringLiteral(" checkpoint=")
            + (body.isEmpty() ? QStringLiteral("无") : QStringLiteral("有")) + (forced ? QStringLiteral(" (强制全量)") : QString()));
    try {
        co_await sendRequest(envelope(QStringLiteral("FocusCode"), serverCode, body));
    } catch (const std::exception &e) {
        logLine(QStringLiteral("[socket] focusCode error: ") + errorText(e));
    }
}

void SocketService::focusCodeDebounced(const QString &code)
{
    if (!m_focusDebounce) {
        m_focusDebounce = new QTimer(this);
        m_focusDebounce->setSingleShot(true);
        connect(m_focusDebounce, &QTimer::timeout, this, [this] {
            spawn(focusCode(m_focusPending, false), QStringLiteral("[socket] focusCode error: "));
        });
    }
    m_focusDebounce->stop();
    m_focusPending = code;
    m_focusDebounce->start(Timings::current().focusDebounce);
}

QCoro::Task<> SocketService::focusCodeForced(QString code)
{
    if (m_focusDebounce)
        m_focusDebounce->stop();
    co_await focusCode(code, true);
}

// ---------------------------------------------------------------- client exit

void SocketService::clientExit()
{
    m_userClosed = true;
    m_loggedIn = false;
    m_reLoginInFlight.reset();
    m_deferredCodes.clear();

    stopTimers();
    resetMerger();
    closeDataChannel();

    if (m_control) {
        sendOnControl(envelope(QStringLiteral("ClientExit"), QString(), QString()));
        dropControlChannel(1000, QStringLiteral("client close"));
    }
    m_connected = false;
}

// ---------------------------------------------------------------- stock names

QHash<QString, QString> SocketService::parseStockNames(const QJsonObject &body)
{
    QHash<QString, QString> names;
    const QJsonValue table = body.value(QLatin1String("stockNames"));
    if (!table.isObject())
        return names;
    const QJsonObject entries = table.toObject();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        const QString code = it.key().toLower();
        const QString name = jsonText(it.value());
        if (!code.isEmpty() && !name.isEmpty())
            names.insert(code, name);
    }
    logLine(QStringLiteral("[socket] stockNames: 解析到 %1 个股票名称").arg(names.size()));
    return names;
}
