#pragma once

#include "core/base/OrderedJson.h"

#include <QJsonObject>
#include <QString>
#include <optional>

struct LoginResult;
struct ReLoginRecord;

// The signed-in user as the client keeps it (stored under "user_info").
struct UserInfo {
    QString phone;
    QString token; // sent with "ReLogin"
    qint64 codeCount = 0;
    qint64 maxCodeCount = 0; // the subscription quota
    std::optional<qint64> personId;
    std::optional<QString> account; // the nickname
    qint64 yaoqin = 0;              // 1: the user takes part in invitations

    // Missing keys and null give the defaults; a value of another kind throws AppError.
    static UserInfo fromJson(const QJsonObject &object);
    // Keys in a fixed order; an absent personId or account is written as null.
    OrderedJson toJson() const;

    UserInfo withAccount(const QString &nickname) const;

    // The record after a login: the reply's phone, else the number typed.
    static UserInfo fromLogin(const LoginResult &result, const QString &typedPhone);
    // The record after a re-login, merged with the user held now. Without a
    // current user the token is the stored one.
    static UserInfo fromReLogin(const ReLoginRecord &record, const std::optional<UserInfo> &current,
                                const std::optional<QString> &storedToken);

    bool operator==(const UserInfo &) const = default;
};
