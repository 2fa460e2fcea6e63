/*
 * Keeps the user accounts in one list held in memory and finds them by linear search. The lookups
 * give pointers into that list, through which callers edit an account in place. Adding or removing
 * an account can move the elements, so such a pointer must not be kept across either.
 */
#include "devserver/DevAccounts.h"

#include <algorithm>

DevAccounts DevAccounts::seeded()
{
    DevAccounts accounts;
    accounts.add({QStringLiteral("13800000000"), QStringLiteral("123456"), QString(), 10001, QStringLiteral("缠论学员"),
                  1, 10, {QStringLiteral("sh600519"), QStringLiteral("sz000001"), QStringLiteral("sh600000")}, 1,
                  QStringLiteral("2024-03-18")});
    accounts.add({QStringLiteral("13900000000"), QStringLiteral("123456"), QString(), 10002, QStringLiteral("新用户"),
                  0, 3, {}, 0, QStringLiteral("2025-06-02")});
    return accounts;
}

QStringList DevAccounts::describe() const
{
    // The first ones are the logins to try; the rest fill the back office's table.
    constexpr qsizetype shown = 2;
    // mid() copes with a shorter list. With five accounts the first two get a line each and a
    // third line covers the other three, from the phone at index 2 to the last.
    QStringList out;
    for (const DevAccount &a : m_accounts.mid(0, shown))
        out.append(QStringLiteral("user %1 / %2 (%3 stocks, quota %4)")
                       .arg(a.phone, a.password, QString::number(a.codes.size()), QString::number(a.quota)));
    if (m_accounts.size() > shown)
        out.append(QStringLiteral("user %1 … %2 / 123456 (%3 more, for the back office's table)")
                       .arg(m_accounts[shown].phone, m_accounts.last().phone, QString::number(m_accounts.size() - shown)));
    return out;
}

DevAccount &DevAccounts::add(DevAccount account)
{
    // Filled in before the search, so a replaced account has a token too. Replacing overwrites the
    // whole entry, subscribed codes included, but keeps its place in the list.
    if (account.token.isEmpty())
        account.token = QStringLiteral("dev-token-") + account.phone;
    for (DevAccount &existing : m_accounts)
        if (existing.phone == account.phone)
            return existing = std::move(account);
    m_accounts.append(std::move(account));
    return m_accounts.last();
}

DevAccount *DevAccounts::byPhone(const QString &phone)
{
    for (DevAccount &a : m_accounts)
        if (a.phone == phone)
            return &a;
    return nullptr;
}

DevAccount *DevAccounts::byToken(const QString &token)
{
    // An empty token means no login and must not match an account.
    if (token.isEmpty())
        return nullptr;
    for (DevAccount &a : m_accounts)
        if (a.token == token)
            return &a;
    return nullptr;
}

DevAccount *DevAccounts::byInvitationCode(const QString &code)
{
    if (code.isEmpty())
        return nullptr;
    // Padding only lengthens: id 42 is matched by "0042", id 10001 by "10001". The comparison is
    // on text, so "42" finds nothing.
    for (DevAccount &a : m_accounts)
        if (a.yaoqin == 1 && QString::number(a.personId).rightJustified(4, u'0') == code)
            return &a;
    return nullptr;
}

bool DevAccounts::remove(const QString &phone)
{
    return m_accounts.removeIf([&](const DevAccount &a) { return a.phone == phone; }) > 0;
}

qint64 DevAccounts::nextPersonId() const
{
    // Starting from 0 gives the first account of an empty list id 1; after the two seeded ones the
    // next id is 10003.
    qint64 highest = 0;
    for (const DevAccount &a : m_accounts)
        highest = std::max(highest, a.personId);
    return highest + 1;
}
