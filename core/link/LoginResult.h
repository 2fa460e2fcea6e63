#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

// What a successful login reply tells about the user.
struct LoginResult {
    qint64 count = 0;   // the subscription quota
    QString token;      // "reloadtoken": the token for later re-logins
    std::optional<QString> phone;
    std::optional<qint64> personId;
    std::optional<QString> account;
    qint64 yaoqin = 0;

    // Throws AppError when a key holds a value of the wrong JSON type.
    static LoginResult fromBody(const QJsonObject &body);
};
