#include "core/UserSession.h"

#include "core/AppError.h"

QCoro::Task<> UserSession::login(QString phone, QString password, QString captcha)
{
    Q_UNUSED(phone);
    Q_UNUSED(password);
    Q_UNUSED(captcha);
    throw AppError(QStringLiteral("未连接"));
    co_return;
}
