/*
 * Serves typed preferences from one map in memory that is filled on first use. Each call that
 * reads or changes values first awaits ensureLoaded(), which reads the file and then lays the
 * session keys from the secret store over it. A change goes into the map and then either to the
 * secret store or, for other keys, into the file, which is rewritten whole.
 */
#include "host/PreferencesPlugin.h"

#include "core/base/AppError.h"
#include "core/base/Log.h"
#include "core/storage/StorageService.h"
#include "host/PluginSupport.h"

#include <QJsonDocument>

PreferencesPlugin::PreferencesPlugin(QString filePath, std::shared_ptr<SecretStore> secrets)
    : m_file(std::move(filePath)), m_secrets(std::move(secrets))
{
}

const QStringList &PreferencesPlugin::secretKeys()
{
    static const QStringList keys = {
        StorageService::keyPrefix + QStringLiteral("token"),
        StorageService::keyPrefix + QStringLiteral("user_info"),
        StorageService::keyPrefix + QStringLiteral("admin_info"),
    };
    return keys;
}

// The handler and each coroutine it starts hold a share of the plug-in, so it stays alive while a
// call is suspended.
PlatformChannels::Handler PreferencesPlugin::handler(std::shared_ptr<PreferencesPlugin> plugin)
{
    return [plugin](QString method, QVariantMap args) { return handle(plugin, std::move(method), std::move(args)); };
}

bool PreferencesPlugin::inSecretStore(const QString &key) const
{
    return m_secrets && secretKeys().contains(key);
}

// The first caller loads; callers that arrive while the secrets are still being read wait for the
// same outcome and do not see a half-filled map.
QCoro::Task<> PreferencesPlugin::ensureLoaded()
{
    // Distinct names: GCC 12 mixes up same-named locals of a coroutine's scopes.
    if (m_loaded) {
        SharedDone pending = *m_loaded;
        co_await pending.wait();
        co_return;
    }
    // Set before the load begins: loadSecrets() can suspend, and a second call in that time must
    // find it and not load again.
    m_loaded.emplace();
    SharedDone loaded = *m_loaded;
    m_values = m_file.load();
    if (m_secrets)
        co_await loadSecrets();
    loaded.setValue(Done{});
}

// Each key is tried on its own, so a failed read is logged and the rest still load. The list is
// static, which keeps the reference to the key valid across the co_await.
QCoro::Task<> PreferencesPlugin::loadSecrets()
{
    for (const QString &key : secretKeys()) {
        // With a secret store, a copy left in the file (from a run without one) is not used.
        m_values.remove(key);
        try {
            const std::optional<QString> entry = co_await m_secrets->read(key);
            if (!entry)
                continue;
            // The store holds the same typed entry as the file. Text that is not a JSON object
            // parses to an empty one, which decodeEntry() refuses.
            if (std::optional<QVariant> value = PreferencesFile::decodeEntry(QJsonDocument::fromJson(entry->toUtf8()).object()))
                m_values.insert(key, *value);
            else
                logLine(QStringLiteral("[preferences] skipped unreadable entry ") + key);
        } catch (const std::exception &e) {
            logLine(QStringLiteral("[preferences] cannot read %1 from the secret store: %2").arg(key, errorText(e)));
        }
    }
}

// Writes the whole map, so it may run only after ensureLoaded(); earlier it would replace the file
// with an incomplete one. With a secret store the session keys are left out, which also drops old
// copies from the file.
void PreferencesPlugin::saveFile() const
{
    QVariantMap onDisk = m_values;
    if (m_secrets) {
        for (const QString &key : secretKeys())
            onDisk.remove(key);
    }
    m_file.save(onDisk);
}

QCoro::Task<> PreferencesPlugin::store(QString key, QVariant value)
{
    co_await ensureLoaded();
    // Encoded before the map changes, so a value of a kind that cannot be stored throws and leaves
    // memory as it was.
    const QByteArray entry = PreferencesFile::encodeEntry(value);
    m_values.insert(key, value);
    if (inSecretStore(key))
        co_await m_secrets->write(key, QString::fromUtf8(entry));
    else
        saveFile();
}

QCoro::Task<> PreferencesPlugin::erase(QString key)
{
    co_await ensureLoaded();
    m_values.remove(key);
    if (inSecretStore(key))
        co_await m_secrets->remove(key);
    else
        saveFile();
}

QCoro::Task<QVariant> PreferencesPlugin::handle(std::shared_ptr<PreferencesPlugin> self, QString method, QVariantMap args)
{
    static const QHash<QString, QMetaType::Type> setters = {
        {QStringLiteral("setString"), QMetaType::QString},
        {QStringLiteral("setInt"), QMetaType::LongLong},
        {QStringLiteral("setDouble"), QMetaType::Double},
        {QStringLiteral("setBool"), QMetaType::Bool},
        {QStringLiteral("setStringList"), QMetaType::QStringList},
    };
    const QString key = args.value(QStringLiteral("key")).toString();
    if (method == QLatin1String("getAll")) {
        co_await self->ensureLoaded();
        co_return self->m_values;
    }
    if (method == QLatin1String("remove")) {
        co_await self->erase(key);
        co_return true;
    }
    const auto setter = setters.constFind(method);
    if (setter == setters.constEnd())
        throw unknownMethod(channels::preferences, method);
    QVariant value = args.value(QStringLiteral("value"));
    // Converts the value in place to the setter's type: "12" given to "setInt" is stored as the
    // integer 12. A missing or unconvertible value is refused.
    if (key.isEmpty() || !value.convert(QMetaType(*setter)))
        throw AppError(QStringLiteral("%1: bad arguments").arg(method));
    co_await self->store(key, value);
    co_return true;
}
