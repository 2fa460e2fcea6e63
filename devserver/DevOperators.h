#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <chrono>

class DevConnection;
class DevServer;
struct NetSocketMessage;

// One back-office operator known to the devserver.
struct DevOperator {
    qint64 aid = 0;
    QString account;
    QString password;
    QString qx; // module ids as the server sends them, blanks and empty pieces included
};

// The devserver's operators, the tokens it issued to them and the operator
// bound to each control connection. "AdminLogin" checks the captcha answer,
// account and password and binds; "AdminReLogin" binds the operator of a token
// issued within its lifetime. The seeded operators:
//   aid 1 "admin" / "admin123", qx "1,2,3,4,5,6"
//   aid 2 "editor" / "editor123", qx " 1, 3,,6"
//   aid 3 "visitor" / "visitor123", qx ""
class DevOperators {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds defaultTokenLifetime = std::chrono::hours(72);

    static DevOperators seeded();
    // One line per seeded operator, for the program's start-up text.
    QStringList describe() const;

    // Handlers of "AdminLogin" and "AdminReLogin".
    void install(DevServer &server);

    // Adds or replaces the operator of that aid.
    DevOperator &add(DevOperator op);
    DevOperator *byAid(qint64 aid);
    // Removes the operator with its tokens and bindings; false when none has that aid.
    bool remove(qint64 aid);
    // The aid a new operator gets: one above the highest.
    qint64 nextAid() const;
    const DevOperator *byAccount(const QString &account) const;
    const QList<DevOperator> &all() const { return m_operators; }

    // How long an issued token restores a session (a knob; three days at first).
    void setTokenLifetime(std::chrono::milliseconds lifetime) { m_lifetime = lifetime; }
    // A fresh token for the operator, good for the lifetime from now.
    QString issueToken(qint64 aid);
    // The operator of a token issued within its lifetime; null otherwise.
    const DevOperator *operatorOfToken(const QString &token);

    // The operator signed in on the connection; null when none (or since removed).
    const DevOperator *boundOperator(const DevConnection &connection);
    void bind(const DevConnection &connection, qint64 aid) { m_bound.insert(&connection, aid); }

private:
    void login(DevConnection &connection, const NetSocketMessage &request);
    void reLogin(DevConnection &connection, const NetSocketMessage &request);

    struct Issued {
        qint64 aid = 0;
        Clock::time_point at;
    };
    QList<DevOperator> m_operators;
    QHash<QString, Issued> m_tokens;
    QHash<const DevConnection *, qint64> m_bound;
    std::chrono::milliseconds m_lifetime = defaultTokenLifetime;
};
