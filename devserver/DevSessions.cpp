#include "devserver/DevSessions.h"

#include "core/base/Log.h"
#include "devserver/DevCaptcha.h"
#include "devserver/DevConnection.h"
#include "devserver/DevServer.h"
#include "devserver/KnownStocks.h"

#include <QJsonObject>
#include <QSet>

namespace {

QJsonObject bodyObject(const NetSocketMessage &request)
{
    return decodeBody(request.Body.value_or(QJsonValue())).toObject();
}

void answer(DevConnection &connection, const NetSocketMessage &request, bool success, const QJsonValue &body,
            const std::optional<QString> &code = std::nullopt, const QString &doAction = QString())
{
    NetSocketMessage reply;
    reply.DoAction = doAction.isEmpty() ? request.DoAction : doAction;
    reply.Code = code;
    reply.Body = body;
    reply.ClientRequestID = request.ClientRequestID;
    reply.Success = success;
    connection.push(reply);
}

} // namespace

DevSessions::DevSessions(QObject *parent) : QObject(parent)
{
    connect(&m_ticker, &QTimer::timeout, this, [this] {
        try {
            pushIncrements();
        } catch (const std::exception &e) {
            logLine(QStringLiteral("[devserver] increments failed: ") + QString::fromUtf8(e.what()));
        }
    });
}

void DevSessions::install(DevServer &server)
{
    const auto bind = [this](void (DevSessions::*method)(DevConnection &, const NetSocketMessage &)) {
        return [this, method](DevConnection &c, const NetSocketMessage &m) { (this->*method)(c, m); };
    };
    server.setHandler(QStringLiteral("Login"), bind(&DevSessions::login));
    server.setHandler(QStringLiteral("ReLogin"), bind(&DevSessions::reLogin));
    server.setHandler(QStringLiteral("InitCode"), bind(&DevSessions::subscribe));
    server.setHandler(QStringLiteral("FocusCode"), bind(&DevSessions::focus));
    server.setHandler(QStringLiteral("DataAuth"), bind(&DevSessions::dataAuth));
    server.setHandler(QStringLiteral("ClientExit"), [this](DevConnection &c, const NetSocketMessage &) { clientExit(c); });
}

void DevSessions::setIncrementInterval(int ms)
{
    if (ms > 0)
        m_ticker.start(ms);
    else
        m_ticker.stop();
}

const DevSessions::Session *DevSessions::session(const DevConnection *control) const
{
    const auto it = m_sessions.constFind(control);
    return it == m_sessions.constEnd() ? nullptr : &*it;
}

QList<DevSessions::Session> DevSessions::loggedIn() const
{
    QList<Session> out;
    for (const Session &s : m_sessions)
        if (!s.phone.isEmpty() && s.control && s.control->isOpen())
            out.append(s);
    std::sort(out.begin(), out.end(), [](const Session &a, const Session &b) { return a.loginAt < b.loginAt; });
    return out;
}

QList<DevConnection *> DevSessions::controlsOf(const QString &phone) const
{
    QList<DevConnection *> out;
    for (const Session &s : m_sessions)
        if (s.control && s.control->isOpen() && !phone.isEmpty() && s.phone == phone)
            out.append(s.control);
    return out;
}

QString DevSessions::phoneOf(const DevConnection *control) const
{
    const Session *s = session(control);
    return s ? s->phone : QString();
}

DevAccount *DevSessions::accountOf(const DevConnection *control)
{
    const Session *s = session(control);
    return s ? m_accounts.byPhone(s->phone) : nullptr;
}

DevSessions::Session &DevSessions::sessionFor(DevConnection &control)
{
    Session &s = m_sessions[&control];
    s.control = &control;
    return s;
}

DevConnection *DevSessions::chartChannel(const Session &session) const
{
    if (!session.phone.isEmpty()) {
        // The newest open data channel of the same user.
        for (qsizetype i = m_dataOrder.size() - 1; i >= 0; --i) {
            DevConnection *data = m_dataOrder[i];
            if (data && data->isOpen() && m_dataChannels.value(data) == session.phone)
                return data;
        }
    }
    return session.control;
}

QJsonObject DevSessions::userBody(const DevAccount &account) const
{
    QJsonObject names;
    for (const QString &code : account.codes)
        names.insert(code, knownStocks::nameOf(code));
    return QJsonObject{{QStringLiteral("count"), account.quota},
                       {QStringLiteral("phone"), account.phone},
                       {QStringLiteral("personId"), account.personId},
                       {QStringLiteral("account"), account.account},
                       {QStringLiteral("yaoqin"), account.yaoqin},
                       {QStringLiteral("stockNames"), names}};
}

