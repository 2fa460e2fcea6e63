/*
 * Acts on decoded messages from the control channel and applies chart pushes for both channels. An
 * envelope is first offered to the waiting requests; what no request claims is handled by its
 * action as a session event, a version notice, chart data or an AI result. Session events and
 * version notices end there, while the rest go on to the push listeners as well. Chart data
 * reaches the store directly or through the merger's buffer. Malformed chart, version and AI
 * content is caught where it is handled, so one bad push does not stop the messages after it.
 */
#include "chart/data/ChanDataStore.h"
#include "chart/data/ChartMerger.h"
#include "core/app/AppContext.h"
#include "core/base/AppError.h"
#include "core/app/AppUpdateInfo.h"
#include "core/base/JsonField.h"
#include "core/link/AiPriceLevel.h"
#include "core/base/Log.h"
#include "core/link/ServerSettings.h"
#include "core/link/SocketService.h"
#include "core/base/Spawn.h"
#include "core/storage/StorageService.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QStringList>
#include <QWebSocket>
#include <algorithm>
#include <cmath>

namespace {

// Chart actions carry their details after the name, as in "AllChanBars-5", so they are matched by
// prefix. "UpdateBuyALL" has to match in full.
bool isChartPush(const QString &action)
{
    static const QStringList prefixes{QStringLiteral("AllChanBars"), QStringLiteral("LastChangedKLine"),
                                      QStringLiteral("FenXing"), QStringLiteral("ZhongShu"), QStringLiteral("LastWGHT")};
    if (action == QLatin1String("UpdateBuyALL"))
        return true;
    return std::any_of(prefixes.begin(), prefixes.end(), [&](const QString &p) { return action.startsWith(p); });
}

bool isPresent(const QJsonValue &value)
{
    return !jsonField::isMissing(value);
}

QString trueOrFalse(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// An optional text of the version push; another type fails the push.
std::optional<QString> optionalText(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (!isPresent(value))
        return std::nullopt;
    if (!value.isString())
        throw AppError(QStringLiteral("'%1' is not a text").arg(key));
    return value.toString();
}

// Both failures are thrown as AppError, so the caller needs one catch. A bare version text such as
// "25.6.23" also fails here, and handleVersionPush relies on that to reach its second reading of
// the text.
QJsonObject parseObject(const QString &text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        throw AppError(error.errorString());
    if (!doc.isObject())
        throw AppError(QStringLiteral("not an object"));
    return doc.object();
}

} // namespace

// ---------------------------------------------------------------- control dispatch

void SocketService::dispatchControl(const NetSocketMessage &envelope)
{
    // Replies go first: an answer to a waiting request is not also handled as a push, whatever its
    // action. A reply whose request has already timed out finds no entry and continues below like
    // a push.
    if (matchReply(envelope))
        return;
    // The three branches that return keep their envelopes from the push listeners.
    const QString &action = envelope.DoAction;
    if (action == QLatin1String("OpenSuccess")) {
        logLine(QStringLiteral("[socket] 收到 OpenSuccess, 触发自动 ReLogin"));
        spawn(autoReLogin(), QStringLiteral("[socket] _autoReLogin 异常: "));
        spawn(adminReLogin(), QStringLiteral("[socket] adminReLogin error: "));
        return;
    }
    if (action == QLatin1String("TwoLogin")) {
        handleKick();
        return;
    }
    if (action == QLatin1String("GetVersion")) {
        handleVersionPush(envelope);
        return;
    }
    // The result is ignored on purpose of flow: a chart push still falls through to the push
    // listeners below.
    routeChartPush(envelope, false);
    if (action == QLatin1String("AIAnalysisResult")) {
        logLine(QStringLiteral("[socket] AI分析结果推送: Code=") + envelope.Code.value_or(QStringLiteral("null")));
        handleAiResult(envelope.Body.value_or(QJsonValue()));
    }
    notifyPushListeners(envelope);
}

// Prefers the already typed chartPayload and falls back to the JSON body when there is none. The
// return value tells whether the action was a chart action, not whether it could be applied.
bool SocketService::routeChartPush(const NetSocketMessage &envelope, bool fromDataChannel)
{
    const QString &action = envelope.DoAction;
    if (!isChartPush(action))
        return false;
    const QJsonValue body = envelope.Body.value_or(QJsonValue());
    const QString tag = fromDataChannel ? QStringLiteral("[socket-data]") : QStringLiteral("[socket]");
    try {
        // Increments go to the merger's buffer instead of the store, so they must leave before the
        // direct store path below.
        if (action.startsWith(QLatin1String("LastChangedKLine"))) {
            if (envelope.chartPayload)
                m_chartMerger->bufferLastChangedKLine(action, envelope.chartPayload, envelope.Code);
            else
                m_chartMerger->bufferLastChangedKLine(action, body, envelope.Code);
            return true;
        }
        const QStringList parts = action.split(u'-');
        // A full bar list makes an older buffered increment of the same level stale.
        if (fromDataChannel && action.startsWith(QLatin1String("AllChanBars")) && parts.size() >= 2)
            m_chartMerger->dropBufferedBars(envelope.Code, parts.at(1));
        if (envelope.chartPayload)
            m_chartStore->applyChartPush(action, *envelope.chartPayload, envelope.Code);
        else
            m_chartStore->applyChartPush(action, body, envelope.Code);
    } catch (const std::exception &e) {
        // A failed push is logged and still counts as handled, so true is returned below.
        logLine(tag + QStringLiteral(" chart push error (") + action + QStringLiteral("): ") + errorText(e));
    }
    return true;
}

// ---------------------------------------------------------------- kick and version

void SocketService::handleKick()
{
    m_loggedIn = false;
    m_userClosed = true;
    markDisconnected();
    stopTimers();
    closeDataChannel();
    dropControlChannel(QWebSocketProtocol::CloseCodeNormal, QStringLiteral("TwoLogin kicked"));
    logLine(QStringLiteral("[socket] 收到 TwoLogin 推送: 异地登录被踢, WebSocket已关闭"));
    if (onKicked)
        onKicked();
}

// The text is either a JSON object with settings and version data or a bare protocol version. It
// is tried as JSON first, and the catch block sorts out the rest.
void SocketService::handleVersionPush(const NetSocketMessage &envelope)
{
    const QString text = replyErrorText(envelope).trimmed();
    logLine(QStringLiteral("[socket] 收到 GetVersion 推送: ") + text.left(120));

    std::optional<AppUpdateInfo> update;
    bool settingsTouched = false;
    try {
        const QJsonObject object = parseObject(text);
        ServerSettings &settings = ServerSettings::current();
        // Set before the first write, so a failure halfway still announces the settings that were
        // already changed.
        settingsTouched = true;

        // Comparing with a true value makes a missing entry or one of another type, such as the
        // text "true", count as false.
        settings.inviteCodeRequired = object.value(QLatin1String("requireInviteCode")) == QJsonValue(true);
        logLine(QStringLiteral("[socket] 邀请码必填: ") + trueOrFalse(settings.inviteCodeRequired));

        const QJsonValue cooldown = object.value(QLatin1String("subDeleteCooldownDays"));
        // A missing entry sets 5 again, so a value from an earlier push does not linger.
        if (!isPresent(cooldown))
            settings.subscriptionDeleteCooldownDays = 5;
        else if (cooldown.isDouble())
            settings.subscriptionDeleteCooldownDays = jsonField::saturatedInteger<int>(cooldown.toDouble());
        else
            throw AppError(QStringLiteral("'subDeleteCooldownDays' is not a number"));
        logLine(QStringLiteral("[socket] 订阅冷却期: %1 天").arg(settings.subscriptionDeleteCooldownDays));

        const std::optional<QString> minVersion = optionalText(object, QStringLiteral("minVersion"));
        const std::optional<QString> appVersionOffered = optionalText(object, QStringLiteral("appVersion"));
        // -1 means this application is the older one. With application 1.2.0 and a minimum of 1.3,
        // the second parts 2 and 3 decide, so the update is forced. A version the server leaves
        // out forces nothing.
        const bool forced = minVersion && compareAppVersion(*minVersion) == -1;
        const bool newer = appVersionOffered && compareAppVersion(*appVersionOffered) == -1;
        if (forced || newer) {
            logLine(QStringLiteral("[socket] APP 需要更新: 当前=") + appVersion + QStringLiteral(" 最新=") +
                    appVersionOffered.value_or(QStringLiteral("null")) + QStringLiteral(" 最低=") +
                    minVersion.value_or(QStringLiteral("null")) + QStringLiteral(" 强制=") + trueOrFalse(forced));
            if (onUpdateAvailable) {
                // The info is collected here but delivered after the try block. A field of the
                // wrong type throws, and then no update is offered at all.
                AppUpdateInfo info;
                info.appVersion = appVersionOffered;
                info.downloadUrl = optionalText(object, QStringLiteral("downloadUrl"));
                info.downloadUrlWindows = optionalText(object, QStringLiteral("downloadUrlWindows"));
                info.updateMessage = optionalText(object, QStringLiteral("updateMessage"));
                info.force = forced || object.value(QLatin1String("forceUpdate")) == QJsonValue(true);
                update = info;
            }
        }
    } catch (const std::exception &) {
        if (settingsTouched)
            emit ServerSettings::notifier().changed();
        // Text starting with a brace was meant as JSON and is just logged. Other text is read as
        // the server's protocol version: one equal to protocolVersion, or an empty one, changes
        // nothing, and a different one ends the connection state.
        if (text.startsWith(u'{'))
            logLine(QStringLiteral("[socket] GetVersion JSON 解析失败: ") + text);
        else if (!text.isEmpty() && text != protocolVersion)
            protocolMismatch(text);
        return;
    }
    // Slots run directly by this signal may replace or clear the update hook, so the hook is
    // tested again below.
    emit ServerSettings::notifier().changed();
    // Outside the parse: a failing hook is not a malformed push.
    if (update && onUpdateAvailable)
        onUpdateAvailable(*update);
}

// Stopping the watchdog as well keeps it from reconnecting over and over to a server that speaks
// another protocol version.
void SocketService::protocolMismatch(const QString &serverVersion)
{
    markDisconnected();
    stopTimers();
    logLine(QStringLiteral("[socket] 协议版本不匹配: 客户端=") + protocolVersion + QStringLiteral(" 服务端=") + serverVersion);
    if (onProtocolMismatch)
        onProtocolMismatch(protocolVersion, serverVersion);
}

// Compares part by part as numbers, so 1.10 is newer than 1.9. A shorter version is padded with
// zeros, making 1.2 equal to 1.2.0, and a part that is not a number counts as 0.
int SocketService::compareAppVersion(const QString &version)
{
    const auto numbers = [](const QString &text) {
        QList<qint64> out;
        for (const QString &part : text.split(u'.')) {
            bool ok = false;
            const qint64 n = part.toLongLong(&ok);
            out.append(ok ? n : 0);
        }
        return out;
    };
    const QList<qint64> mine = numbers(appVersion);
    const QList<qint64> theirs = numbers(version);
    for (qsizetype i = 0; i < std::max(mine.size(), theirs.size()); ++i) {
        const qint64 a = mine.value(i, 0);
        const qint64 b = theirs.value(i, 0);
        if (a != b)
            return a > b ? 1 : -1;
    }
    return 0;
}

// ---------------------------------------------------------------- AI results

QJsonArray SocketService::normalizePriceLevels(const QJsonValue &value)
{
    QJsonArray out;
    if (!value.isArray())
        return out;
    for (const QJsonValue &item : value.toArray()) {
        if (!item.isObject())
            throw AppError(QStringLiteral("price level is not an object"));
        const AiPriceLevel level = AiPriceLevel::fromJson(item.toObject());
        QJsonObject normalised;
        normalised.insert(QStringLiteral("price"), level.price);
        normalised.insert(QStringLiteral("type"), level.type);
        normalised.insert(QStringLiteral("label"), level.label);
        normalised.insert(QStringLiteral("detail"), level.detail);
        out.append(normalised);
    }
    return out;
}

// Decodes and normalises the result once, stores it if it is usable, then hands the same object to
// the AI listeners. A missing body ends quietly, and a malformed one is logged without reaching
// them.
void SocketService::handleAiResult(const QJsonValue &body)
{
    QJsonObject result;
    try {
        const QJsonValue decoded = decodeBody(body);
        if (!isPresent(decoded))
            return;
        if (!decoded.isObject())
            throw AppError(QStringLiteral("AI result is not an object"));
        result = decoded.toObject();
        if (isPresent(result.value(QLatin1String("priceLevels")))) {
            const QJsonArray levels = normalizePriceLevels(result.value(QLatin1String("priceLevels")));
            result.insert(QStringLiteral("priceLevels"), levels);
            logLine(QStringLiteral("[socket] AI priceLevels 归一化: %1 个").arg(levels.size()));
        }
        const QJsonValue code = result.value(QLatin1String("code"));
        // Results with an error or without a code are not stored, but the listeners still receive
        // them. The variant step lets a numeric code form the key too: 42 gives "ai_cache_42". The
        // listeners do not wait for the storage write to finish.
        if (!isPresent(result.value(QLatin1String("error"))) && isPresent(code)) {
            const QString key = QStringLiteral("ai_cache_") + code.toVariant().toString();
            spawn(m_context.get<StorageService>().set(key, QVariant(result)),
                  QStringLiteral("[socket] handleAIResultPush异常: "));
        }
    } catch (const std::exception &e) {
        logLine(QStringLiteral("[socket] handleAIResultPush异常: ") + errorText(e));
        return;
    }
    const auto listeners = m_aiListeners; // a listener may add or remove listeners
    for (const auto &[id, listener] : listeners) {
        // One failing listener does not keep the result from the others. A listener removed during
        // this round may still be called, because the round runs over the copy.
        try {
            listener(result);
        } catch (const std::exception &e) {
            logLine(QStringLiteral("[socket] AI回调异常: ") + errorText(e));
        }
    }
}

// ---------------------------------------------------------------- chart data for the session

void SocketService::clearChartData()
{
    m_chartStore->clearChartData();
}

void SocketService::resetMerger()
{
    m_chartMerger->resetMerger();
}

QString SocketService::checkpointSummaryFor(const QString &serverCode)
{
    return m_chartStore->checkpointSummary(serverCode);
}
