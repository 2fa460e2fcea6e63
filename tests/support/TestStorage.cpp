/*
 * Serves the preferences channel from one file and one secret store, which stay the same however
 * often start() builds a new plug-in over them.
 */
#include "tests/support/TestStorage.h"

#include "core/app/AppContext.h"
#include "core/storage/PlatformChannels.h"
#include "core/storage/StorageService.h"
#include "host/MemorySecretStore.h"
#include "host/PreferencesPlugin.h"

#include <QCoroTask>

TestStorage::TestStorage() : m_secrets(std::make_shared<MemorySecretStore>()) {}

TestStorage::~TestStorage()
{
    PlatformChannels::instance().unregisterChannel(channels::preferences);
}

QString TestStorage::filePath() const
{
    return m_dir.filePath(QStringLiteral("preferences.json"));
}

void TestStorage::start(AppContext &context)
{
    // The channel must be in place before init() loads through it; waitFor then holds the caller
    // until loading has ended.
    PlatformChannels::instance().registerChannel(
        channels::preferences, PreferencesPlugin::handler(std::make_shared<PreferencesPlugin>(filePath(), m_secrets)));
    QCoro::waitFor(context.get<StorageService>().init());
}

QVariantMap TestStorage::persisted() const
{
    // Asks a new plug-in directly, not through the channel, so the answer does not come from the
    // running one's memory.
    auto plugin = std::make_shared<PreferencesPlugin>(filePath(), m_secrets);
    return QCoro::waitFor(PreferencesPlugin::handle(plugin, QStringLiteral("getAll"), {})).toMap();
}
