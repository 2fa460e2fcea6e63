#pragma once

#include "core/AppError.h"

#include <QJsonObject>
#include <QJsonValue>
#include <optional>

// Typed reads of one key of a server reply or a stored record. Absent and
// null give nothing; a value of another JSON type throws AppError.
namespace jsonRead {

inline std::optional<QString> optionalText(const QJsonObject &object, QLatin1StringView key)
{
    const QJsonValue v = object.value(key);
    if (v.isString())
        return v.toString();
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    throw AppError(QStringLiteral("%1: expected text").arg(key));
}

inline std::optional<qint64> optionalInteger(const QJsonObject &object, QLatin1StringView key)
{
    const QJsonValue v = object.value(key);
    // Whole numbers only: two different defaults agree only for one.
    if (v.isDouble() && (v.toInteger(0) != 0 || v.toInteger(1) == 0))
        return v.toInteger();
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    throw AppError(QStringLiteral("%1: expected integer").arg(key));
}

inline QString text(const QJsonObject &object, QLatin1StringView key) { return optionalText(object, key).value_or(QString()); }
inline qint64 integer(const QJsonObject &object, QLatin1StringView key) { return optionalInteger(object, key).value_or(0); }

} // namespace jsonRead
