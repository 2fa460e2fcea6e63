#include "core/storage/StorageService.h"

#include "core/app/AppContext.h"
#include "core/base/AppError.h"
#include "core/base/JsonField.h"
#include "core/base/Log.h"
#include "core/storage/PlatformChannels.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <cmath>
#include <limits>

namespace {

const QString setErrorPrefix = QStringLiteral("StorageService.set error: ");
const QString removeErrorPrefix = QStringLiteral("StorageService.remove error: ");

QVariantMap writeArguments(const QString &storedKey, const QVariant &value = QVariant())
{
    QVariantMap args{{QStringLiteral("key"), storedKey}};
    if (value.isValid())
        args.insert(QStringLiteral("value"), value);
    return args;
}

// Any JSON text, scalars included (QJsonDocument reads only objects and arrays).
QJsonValue decodeJson(const QString &text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson("[" + text.toUtf8() + "]", &error);
    if (error.error != QJsonParseError::NoError)
        throw AppError(QStringLiteral("FormatException: ") + error.errorString());
    const QJsonArray wrapper = doc.array();
    if (wrapper.size() != 1)
        throw AppError(QStringLiteral("FormatException: unexpected character"));
    return wrapper.first();
}

QByteArray encodeJson(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QJsonObject:
        return QJsonDocument(value.toJsonObject()).toJson(QJsonDocument::Compact);
    case QMetaType::QJsonArray:
        return QJsonDocument(value.toJsonArray()).toJson(QJsonDocument::Compact);
    case QMetaType::QJsonDocument:
        return value.toJsonDocument().toJson(QJsonDocument::Compact);
    default:
        return json::write(QJsonValue::fromVariant(value));
    }
}

AppError notOfKind(const QString &kind)
{
    return AppError(QStringLiteral("stored value is not a ") + kind);
}

bool isInteger(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::ULong:
        return true;
    case QMetaType::ULongLong:
        return v.toULongLong() <= quint64(std::numeric_limits<qint64>::max());
    default:
        return false;
    }
}

// The stored value when it already is of the asked kind. Every list kind
// also takes the store's native list of texts.
template<typename T>
std::optional<T> nativeValue(const QVariant &v)
{
    if constexpr (std::is_same_v<T, QJsonArray> || std::is_same_v<T, QVariantList>) {
        if (v.typeId() != QMetaType::QStringList)
            return std::nullopt;
        if constexpr (std::is_same_v<T, QJsonArray>)
            return QJsonArray::fromStringList(v.toStringList());
        else
            return v.toList();
    } else if constexpr (std::is_same_v<T, QJsonObject> || std::is_same_v<T, QVariantMap>) {
        return std::nullopt;
    } else {
        if (v.metaType() != QMetaType::fromType<T>())
            return std::nullopt;
        return v.value<T>();
    }
}

// A decoded JSON value as the asked kind; throws when it is another.
template<typename T>
T fromJson(const QJsonValue &j);

template<>
qint64 fromJson<qint64>(const QJsonValue &j)
{
    if (!jsonField::isInteger(j))
        throw notOfKind(QStringLiteral("integer"));
    return j.toInteger();
}

template<>
double fromJson<double>(const QJsonValue &j)
{
    if (!j.isDouble())
        throw notOfKind(QStringLiteral("double"));
    return j.toDouble();
}

template<>
bool fromJson<bool>(const QJsonValue &j)
{
    if (!j.isBool())
        throw notOfKind(QStringLiteral("bool"));
    return j.toBool();
}

template<>
QJsonArray fromJson<QJsonArray>(const QJsonValue &j)
{
    if (!j.isArray())
        throw notOfKind(QStringLiteral("list"));
    return j.toArray();
}

template<>
QStringList fromJson<QStringList>(const QJsonValue &j)
{
    QStringList out;
    for (const QJsonValue &e : fromJson<QJsonArray>(j)) {
        if (!e.isString())
            throw notOfKind(QStringLiteral("list of texts"));
        out.append(e.toString());
    }
    return out;
}

template<>
QVariantList fromJson<QVariantList>(const QJsonValue &j)
{
    return fromJson<QJsonArray>(j).toVariantList();
}

template<>
QJsonObject fromJson<QJsonObject>(const QJsonValue &j)
{
    if (!j.isObject())
        throw notOfKind(QStringLiteral("map"));
    return j.toObject();
}

template<>
QVariantMap fromJson<QVariantMap>(const QJsonValue &j)
{
    return fromJson<QJsonObject>(j).toVariantMap();
}

} // namespace

StorageService &StorageService::instance()
{
    return AppContext::instance().get<StorageService>();
}

QCoro::Task<> StorageService::init()
{
    std::shared_ptr<State> state = m_state;
    if (state->initialised)
        co_return;
    if (state->loading) {
        // A second caller while the first is still loading: the same result.
        SharedDone pending = *state->loading;
        co_await pending.wait();
        co_return;
    }
    state->loading.emplace();
    SharedDone loading = *state->loading;
    try {
        const QVariant all = co_await PlatformChannels::instance().invoke(channels::preferences, QStringLiteral("getAll"));
        state->values = all.toMap();
        state->initialised = true;
        loading.setValue(Done{});
    } catch (...) {
        // A later init may try again.
        state->loading.reset();
        loading.setError(std::current_exception());
        throw;
    }
}

