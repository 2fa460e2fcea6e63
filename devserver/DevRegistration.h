#pragma once

#include "core/link/NetSocketMessage.h"

#include <QHash>
#include <QObject>

class DevAccounts;
class DevConnection;
class DevServer;

// The server's side of registration: SMS codes ("SendPhoneCode"), "Reg" (a
// new account, or a new password for a known phone) with the invitation
// rule, and the version push that tells clients that rule.
class DevRegistration : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 codeLifetimeMs = 5 * 60 * 1000;

    explicit DevRegistration(QObject *parent = nullptr);

    // Handlers of "SendPhoneCode" and "Reg" over the server's accounts, and the version push.
    void install(DevServer &server);

    // Knobs.
    void setRequireInviteCode(bool on) { m_requireInviteCode = on; }
    bool requireInviteCode() const { return m_requireInviteCode; }
    // A second code for the same phone within this time is refused (60 s at first).
    void setCodeRepeatInterval(qint64 ms) { m_repeatMs = ms; }
    // The SMS gateway times out: "SendPhoneCode" is answered with DoAction "Timeout" and no
    // Success, and no code goes out (off at first).
    void setSmsTimeout(bool on) { m_smsTimeout = on; }
    // Push "GetVersion" with the invitation rule on each new control connection (off at first).
    void setVersionPush(bool on) { m_versionPush = on; }

    // The code last sent to the phone while it is still good; empty when none.
    QString codeFor(const QString &phone) const;

signals:
    void codeSent(const QString &phone, const QString &code);

private:
    struct SentCode {
        QString code;
        qint64 sentAt = 0;
    };

    void sendCode(DevConnection &connection, const NetSocketMessage &request);
    void reg(DevConnection &connection, const NetSocketMessage &request);
    void pushVersion(DevConnection &connection) const;

    DevAccounts *m_accounts = nullptr;
    QHash<QString, SentCode> m_codes; // by phone; a code is removed once used
    bool m_requireInviteCode = false;
    bool m_versionPush = false;
    bool m_smsTimeout = false;
    qint64 m_repeatMs = 60 * 1000;
};
