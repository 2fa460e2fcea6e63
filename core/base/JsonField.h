#pragma once

#include "core/base/AppError.h"
#include "core/base/OrderedJson.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <type_traits>

// Typed reads of one key of a server reply, a push or a stored record. Absent
// and null give the default; any other JSON type than the expected one throws,
// so that a push of the wrong shape fails as a whole before anything changes.
namespace jsonField {

[[noreturn]] inline void typeError(QLatin1StringView key, const char *expected)
{
    throw AppError(QStringLiteral("%1: expected %2").arg(key, QLatin1StringView(expected)));
}

inline bool isMissing(const QJsonValue &v) { return v.isUndefined() || v.isNull(); }

// A value used in its text form: a text as it stands, another value as its
// compact JSON (the number 6 gives "6"), absent or null the empty text.
inline QString textForm(const QJsonValue &v)
{
    if (isMissing(v))
        return {};
    return v.isString() ? v.toString() : QString::fromUtf8(json::write(v));
}

// Of two spellings of one key, the first that holds a value (the second when neither does).
inline QLatin1StringView presentKey(const QJsonObject &o, QLatin1StringView first, QLatin1StringView second)
{
    return isMissing(o.value(first)) ? second : first;
}

// The value when `matches` accepts it, nothing when absent or null, else a type error.
template <typename Matches, typename Convert>
auto readOptional(const QJsonObject &o, QLatin1StringView key, const char *expected, Matches matches, Convert convert)
    -> std::optional<decltype(convert(QJsonValue()))>
{
    const QJsonValue v = o.value(key);
    if (matches(v))
        return convert(v);
    if (isMissing(v))
        return std::nullopt;
    typeError(key, expected);
}

// A whole number: two different defaults agree only when the number is one.
// The refusing way to take a number as an integer: one out of range is none.
inline bool isInteger(const QJsonValue &v) { return v.isDouble() && (v.toInteger(0) != 0 || v.toInteger(1) == 0); }

// The saturating way: a number as an integer of type Int, its fraction
// dropped; beyond Int's range the nearest end of it, NaN 0. Every number from
// outside that is cut to an integer goes through here: a plain cast of a
// double out of range is undefined (1e300 came out as the lowest qint64).
template <typename Int>
Int saturatedInteger(double d)
{
    static_assert(std::is_integral_v<Int>);
    using limits = std::numeric_limits<Int>;
    if (std::isnan(d))
        return 0;
    // Both ends are powers of two and so exact as doubles: the lowest value itself, one past the highest.
    const double beyond = std::ldexp(1.0, limits::digits);
    if (d >= beyond)
        return limits::max();
    if (d <= double(limits::min()))
        return limits::min();
    return Int(std::trunc(d));
}

inline std::optional<double> readOptionalDouble(const QJsonObject &o, QLatin1StringView key)
{
    return readOptional(o, key, "number", std::mem_fn(&QJsonValue::isDouble), [](const QJsonValue &v) { return v.toDouble(); });
}

inline double readDouble(const QJsonObject &o, QLatin1StringView key) { return readOptionalDouble(o, key).value_or(0); }

inline std::optional<qint64> readOptionalInteger(const QJsonObject &o, QLatin1StringView key)
{
    return readOptional(o, key, "integer", isInteger, [](const QJsonValue &v) { return v.toInteger(); });
}

inline qint64 readInteger(const QJsonObject &o, QLatin1StringView key) { return readOptionalInteger(o, key).value_or(0); }

inline std::optional<QString> readOptionalText(const QJsonObject &o, QLatin1StringView key)
{
    return readOptional(o, key, "text", std::mem_fn(&QJsonValue::isString), [](const QJsonValue &v) { return v.toString(); });
}

inline QString readText(const QJsonObject &o, QLatin1StringView key) { return readOptionalText(o, key).value_or(QString()); }

inline std::optional<bool> readOptionalBool(const QJsonObject &o, QLatin1StringView key)
{
    return readOptional(o, key, "truth value", std::mem_fn(&QJsonValue::isBool), [](const QJsonValue &v) { return v.toBool(); });
}

inline std::optional<QJsonObject> readOptionalObject(const QJsonObject &o, QLatin1StringView key)
{
    return readOptional(o, key, "object", std::mem_fn(&QJsonValue::isObject), [](const QJsonValue &v) { return v.toObject(); });
}

inline QJsonArray readArray(const QJsonObject &o, QLatin1StringView key)
{
    return readOptional(o, key, "list", std::mem_fn(&QJsonValue::isArray), [](const QJsonValue &v) { return v.toArray(); })
        .value_or(QJsonArray());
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
