#pragma once

#include "core/link/NetSocketMessage.h"
#include "devserver/ChartSeriesBook.h"
#include "devserver/DevAccounts.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>

class DevConnection;
class DevServer;

// The server's side of the session requests: login (with the captcha's
// answer) and re-login against the accounts, subscriptions, the focused stock with its
// chart pushes, client exit and the data channel's token check. Chart pushes
// go to the session's authenticated data channel, else to its control channel.
class DevSessions : public QObject {
    Q_OBJECT
public:
    // What one control connection has established.
    struct Session {
        QPointer<DevConnection> control;
        QString phone; // empty: not logged in
        QString focus; // the focused stock as the client sent it; empty: none
        QDateTime loginAt; // the last login or re-login on this connection
    };

    explicit DevSessions(QObject *parent = nullptr);

    DevAccounts &accounts() { return m_accounts; }
    ChartSeriesBook &charts() { return m_charts; }

    // Handlers of "Login", "ReLogin", "InitCode", "FocusCode",
    // "ClientExit" and "DataAuth".
    void install(DevServer &server);

    // Knobs.
    void setLoginTimeout(bool on) { m_loginTimeout = on; } // "Login" answered with DoAction "Timeout"
    // Live "LastChangedKLine" pushes for every focused stock; 0 (the default) stops them.
    void setIncrementInterval(int ms);

    const Session *session(const DevConnection *control) const;
    // The sessions of open control connections with a logged-in user, oldest first.
    QList<Session> loggedIn() const;
    // The open control connections of a user, oldest first.
    QList<DevConnection *> controlsOf(const QString &phone) const;
    // The phone of the user signed in on this control connection; empty: none.
    QString phoneOf(const DevConnection *control) const;

    // The account logged in on a control connection; null when none.
    DevAccount *accountOf(const DevConnection *control);
    // The channel that carries the chart pushes of a session.
    DevConnection *chartChannel(const Session &session) const;

private:
    void login(DevConnection &connection, const NetSocketMessage &request);
    void reLogin(DevConnection &connection, const NetSocketMessage &request);
    void subscribe(DevConnection &connection, const NetSocketMessage &request);
    void focus(DevConnection &connection, const NetSocketMessage &request);
    void clientExit(DevConnection &connection);
    void dataAuth(DevConnection &connection, const NetSocketMessage &request);
    void pushIncrements();

    Session &sessionFor(DevConnection &control);
    QJsonObject userBody(const DevAccount &account) const;

    DevAccounts m_accounts = DevAccounts::seeded();
    ChartSeriesBook m_charts;
    QHash<const DevConnection *, Session> m_sessions;       // by control connection
    QHash<const DevConnection *, QString> m_dataChannels;    // authenticated data connection → phone
    QList<QPointer<DevConnection>> m_dataOrder;              // authenticated data connections, oldest first
    QTimer m_ticker;
    bool m_loginTimeout = false;
};