QVariantMap &StorageService::guard() const
{
    if (!m_state->initialised)
        throw AppError(notInitialisedMessage);
    return m_state->values;
}

template<typename T>
std::optional<T> StorageService::get(const QString &key) const
{
    const QString stored = storedKey(key);
    try {
        const QVariantMap &values = guard();
        const auto it = values.constFind(stored);
        if (it == values.constEnd())
            return std::nullopt;
        if (std::optional<T> native = nativeValue<T>(*it))
            return native;
        if constexpr (!std::is_same_v<T, QString>) {
            if (it->typeId() == QMetaType::QString)
                return fromJson<T>(decodeJson(it->toString()));
        }
        return std::nullopt;
    } catch (const std::exception &e) {
        logLine(QStringLiteral("StorageService.get error: ") + errorText(e));
        return std::nullopt;
    }
}

template std::optional<QString> StorageService::get<QString>(const QString &) const;
template std::optional<qint64> StorageService::get<qint64>(const QString &) const;
template std::optional<double> StorageService::get<double>(const QString &) const;
template std::optional<bool> StorageService::get<bool>(const QString &) const;
template std::optional<QStringList> StorageService::get<QStringList>(const QString &) const;
template std::optional<QVariantList> StorageService::get<QVariantList>(const QString &) const;
template std::optional<QVariantMap> StorageService::get<QVariantMap>(const QString &) const;
template std::optional<QJsonArray> StorageService::get<QJsonArray>(const QString &) const;
template std::optional<QJsonObject> StorageService::get<QJsonObject>(const QString &) const;

std::optional<QJsonObject> StorageService::getJson(const QString &key) const
{
    const QString stored = storedKey(key);
    try {
        const QVariantMap &values = guard();
        const auto it = values.constFind(stored);
        if (it == values.constEnd())
            return std::nullopt;
        if (it->typeId() != QMetaType::QString)
            throw notOfKind(QStringLiteral("text"));
        const QString text = it->toString();
        if (text.isEmpty())
            return std::nullopt;
        const QJsonValue decoded = decodeJson(text);
        if (!decoded.isObject())
            throw AppError(QStringLiteral("decoded value is not a JSON object"));
        return decoded.toObject();
    } catch (const std::exception &e) {
        logLine(QStringLiteral("StorageService.getJson error: ") + errorText(e));
        return std::nullopt;
    }
}

QCoro::Task<> StorageService::set(QString key, QVariant value)
{
    const QString stored = storedKey(key);
    QString method;
    QVariant typed;
    try {
        QVariantMap &values = guard();
        const int type = value.typeId();
        if (type == QMetaType::QString) {
            method = QStringLiteral("setString");
            typed = value.toString();
        } else if (isInteger(value)) {
            method = QStringLiteral("setInt");
            typed = value.toLongLong();
        } else if (type == QMetaType::Double || type == QMetaType::Float) {
            method = QStringLiteral("setDouble");
            typed = value.toDouble();
        } else if (type == QMetaType::Bool) {
            method = QStringLiteral("setBool");
            typed = value.toBool();
        } else if (type == QMetaType::QStringList) {
            method = QStringLiteral("setStringList");
            typed = value.toStringList();
        } else {
            method = QStringLiteral("setString");
            typed = QString::fromUtf8(encodeJson(value));
        }
        values.insert(stored, typed);
    } catch (const std::exception &e) {
        logLine(setErrorPrefix + errorText(e));
        co_return;
    }
    co_await write(method, writeArguments(stored, typed), setErrorPrefix);
}

QCoro::Task<> StorageService::set(QString key, const OrderedJson &value)
{
    return set(std::move(key), QVariant(value.toJsonText()));
}

QCoro::Task<> StorageService::set(QString key, const OrderedJsonArray &value)
{
    return set(std::move(key), QVariant(QString::fromUtf8(value.toJson())));
}

QCoro::Task<> StorageService::remove(QString key)
{
    const QString stored = storedKey(key);
    try {
        guard().remove(stored);
    } catch (const std::exception &e) {
        logLine(removeErrorPrefix + errorText(e));
        co_return;
    }
    co_await write(QStringLiteral("remove"), writeArguments(stored), removeErrorPrefix);
}

// Touches no service state, so the service may go away while it waits.
QCoro::Task<> StorageService::write(QString method, QVariantMap args, QString logPrefix)
{
    try {
        co_await PlatformChannels::instance().invoke(channels::preferences, method, args);
    } catch (const std::exception &e) {
        logLine(logPrefix + errorText(e));
    } catch (...) {
        logLine(logPrefix + QStringLiteral("unknown error"));
    }
}
