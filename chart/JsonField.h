#pragma once

#include "core/AppError.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <optional>

// Typed reads of one key of a pushed chart object. Absent and null give the
// default; any other JSON type than the expected one throws, so that a push of
// the wrong shape fails as a whole before the store changes anything.
namespace jsonField {

[[noreturn]] inline void typeError(QLatin1StringView key, const char *expected)
{
    throw AppError(QStringLiteral("%1: expected %2").arg(key, QLatin1StringView(expected)));
}

inline bool isMissing(const QJsonValue &v) { return v.isUndefined() || v.isNull(); }

inline double readDouble(const QJsonObject &o, QLatin1StringView key, double fallback = 0)
{
    const QJsonValue v = o.value(key);
    if (v.isDouble())
        return v.toDouble();
    if (isMissing(v))
        return fallback;
    typeError(key, "number");
}

inline std::optional<double> readOptionalDouble(const QJsonObject &o, QLatin1StringView key)
{
    const QJsonValue v = o.value(key);
    if (v.isDouble())
        return v.toDouble();
    if (isMissing(v))
        return std::nullopt;
    typeError(key, "number");
}

inline qint64 readInteger(const QJsonObject &o, QLatin1StringView key, qint64 fallback = 0)
{
    const QJsonValue v = o.value(key);
    if (v.isDouble()) {
        // Two different defaults agree only when the number is a whole one.
        const qint64 a = v.toInteger(0);
        if (a != 0 || v.toInteger(1) == 0)
            return a;
        typeError(key, "integer");
    }
    if (isMissing(v))
        return fallback;
    typeError(key, "integer");
}

inline QString readText(const QJsonObject &o, QLatin1StringView key)
{
    const QJsonValue v = o.value(key);
    if (v.isString())
        return v.toString();
    if (isMissing(v))
        return {};
    typeError(key, "text");
}

inline std::optional<QString> readOptionalText(const QJsonObject &o, QLatin1StringView key)
{
    const QJsonValue v = o.value(key);
    if (v.isString())
        return v.toString();
    if (isMissing(v))
        return std::nullopt;
    typeError(key, "text");
}

inline std::optional<bool> readOptionalBool(const QJsonObject &o, QLatin1StringView key)
{
    const QJsonValue v = o.value(key);
    if (v.isBool())
        return v.toBool();
    if (isMissing(v))
        return std::nullopt;
    typeError(key, "truth value");
}

inline std::optional<QJsonObject> readOptionalObject(const QJsonObject &o, QLatin1StringView key)
{
    const QJsonValue v = o.value(key);
    if (v.isObject())
        return v.toObject();
    if (isMissing(v))
        return std::nullopt;
    typeError(key, "object");
}

inline QJsonArray readArray(const QJsonObject &o, QLatin1StringView key)
{
    const QJsonValue v = o.value(key);
    if (v.isArray())
        return v.toArray();
    if (isMissing(v))
        return {};
    typeError(key, "list");
}

// Runs a nested read and puts the key in front of its error text.
template <typename F>
auto nested(QLatin1StringView key, F &&read)
{
    try {
        return read();
    } catch (const AppError &e) {
        const bool index = e.text().startsWith(QLatin1Char('['));
        throw AppError(key + (index ? QString() : QStringLiteral(".")) + e.text());
    }
}

// Parses every item of a list as T; an item that is not an object fails the list.
template <typename T>
QList<T> parseList(const QJsonArray &items)
{
    QList<T> out;
    out.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QJsonValue item = items.at(i);
        if (!item.isObject())
            throw AppError(QStringLiteral("[%1]: expected object").arg(i));
        try {
            out.append(T::fromJson(item.toObject()));
        } catch (const AppError &e) {
            throw AppError(QStringLiteral("[%1].%2").arg(i).arg(e.text()));
        }
    }
    return out;
}

} // namespace jsonField
