#include "core/session/UserSession.h"

#include "core/app/AppContext.h"
#include "core/base/AppError.h"
#include "core/link/ReLoginRecord.h"
#include "core/link/SocketService.h"
#include "core/base/Spawn.h"
#include "core/storage/StorageService.h"

#include <QPointer>

namespace {
const QString userInfoKey = QStringLiteral("user_info");
const QString tokenKey = QStringLiteral("token");

// The storage service logs its own failures.
template<typename T>
void startSave(QCoro::Task<T> task)
{
    spawn(std::move(task), std::function<void(const QString &)>());
}
} // namespace

UserSession::UserSession(AppContext &context)
    : m_socket(context.get<SocketService>()), m_storage(context.get<StorageService>())
{
    restore();
    QPointer<UserSession> self(this);
    m_socket.onReLoginRecord = [self](const ReLoginRecord &record) {
        if (self)
            self->onReLoginRecord(record);
    };
}

void UserSession::restore()
{
    const std::optional<QJsonObject> stored = m_storage.getJson(userInfoKey);
    if (!stored)
        return;
    try {
        m_user = UserInfo::fromJson(*stored);
    } catch (const std::exception &) {
        // A record of the wrong shape counts as no user.
    }
}

QCoro::Task<> UserSession::login(QString phone, QString password, QString captcha)
{
    QPointer<UserSession> self(this);
    const LoginResult result = co_await m_socket.login(phone, password, captcha);
    if (self)
        applyLoginSuccess(UserInfo::fromLogin(result, phone));
}

void UserSession::onReLoginRecord(const ReLoginRecord &record)
{
    const std::optional<QString> storedToken = m_user ? std::nullopt : m_storage.get<QString>(tokenKey);
    applyLoginSuccess(UserInfo::fromReLogin(record, m_user, storedToken));
}

void UserSession::updateNickname(const QString &nickname)
{
    if (!m_user)
        return;
    replace(m_user->withAccount(nickname));
    startSave(m_storage.set(userInfoKey, m_user->toJson()));
}

void UserSession::logout()
{
    m_socket.clientExit();
    m_socket.clearChartData();
    replace(std::nullopt);
    startSave(m_storage.remove(userInfoKey));
    startSave(m_storage.remove(tokenKey));
}

void UserSession::applyLoginSuccess(const UserInfo &user)
{
    replace(user);
    startSave(m_storage.set(userInfoKey, user.toJson()));
    startSave(m_storage.set(tokenKey, QVariant(user.token)));
}

void UserSession::replace(std::optional<UserInfo> user)
{
    m_user = std::move(user);
    emit changed();
}
