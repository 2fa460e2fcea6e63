#pragma once

#include "devserver/DevAccount.h"

#include <QList>

// The devserver's users. The seeded ones:
//   phone "13800000000", password "123456": three stocks, quota 10, may invite
//   phone "13900000000", password "123456": no stocks, quota 3
class DevAccounts {
public:
    static DevAccounts seeded();
    // One line per seeded login, for the program's start-up text.
    QStringList describe() const;

    // Adds or replaces the account of that phone; an empty token gets one made up.
    DevAccount &add(DevAccount account);
    DevAccount *byPhone(const QString &phone);
    DevAccount *byToken(const QString &token);
    // The account whose invitation code (person id padded to four digits) this is; only accounts that may invite.
    DevAccount *byInvitationCode(const QString &code);
    // False when no account has that phone.
    bool remove(const QString &phone);
    qint64 nextPersonId() const;
    const QList<DevAccount> &all() const { return m_accounts; }

private:
    QList<DevAccount> m_accounts;
};
