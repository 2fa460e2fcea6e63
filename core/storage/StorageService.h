#pragma once

#include "core/base/OrderedJson.h"
#include "core/base/SharedResult.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

class AppContext;

// The data the client keeps across restarts, over the preferences plug-in.
// Keys are given without the prefix. Reads answer from the in-memory copy;
// writes change it at once and are persisted in the background. No
// operation throws: failures are logged and read as "no value".
class StorageService {
public:
    static inline const QString keyPrefix = QStringLiteral("rudazar_");
    static inline const QString notInitialisedMessage =
        QStringLiteral("StorageService 未初始化, 请先调用 StorageService.init()");

    StorageService() = default;
    explicit StorageService(AppContext &) {}

    // The process's one service (the one in AppContext::instance()).
    static StorageService &instance();

    // Loads the stored preferences once; later calls (also concurrent ones)
    // end with the same copy.
    QCoro::Task<> init();
    bool isInitialised() const { return m_state->initialised; }

    // T: QString, qint64, double, bool, QStringList, QVariantList,
    // QVariantMap, QJsonArray, QJsonObject. A text is JSON-decoded when
    // another kind is asked for.
    template<typename T>
    std::optional<T> get(const QString &key) const;
    // Only a stored JSON object; an empty text reads as nothing, silently.
    std::optional<QJsonObject> getJson(const QString &key) const;

    // Text, integers, doubles, booleans and QStringList keep their kind;
    // anything else is stored as its JSON text.
    QCoro::Task<> set(QString key, QVariant value);
    // Records whose key order matters are stored as their ordered JSON text.
    QCoro::Task<> set(QString key, const OrderedJson &value);
    QCoro::Task<> set(QString key, const OrderedJsonArray &value);
    QCoro::Task<> remove(QString key);

private:
    struct State {
        bool initialised = false;
        QVariantMap values; // stored key → value, as the plug-in holds it
        std::optional<SharedDone> loading;
    };

    static QString storedKey(const QString &key) { return keyPrefix + key; }
    // Throws when init has not finished.
    QVariantMap &guard() const;
    static QCoro::Task<> write(QString method, QVariantMap args, QString logPrefix);

    std::shared_ptr<State> m_state = std::make_shared<State>();
};

extern template std::optional<QString> StorageService::get<QString>(const QString &) const;
extern template std::optional<qint64> StorageService::get<qint64>(const QString &) const;
extern template std::optional<double> StorageService::get<double>(const QString &) const;
extern template std::optional<bool> StorageService::get<bool>(const QString &) const;
extern template std::optional<QStringList> StorageService::get<QStringList>(const QString &) const;
extern template std::optional<QVariantList> StorageService::get<QVariantList>(const QString &) const;
extern template std::optional<QVariantMap> StorageService::get<QVariantMap>(const QString &) const;
extern template std::optional<QJsonArray> StorageService::get<QJsonArray>(const QString &) const;
extern template std::optional<QJsonObject> StorageService::get<QJsonObject>(const QString &) const;
