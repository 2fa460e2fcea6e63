#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

// What a successful automatic re-login reply tells about the user (it carries no token).
struct ReLoginRecord {
    qint64 count = 0; // the subscription quota
    std::optional<QString> phone;
    std::optional<qint64> personId;
    std::optional<QString> account;
    qint64 yaoqin = 0;

    // Throws AppError when a key holds a value of the wrong JSON type.
    static ReLoginRecord fromBody(const QJsonObject &body);
};
