// The stored-record readers: one input is the preferences file as a program
// start finds it. The storage service loads it and every reader of a stored
// record (watchlist, alerts, view settings, user and operator sessions) reads
// its key. What was read must save and read back unchanged, and the file the
// saves leave must load again.
#include "chart/alerts/PriceAlertStore.h"
#include "chart/page/KLinePage.h"
#include "chart/page/KLineViewSettings.h"
#include "core/app/AppContext.h"
#include "core/session/OperatorSession.h"
#include "core/session/UserSession.h"
#include "core/storage/PlatformChannels.h"
#include "core/storage/StorageService.h"
#include "fuzz/FuzzSupport.h"
#include "host/PreferencesFile.h"
#include "host/PreferencesPlugin.h"
#include "screens/home/WatchlistNotifier.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

using fuzzSupport::require;

namespace {

QTemporaryDir *folder;

QString filePath() { return folder->filePath(QStringLiteral("preferences.json")); }

template <typename Record>
bool readsBack(const Record &record)
{
    const QJsonDocument doc = QJsonDocument::fromJson(record.toJson().toJson());
    return doc.isObject() && Record::fromJson(doc.object()) == record;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzSupport::startApplication();
    // Memory-backed where the machine has it: every input is written and saved.
    const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    folder = new QTemporaryDir(base + QStringLiteral("/lumeron-fuzz-XXXXXX"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    {
        QFile file(filePath());
        require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "the input file can be written");
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    // No secret store: the file keeps the session keys too, as without a keyring.
    PlatformChannels::instance().registerChannel(
        channels::preferences, PreferencesPlugin::handler(std::make_shared<PreferencesPlugin>(filePath(), nullptr)));
    {
        AppContext context;
        AppContext::setInstance(&context);
        StorageService &storage = context.get<StorageService>();
        QCoro::waitFor(storage.init());
        // An unreadable input was moved aside; from here on only the saves count.
        QFile::remove(filePath() + QStringLiteral(".corrupt"));

        // As the K-line page reads and saves its settings.
        if (const std::optional<QJsonObject> saved = storage.getJson(KLinePage::viewSettingsKey)) {
            const QByteArray once = KLineViewSettings::fromJson(*saved).toJson().toJson();
            const QByteArray twice = KLineViewSettings::fromJson(QJsonDocument::fromJson(once).object()).toJson().toJson();
            require(once == twice, "saved view settings read back unchanged");
        }
        if (const std::optional<UserInfo> &user = context.get<UserSession>().user())
            require(readsBack(*user), "a stored user reads back unchanged");
        if (const std::optional<OperatorInfo> &admin = context.get<OperatorSession>().operatorInfo())
            require(readsBack(*admin), "a stored operator reads back unchanged");

        PriceAlertStore &alertStore = context.get<PriceAlertStore>();
        const QList<PriceAlert> alerts = alertStore.loadAlerts();
        QCoro::waitFor(alertStore.saveAlerts(alerts));
        require(alertStore.loadAlerts() == alerts, "stored alerts save and read back unchanged");

        WatchlistNotifier &watchlist = context.get<WatchlistNotifier>();
        const QList<WatchStock> rows = watchlist.rows();
        watchlist.saveWatchlist();
        QCoreApplication::sendPostedEvents();
        watchlist.loadWatchlist();
        require(watchlist.rows() == rows, "a stored watchlist saves and reads back unchanged");
        AppContext::setInstance(nullptr);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    PlatformChannels::instance().unregisterChannel(channels::preferences);

    // What the saves wrote loads again, as it is, at the next start.
    const QVariantMap written = PreferencesFile(filePath()).load();
    require(!QFile::exists(filePath() + QStringLiteral(".corrupt")), "the saved file is readable");
    require(written.contains(StorageService::keyPrefix + PriceAlertStore::storageKey), "the alerts were saved");
    return 0;
}