void DevSessions::login(DevConnection &connection, const NetSocketMessage &request)
{
    if (m_loginTimeout) {
        answer(connection, request, false, QStringLiteral("登录超时, 请重试"), std::nullopt, QStringLiteral("Timeout"));
        return;
    }
    const QJsonObject body = bodyObject(request);
    if (body.value(QStringLiteral("ImageCode")).toString() != devCaptchaAnswer) {
        answer(connection, request, false, QStringLiteral("图形验证码错误"));
        return;
    }
    const DevAccount *account = m_accounts.byPhone(body.value(QStringLiteral("UserPhone")).toString());
    if (!account) {
        answer(connection, request, false, QStringLiteral("用户不存在"));
        return;
    }
    if (account->password != body.value(QStringLiteral("UserPass")).toString()) {
        answer(connection, request, false, QStringLiteral("密码错误"));
        return;
    }
    Session &session = sessionFor(connection);
    session.phone = account->phone;
    session.loginAt = QDateTime::currentDateTime();
    QJsonObject reply = userBody(*account);
    reply.insert(QStringLiteral("reloadtoken"), account->token);
    answer(connection, request, true, reply, account->codes.join(QLatin1Char(',')));
}

void DevSessions::reLogin(DevConnection &connection, const NetSocketMessage &request)
{
    const DevAccount *account = m_accounts.byToken(bodyObject(request).value(QStringLiteral("token")).toString());
    if (!account) {
        answer(connection, request, false, QStringLiteral("登录已失效, 请重新登录"));
        return;
    }
    Session &session = sessionFor(connection);
    session.phone = account->phone;
    session.loginAt = QDateTime::currentDateTime();
    answer(connection, request, true, userBody(*account), account->codes.join(QLatin1Char(',')));
}

void DevSessions::subscribe(DevConnection &connection, const NetSocketMessage &request)
{
    const Session *s = session(&connection);
    DevAccount *account = s ? m_accounts.byPhone(s->phone) : nullptr;
    const QString code = request.Code.value_or(QString()).trimmed().toLower();
    if (!account) {
        answer(connection, request, false, QStringLiteral("请先登录"), code);
        return;
    }
    if (code.isEmpty()) {
        answer(connection, request, false, QStringLiteral("股票代码不能为空"), code);
        return;
    }
    if (account->codes.contains(code)) {
        answer(connection, request, false, QStringLiteral("该股票已经订阅过"), code);
        return;
    }
    if (account->codes.size() >= account->quota) {
        answer(connection, request, false, QStringLiteral("您最多只能添加%1只股票").arg(account->quota), code);
        return;
    }
    account->codes.append(code);
    answer(connection, request, true, QStringLiteral("订阅成功"), code);
}

void DevSessions::focus(DevConnection &connection, const NetSocketMessage &request)
{
    const QString code = request.Code.value_or(QString()).trimmed();
    Session &s = sessionFor(connection);
    s.focus = code;
    answer(connection, request, true, QStringLiteral("ok"), code);
    if (code.isEmpty())
        return;
    // The checkpoint could spare resending what the client holds; everything is sent, which it also accepts.
    DevConnection *channel = chartChannel(s);
    for (const NetSocketMessage &push : m_charts.fullPushes(code))
        channel->push(push);
}

void DevSessions::clientExit(DevConnection &connection) { m_sessions.remove(&connection); }

void DevSessions::dataAuth(DevConnection &connection, const NetSocketMessage &request)
{
    const DevAccount *account = m_accounts.byToken(bodyObject(request).value(QStringLiteral("token")).toString());
    if (!account) {
        answer(connection, request, false, QStringLiteral("token无效"));
        return;
    }
    m_dataChannels.insert(&connection, account->phone);
    m_dataOrder.removeAll(&connection);
    m_dataOrder.append(&connection);
    answer(connection, request, true, QStringLiteral("ok"));
}

void DevSessions::pushIncrements()
{
    // One step per focused stock, whoever watches it.
    QHash<QString, QList<NetSocketMessage>> stepOf;
    for (const Session &s : std::as_const(m_sessions)) {
        if (s.focus.isEmpty() || !s.control || !s.control->isOpen())
            continue;
        if (!stepOf.contains(s.focus))
            stepOf.insert(s.focus, m_charts.livePushes(s.focus));
        DevConnection *channel = chartChannel(s);
        for (const NetSocketMessage &push : stepOf.value(s.focus))
            channel->push(push);
    }
}
