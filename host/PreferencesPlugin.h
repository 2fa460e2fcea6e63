#pragma once

#include "core/storage/PlatformChannels.h"
#include "core/base/SharedResult.h"
#include "host/PreferencesFile.h"
#include "host/SecretStore.h"

#include <memory>

// Typed key-value preferences: one shared copy in memory, loaded once, the
// session keys in the secret store and everything else in the file.
// Methods: "getAll" → map of stored key to value; "setString", "setInt",
// "setDouble", "setBool", "setStringList" {key, value}; "remove" {key}.
class PreferencesPlugin {
public:
    // secrets null: the file keeps the session keys as well.
    PreferencesPlugin(QString filePath, std::shared_ptr<SecretStore> secrets);

    // The stored keys that hold a session.
    static const QStringList &secretKeys();

    static PlatformChannels::Handler handler(std::shared_ptr<PreferencesPlugin> plugin);
    static QCoro::Task<QVariant> handle(std::shared_ptr<PreferencesPlugin> self, QString method, QVariantMap args);

private:
    QCoro::Task<> ensureLoaded();
    QCoro::Task<> loadSecrets();
    QCoro::Task<> store(QString key, QVariant value);
    QCoro::Task<> erase(QString key);
    bool inSecretStore(const QString &key) const;
    void saveFile() const;

    PreferencesFile m_file;
    std::shared_ptr<SecretStore> m_secrets;
    QVariantMap m_values;
    std::optional<SharedDone> m_loaded;
};
