#pragma once

#include "core/link/ReLoginRecord.h"

#include <QJsonObject>
#include <QString>

// What a successful login reply tells about the user: the fields a re-login
// reply carries, and the token for later re-logins.
struct LoginResult : ReLoginRecord {
    QString token; // "reloadtoken"

    // Throws AppError when a key holds a value of the wrong JSON type.
    static LoginResult fromBody(const QJsonObject &body);
};
