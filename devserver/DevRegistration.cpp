/*
 * Hands out SMS codes and turns a valid code into a new account or a new password. A code request
 * stores the code under its phone, and the later registration looks it up there and removes it on
 * success. The same object tells new control connections whether an invitation code is needed.
 * install() must run first, as it sets the account table that registration uses.
 */
#include "devserver/DevRegistration.h"

#include "core/base/OrderedJson.h"
#include "core/base/PhoneNumber.h"
#include "core/link/SocketService.h"
#include "devserver/DevAccounts.h"
#include "devserver/DevConnection.h"
#include "devserver/DevServer.h"

#include <QDateTime>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTimer>

namespace {

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

QString text(const QJsonObject &body, QLatin1StringView key)
{
    return body.value(key).toString();
}

} // namespace

DevRegistration::DevRegistration(QObject *parent) : QObject(parent) {}

void DevRegistration::install(DevServer &server)
{
    m_accounts = &server.sessions().accounts();
    server.setHandler(QStringLiteral("SendPhoneCode"),
                      [this](DevConnection &c, const NetSocketMessage &m) { sendCode(c, m); });
    server.setHandler(QStringLiteral("Reg"), [this](DevConnection &c, const NetSocketMessage &m) { reg(c, m); });
    // The knob is read when a connection opens, so turning it on does not reach connections
    // already open. The timer has the connection as its context and does not fire once that is
    // deleted.
    connect(&server, &DevServer::connectionOpened, this, [this](DevConnection *connection) {
        if (!m_versionPush || connection->path() != QLatin1String("/ws"))
            return;
        // After the client's open completes and its listeners are in place.
        QTimer::singleShot(0, connection, [this, connection] { pushVersion(*connection); });
    });
}

QString DevRegistration::codeFor(const QString &phone) const
{
    const auto it = m_codes.constFind(phone);
    // A code exactly five minutes old still counts. An expired one is not removed here, just not
    // given out.
    if (it == m_codes.constEnd() || nowMs() - it->sentAt > codeLifetimeMs)
        return {};
    return it->code;
}

void DevRegistration::sendCode(DevConnection &connection, const NetSocketMessage &request)
{
    const QString phone = request.Body.value_or(QJsonValue()).toString().trimmed();
    if (!isValidPhone(phone)) {
        connection.reply(request, false, QStringLiteral("手机号不合法"));
        return;
    }
    // Comes before the repeat check and stores nothing, so a timed-out request does not start the
    // waiting time, and an earlier code stays usable.
    if (m_smsTimeout) {
        NetSocketMessage timedOut;
        timedOut.DoAction = QStringLiteral("Timeout");
        timedOut.ClientRequestID = request.ClientRequestID;
        connection.push(timedOut);
        return;
    }
    const auto it = m_codes.constFind(phone);
    // A request exactly at the interval is let through, and an interval of 0 turns the limit off.
    if (it != m_codes.constEnd() && nowMs() - it->sentAt < m_repeatMs) {
        connection.reply(request, false, QStringLiteral("验证码发送过于频繁，请稍后再试"));
        return;
    }
    // Draws 0 to 999999 and pads to six digits, so 42 is sent as "000042".
    const QString code = QStringLiteral("%1").arg(QRandomGenerator::global()->bounded(1000000), 6, 10, QLatin1Char('0'));
    // Replaces any earlier code of the phone, so just the newest one works. It is stored before
    // the signal, so a listener can already read it with codeFor().
    m_codes.insert(phone, {code, nowMs()});
    connection.reply(request, true, QStringLiteral("发送成功"));
    emit codeSent(phone, code);
}

void DevRegistration::reg(DevConnection &connection, const NetSocketMessage &request)
{
    const QJsonObject body = decodeBody(request.Body.value_or(QJsonValue())).toObject();
    const QString phone = text(body, QLatin1StringView("UserPhone"));
    const QString password = text(body, QLatin1StringView("UserPass"));
    const QString code = text(body, QLatin1StringView("UserCode"));
    const QString invite = text(body, QLatin1StringView("InviteCode"));
    const auto refuse = [&](const QString &why) { connection.reply(request, false, why); };

    if (!isValidPhone(phone))
        return refuse(QStringLiteral("手机号不合法"));
    if (password.size() < 6)
        return refuse(QStringLiteral("密码至少6位"));
    const auto sent = m_codes.constFind(phone);
    // A wrong code is reported as wrong even when the stored one has expired; the expiry text
    // below is for the right code come too late.
    if (sent == m_codes.constEnd() || sent->code != code)
        return refuse(QStringLiteral("验证码错误"));
    if (nowMs() - sent->sentAt > codeLifetimeMs)
        return refuse(QStringLiteral("验证码已过期"));

    // A known phone is settled before the invitation rule, so a password reset needs no invitation
    // code and credits nobody. Removing the code keeps it from being used twice.
    if (DevAccount *known = m_accounts->byPhone(phone)) {
        known->password = password;
        m_codes.remove(phone);
        connection.reply(request, true, QStringLiteral("密码已重置"));
        return;
    }

    // A refusal for the invitation leaves the SMS code in place, so the user can correct the form
    // and send the same code again.
    DevAccount *inviter = m_accounts->byInvitationCode(invite);
    if (invite.isEmpty() && m_requireInviteCode)
        return refuse(QStringLiteral("请填写邀请码"));
    if (!invite.isEmpty() && !inviter)
        return refuse(QStringLiteral("邀请码无效"));
    // Counted after the last check, so a refused registration credits no one, and before add()
    // below changes the table this pointer goes into.
    if (inviter)
        ++inviter->inviteCount;

    DevAccount account;
    account.phone = phone;
    account.password = password;
    account.personId = m_accounts->nextPersonId();
    account.yaoqin = 1;
    m_accounts->add(std::move(account));
    m_codes.remove(phone);
    connection.reply(request, true, QStringLiteral("账号已创建"));
}

void DevRegistration::pushVersion(DevConnection &connection) const
{
    NetSocketMessage push;
    push.DoAction = QStringLiteral("GetVersion");
    // Both versions are the same constant, so a client of that version is not below the minimum.
    push.Body = OrderedJson()
                    .add(u"appVersion", SocketService::appVersion)
                    .add(u"minVersion", SocketService::appVersion)
                    .add(u"requireInviteCode", m_requireInviteCode)
                    .toJsonText();
    connection.push(push);
}
