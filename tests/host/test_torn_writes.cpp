// A crash in the middle of a save: a child process saves the session token
// and the price alerts in a loop through the real storage path and is killed
// with SIGKILL at random moments. After each kill the program starts with
// either the old or the new content, never a cut or empty file, and the file
// that holds the token stays mode 0600.

#include "chart/alerts/PriceAlertStore.h"
#include "core/app/AppContext.h"
#include "core/base/Log.h"
#include "core/storage/PlatformChannels.h"
#include "core/storage/StorageService.h"
#include "host/PreferencesPlugin.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstdio>
#include <sys/stat.h>

namespace {

const char *writerVariable = "LUMERON_TORN_WRITER";
const QString tokenKey = QStringLiteral("token");

// The alerts of one generation: 1 to 7 of them, all naming it.
QList<PriceAlert> alertsOf(qint64 generation)
{
    QList<PriceAlert> alerts;
    for (int i = 0; i <= generation % 7; ++i) {
        PriceAlert a;
        a.id = QString::number(generation * 10 + i);
        a.code = QStringLiteral("sh600000");
        a.price = double(generation) + i / 100.0;
        a.createdAt = generation;
        alerts.append(a);
    }
    return alerts;
}

qint64 generationOf(const QString &token)
{
    return token.startsWith(QLatin1String("tok-")) ? token.mid(4).toLongLong() : 0;
}

// The state a program start finds in the folder: the token's generation and the alerts.
struct Started {
    qint64 tokenGeneration = 0;
    QList<PriceAlert> alerts;
};

Started startProgram(const QString &file)
{
    // No secret store: the file keeps the token too, as without a keyring.
    PlatformChannels::instance().registerChannel(
        channels::preferences, PreferencesPlugin::handler(std::make_shared<PreferencesPlugin>(file, nullptr)));
    Started out;
    {
        AppContext context;
        AppContext::setInstance(&context);
        StorageService &storage = context.get<StorageService>();
        QCoro::waitFor(storage.init());
        out.tokenGeneration = generationOf(storage.get<QString>(tokenKey).value_or(QString()));
        out.alerts = context.get<PriceAlertStore>().loadAlerts();
        AppContext::setInstance(nullptr);
    }
    PlatformChannels::instance().unregisterChannel(channels::preferences);
    return out;
}

// The child: saves generation after generation until it is killed.
int runWriter(const QString &file)
{
    PlatformChannels::instance().registerChannel(
        channels::preferences, PreferencesPlugin::handler(std::make_shared<PreferencesPlugin>(file, nullptr)));
    AppContext context;
    AppContext::setInstance(&context);
    StorageService &storage = context.get<StorageService>();
    QCoro::waitFor(storage.init());
    PriceAlertStore &alerts = context.get<PriceAlertStore>();
    qint64 generation = generationOf(storage.get<QString>(tokenKey).value_or(QString()));
    std::printf("writing\n");
    std::fflush(stdout);
    // A kill between the two saves of a generation: finish it first.
    if (generation > 0)
        QCoro::waitFor(alerts.saveAlerts(alertsOf(generation)));
    for (;;) {
        ++generation;
        QCoro::waitFor(storage.set(tokenKey, QVariant(QStringLiteral("tok-%1").arg(generation))));
        QCoro::waitFor(alerts.saveAlerts(alertsOf(generation)));
    }
}

} // namespace

class TestTornWrites : public QObject {
    Q_OBJECT

private slots:
    void copyOfAnUnfinishedSaveIsRemovedAtStart()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("preferences.json"));
        for (const char *name : {"preferences.json.Ab12Cd", "preferences.json.corrupt", "preferences.json.Ab12Cd7"}) {
            QFile f(dir.filePath(QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("{\"rudazar_token\":{\"type\":\"text\",\"value\":\"tok-1\"}}");
        }
        LogCapture log;
        startProgram(file);
        QCOMPARE(log.count(QStringLiteral("[preferences] removed the copy of an unfinished save: preferences.json.Ab12Cd")), 1);
        // Only the save's own pattern goes; other files beside it stay.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"preferences.json.Ab12Cd7", "preferences.json.corrupt"}));
    }

    void killedWritesLeaveTheOldOrTheNewContent()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("preferences.json"));
        QRandomGenerator random(26);
        qint64 lastGeneration = 0;
        int kills = 0;
        QElapsedTimer clock;
        clock.start();
        // 200 kills, or fewer when a slow build would take more than two minutes.
        while (kills < 200 && clock.elapsed() < 120000) {
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QString::fromLatin1(writerVariable), file);
            child.setProcessEnvironment(env);
            child.start(QCoreApplication::applicationFilePath(), {});
            QVERIFY(child.waitForStarted());
            QVERIFY(child.waitForReadyRead(10000));
            QVERIFY(child.readLine().startsWith("writing"));
            QThread::usleep(random.bounded(1000, 25000));
            ::kill(pid_t(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished(10000));
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);
            ++kills;

            LogCapture log;
            const Started started = startProgram(file);
            QVERIFY2(log.linesStartingWith(QStringLiteral("[preferences] cannot read")).isEmpty(), qPrintable(log.lines().join('\n')));
            QVERIFY(!QFile::exists(file + QStringLiteral(".corrupt")));
            if (started.tokenGeneration == 0) {
                QCOMPARE(lastGeneration, 0); // killed before its first save ended
                continue;
            }
            struct stat info;
            QCOMPARE(::stat(QFile::encodeName(file).constData(), &info), 0);
            QCOMPARE(int(info.st_mode & 0777), 0600);
            // No half-written copy of the token left beside it.
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).join(u','), QStringLiteral("preferences.json"));
            // The token is saved before the alerts of its generation.
            QVERIFY2(started.tokenGeneration >= lastGeneration, "a save never goes back");
            const qint64 alertsGeneration = started.alerts.isEmpty() ? 0 : started.alerts.first().createdAt;
            QVERIFY2(alertsGeneration == started.tokenGeneration || alertsGeneration == started.tokenGeneration - 1,
                     qPrintable(QStringLiteral("token %1, alerts %2").arg(started.tokenGeneration).arg(alertsGeneration)));
            if (alertsGeneration > 0)
                QCOMPARE(started.alerts, alertsOf(alertsGeneration));
            lastGeneration = started.tokenGeneration;
        }
        QVERIFY(kills >= 50);
        QVERIFY2(lastGeneration > 0, "the writer got through saves between the kills");
        qInfo("%d kills, %lld generations saved", kills, lastGeneration);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (const QString file = qEnvironmentVariable(writerVariable); !file.isEmpty())
        return runWriter(file);
    TestTornWrites test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_torn_writes.moc"
