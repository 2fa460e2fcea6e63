#pragma once

#include "core/base/OrderedJson.h"

#include <QJsonObject>
#include <QString>

// The signed-in back-office operator (stored under "admin_info").
struct OperatorInfo {
    QString account;
    QString qx; // module permissions as the server sends them
    qint64 aid = 0;
    QString token; // sent with "AdminReLogin"

    // Missing keys and null give the defaults; a value of another kind throws AppError.
    static OperatorInfo fromJson(const QJsonObject &object);
    OrderedJson toJson() const; // keys in a fixed order

    bool operator==(const OperatorInfo &) const = default;
};
