#pragma once

#include "core/session/UserInfo.h"

#include <QCoroTask>
#include <QObject>
#include <optional>

class AppContext;
class SocketService;
class StorageService;
struct ReLoginRecord;

// The user session: the signed-in user or none. Restored from "user_info" at
// creation; follows successful automatic re-logins through the socket
// service's onReLoginRecord hook.
class UserSession : public QObject {
    Q_OBJECT
public:
    explicit UserSession(AppContext &context);

    const std::optional<UserInfo> &user() const { return m_user; }
    // A user is held and has a session token.
    bool isLoggedIn() const { return m_user && !m_user->token.isEmpty(); }

    // Fails with the text to show; the session is then left as it was.
    QCoro::Task<> login(QString phone, QString password, QString captcha);
    void onReLoginRecord(const ReLoginRecord &record);
    void updateNickname(const QString &nickname);
    // Ends the session on the server and forgets it here.
    void logout();

signals:
    void changed();

private:
    void restore();
    void applyLoginSuccess(const UserInfo &user);
    void replace(std::optional<UserInfo> user);

    SocketService &m_socket;
    StorageService &m_storage;
    std::optional<UserInfo> m_user;
};
