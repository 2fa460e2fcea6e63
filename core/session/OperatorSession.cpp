#include "core/session/OperatorSession.h"

#include "core/app/AppContext.h"
#include "core/base/AppError.h"
#include "core/base/Log.h"
#include "core/link/SocketService.h"
#include "core/base/Spawn.h"
#include "core/storage/StorageService.h"

#include <QJsonDocument>

namespace {
const QString adminInfoKey = QStringLiteral("admin_info");
}

OperatorSession::OperatorSession(AppContext &context) : m_storage(context.get<StorageService>())
{
    // The socket service confirms the restored session; it exists from here on.
    context.get<SocketService>();
    restore();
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
