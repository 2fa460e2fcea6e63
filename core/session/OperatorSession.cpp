#include "core/session/OperatorSession.h"

#include "core/app/AppContext.h"
#include "core/base/AppError.h"
#include "core/base/Log.h"
#include "core/link/SocketService.h"
#include "core/base/Spawn.h"
#include "core/session/OperatorLogin.h"
#include "core/storage/StorageService.h"

#include <QJsonDocument>

namespace {
const QString adminInfoKey = QStringLiteral("admin_info");
}

// The socket service confirms the restored session; it exists from here on.
OperatorSession::OperatorSession(AppContext &context)
    : m_socket(context.get<SocketService>()), m_storage(context.get<StorageService>())
{
    restore();
    installOwnSessionLost();
}

void OperatorSession::installOwnSessionLost()
{
    m_sessionLostOwner = nullptr;
    QPointer<OperatorSession> self(this);
    // Without a shell nobody shows the expiry; the guard then keeps "/admin" closed.
    m_socket.onAdminSessionLost = [self] {
        if (self && self->m_operator)
            self->signOut();
    };
}

void OperatorSession::takeSessionLost(const QObject *owner, std::function<void()> handler)
{
    m_sessionLostOwner = owner;
    m_socket.onAdminSessionLost = std::move(handler);
}

void OperatorSession::releaseSessionLost(const QObject *owner)
{
    if (owner && owner == m_sessionLostOwner)
        installOwnSessionLost();
}

QCoro::Task<> OperatorSession::login(QString account, QString password, QString captcha)
{
    QPointer<OperatorSession> self(this);
    SocketService &socket = m_socket;
    if (!socket.connected()) {
        try {
            co_await socket.ensureConnected();
        } catch (const std::exception &) {
            // adminLogin then fails with "未连接".
        }
        if (!self)
            throw AppError(QStringLiteral("未连接"));
    }
    const QJsonObject reply = co_await adminLogin(socket, account, password, captcha);
    const OperatorInfo info = operatorFromLoginReply(account, reply);
    if (self)
        signIn(info);
}

void OperatorSession::restore()
{
    const QString stored = m_storage.get<QString>(adminInfoKey).value_or(QString());
    if (stored.isEmpty())
        return;
    try {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(stored.toUtf8(), &error);
        if (error.error != QJsonParseError::NoError)
            throw AppError(QStringLiteral("FormatException: ") + error.errorString());
        if (!doc.isObject())
            throw AppError(QStringLiteral("admin_info is not a JSON object"));
        const OperatorInfo info = OperatorInfo::fromJson(doc.object());
        if (info.token.isEmpty())
            return;
        m_operator = info;
        logLine(QStringLiteral("[admin] 从存储恢复管理员会话: ") + info.account);
    } catch (const std::exception &e) {
        logLine(QStringLiteral("[admin] 恢复管理员会话失败: ") + errorText(e));
        spawn(m_storage.remove(adminInfoKey), std::function<void(const QString &)>());
    }
}

void OperatorSession::signIn(const OperatorInfo &info)
{
    replace(info, false);
    spawn(m_storage.set(adminInfoKey, QVariant(info.toJson().toJsonText())), std::function<void(const QString &)>());
}

void OperatorSession::signOut()
{
    replace(std::nullopt, false);
    spawn(m_storage.remove(adminInfoKey), std::function<void(const QString &)>());
}

void OperatorSession::expire()
{
    replace(std::nullopt, true);
    spawn(m_storage.remove(adminInfoKey), std::function<void(const QString &)>());
}

void OperatorSession::replace(std::optional<OperatorInfo> info, bool expired)
{
    m_operator = std::move(info);
    m_credentialExpired = expired;
    emit changed();
}
