/*
 * Runs PriceAlertStore over a real preferences file in a temporary directory, through the storage
 * service and the preferences channel. Each test calls restart() to get a store, changes alerts
 * through it, and then looks at the alerts, the stored text or the result of checkAlerts(). Time
 * comes from m_now, which tests move by hand, so ids and notification intervals are exact. The
 * asynchronous calls are waited for before their effect is checked.
 */
#include "chart/alerts/PriceAlertStore.h"
#include "core/app/AppContext.h"
#include "core/base/Log.h"
#include "core/storage/PlatformChannels.h"
#include "core/storage/StorageService.h"
#include "core/base/Timings.h"
#include "core/quotes/WatchStock.h"
#include "host/PreferencesPlugin.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <limits>

// Lets QTest carry an optional price as a column of a data table.
Q_DECLARE_METATYPE(std::optional<double>)

namespace {
const QString maotai = QStringLiteral("sh600519");
const QString pingan = QStringLiteral("sz000001");
const QString up = QStringLiteral("up");
const QString down = QStringLiteral("down");
constexpr qint64 start = 1'700'000'000'000;

// Builds quotes with only code and price set; the other fields keep their defaults.
QList<WatchStock> watchlist(std::initializer_list<std::pair<QString, double>> prices)
{
    QList<WatchStock> out;
    for (const auto &[code, price] : prices)
        out.append(WatchStock{.code = code, .price = price});
    return out;
}
} // namespace

class TestPriceAlertStore : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared after m_dir, so it is destroyed before the directory that holds its file.
    std::unique_ptr<AppContext> m_context;
    qint64 m_now = start;

    QString filePath() const { return m_dir.filePath(QStringLiteral("preferences.json")); }

    // A new plug-in, storage service and alert store over the same file, as after a restart.
    PriceAlertStore &restart()
    {
        // The old context goes first, while the channel it was using is still registered. Any
        // reference to a store from an earlier call dangles from here on.
        m_context.reset();
        PlatformChannels::instance().registerChannel(
            channels::preferences, PreferencesPlugin::handler(std::make_shared<PreferencesPlugin>(filePath(), nullptr)));
        m_context = std::make_unique<AppContext>();
        AppContext::setInstance(m_context.get());
        // Storage has to finish loading before the alert store is asked for its alerts.
        QCoro::waitFor(m_context->get<StorageService>().init());
        PriceAlertStore &store = m_context->get<PriceAlertStore>();
        // The lambda reads m_now at the time of the call, so a later change to m_now moves the
        // store's clock without setting it again.
        store.setClock([this] { return m_now; });
        return store;
    }

    // Puts raw text under the alert key, going round the alert store, so that a test can plant
    // content the store itself would not write.
    void storeText(const QString &json)
    {
        QCoro::waitFor(m_context->get<StorageService>().set(PriceAlertStore::storageKey, QVariant(json)));
    }

    // Asks the channel directly and not the storage service, so the text is what the plug-in
    // holds. At this level the key carries the service's prefix.
    QString storedText()
    {
        const QVariantMap all = QCoro::waitFor(PlatformChannels::instance().invoke(channels::preferences, QStringLiteral("getAll"))).toMap();
        return all.value(StorageService::keyPrefix + PriceAlertStore::storageKey).toString();
    }

    static PriceAlert alert(const QString &id, const QString &code, const QString &type, double price, qint64 lastNotifiedAt = 0)
    {
        PriceAlert a;
        a.id = id;
        a.code = code;
        a.type = type;
        a.price = price;
        a.createdAt = start;
        a.lastNotifiedAt = lastNotifiedAt;
        return a;
    }

private slots:
    // QTest runs this before each test function and each data row, so they all start without
    // stored alerts and at the same time.
    void init()
    {
        QFile::remove(filePath());
        m_now = start;
    }

    void cleanup()
    {
        // The context is dropped before its channel is unregistered. Timings are shared by the
        // process, so they go back to defaults for the next test.
        m_context.reset();
        PlatformChannels::instance().unregisterChannel(channels::preferences);
        Timings::current() = Timings();
    }

    void setReplacesPerCodeAndType()
    {
        PriceAlertStore &store = restart();
        QSignalSpy changed(&store, &PriceAlertStore::changed);
        QCoro::waitFor(store.setAlert(maotai, up, 1800.5));
        QCoro::waitFor(store.setAlert(maotai, down, 1500));
        QCoro::waitFor(store.setAlert(pingan, up, 12));
        m_now += 5;
        // Replaces the first alert: the new one takes the last place, after the "down" alert, and
        // gets a fresh id and creation time from the clock, start + 5.
        QCoro::waitFor(store.setAlert(maotai, up, 1900));
        QCOMPARE(changed.count(), 4);

        const QList<PriceAlert> mine = store.alertsForCode(maotai);
        QCOMPARE(mine.size(), 2);
        QCOMPARE(mine[0].type, down);
        QCOMPARE(mine[1].type, up);
        QCOMPARE(mine[1].price, 1900.0);
        QCOMPARE(mine[1].id, QString::number(start + 5));
        QCOMPARE(mine[1].createdAt, start + 5);
        QCOMPARE(mine[1].lastNotifiedAt, qint64(0));
        QVERIFY(mine[1].enabled);
        QVERIFY(!mine[1].note);

        const PriceAlertStore::AlertPrices prices = store.alertPricesForCode(maotai);
        QCOMPARE(prices.up, std::optional<double>(1900));
        QCOMPARE(prices.down, std::optional<double>(1500));
        // An alert of one type leaves the price of the other type absent, not zero.
        QVERIFY(!store.alertPricesForCode(pingan).down);
        QVERIFY(store.alertsForCode(QStringLiteral("sh600000")).isEmpty());
    }

    // Absent, zero and negative prices all mean removal and succeed; NaN and infinity are refused
    // with an error.
    void setWithoutPriceRemoves_data()
    {
        QTest::addColumn<std::optional<double>>("price");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("absent") << std::optional<double>() << true;
        QTest::newRow("zero") << std::optional<double>(0) << true;
        QTest::newRow("negative") << std::optional<double>(-3) << true;
        QTest::newRow("NaN") << std::optional<double>(std::numeric_limits<double>::quiet_NaN()) << false;
        QTest::newRow("infinity") << std::optional<double>(std::numeric_limits<double>::infinity()) << false;
    }
    void setWithoutPriceRemoves()
    {
        QFETCH(std::optional<double>, price);
        QFETCH(bool, accepted);
        PriceAlertStore &store = restart();
        QCoro::waitFor(store.setAlert(maotai, up, 1800));
        QCoro::waitFor(store.setAlert(maotai, down, 1500));

        // outcomeOf() turns a failure into a value, so that one test body serves both accepted and
        // refused rows.
        const Outcome<void> outcome = outcomeOf(store.setAlert(maotai, up, price));
        QCOMPARE(outcome.ok(), accepted);
        // A refused price leaves the stored alert as it was.
        QCOMPARE(store.alertPricesForCode(maotai).up.has_value(), !accepted);
        // The alert of the other type on the same stock stays in either case.
        QCOMPARE(store.alertPricesForCode(maotai).down, std::optional<double>(1500));
    }

    void deleteByIds()
    {
        PriceAlertStore &store = restart();
        QCoro::waitFor(store.saveAlerts({alert("1", maotai, up, 10), alert("2", maotai, down, 8), alert("3", pingan, up, 5),
                                         alert("4", pingan, down, 4)}));
        QCoro::waitFor(store.deleteAlertById(QStringLiteral("2")));
        QCOMPARE(store.loadAlerts().size(), 3);
        // An id that no alert has is passed over, and the others in the list are still deleted.
        QCoro::waitFor(store.deleteAlertsByIds({QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("unknown")}));
        const QList<PriceAlert> left = store.loadAlerts();
        QCOMPARE(left.size(), 1);
        QCOMPARE(left[0].id, QStringLiteral("3"));
    }

    void storedTextKeepsKeyOrder()
    {
        PriceAlertStore &store = restart();
        QCoro::waitFor(store.setAlert(maotai, up, 1800.5));
        QCOMPARE(storedText(), QStringLiteral("[{\"id\":\"1700000000000\",\"code\":\"sh600519\",\"type\":\"up\",\"price\":1800.5,"
                                              "\"note\":null,\"enabled\":true,\"createdAt\":1700000000000,\"lastNotifiedAt\":0}]"));
    }

    void idsUniqueWithinOneMillisecond()
    {
        PriceAlertStore &store = restart();
        QCoro::waitFor(store.setAlert(maotai, up, 10));
        QCoro::waitFor(store.setAlert(maotai, down, 8));
        // The clock now reads start - 1000, yet the third id is start + 2: ids go on from those
        // already given and do not fall back with the clock.
        m_now -= 1000; // the clock was set back
        QCoro::waitFor(store.setAlert(pingan, up, 5));
        QStringList ids;
        for (const PriceAlert &a : store.loadAlerts())
            ids.append(a.id);
        QCOMPARE(ids, (QStringList{QString::number(start), QString::number(start + 1), QString::number(start + 2)}));
    }

    void unreadableElementSkipped_data()
    {
        QTest::addColumn<QString>("bad");
        QTest::newRow("not an object") << QStringLiteral("\"x\"");
        QTest::newRow("price as text") << QStringLiteral("{\"id\":\"9\",\"code\":\"sz000001\",\"price\":\"12\"}");
        QTest::newRow("fractional time") << QStringLiteral("{\"id\":\"9\",\"code\":\"sz000001\",\"createdAt\":1.5}");
        QTest::newRow("enabled as number") << QStringLiteral("{\"id\":\"9\",\"code\":\"sz000001\",\"enabled\":1}");
    }
    void unreadableElementSkipped()
    {
        QFETCH(QString, bad);
        PriceAlertStore &store = restart();
        // The bad element sits between two good ones, which shows that reading goes on after it.
        // The first good one has no type and so reads as "up".
        storeText(QStringLiteral("[{\"id\":\"1\",\"code\":\"sh600519\",\"price\":10},%1,"
                                 "{\"id\":\"2\",\"code\":\"sh600519\",\"type\":\"down\",\"price\":8,\"note\":\"n\",\"enabled\":false}]")
                      .arg(bad));
        // Starts after the text is stored, so the count covers only what loadAlerts() logs.
        LogCapture log;
        const QList<PriceAlert> alerts = store.loadAlerts();
        QCOMPARE(log.count(PriceAlertStore::skippedLogPrefix), 1);
        QCOMPARE(alerts.size(), 2);
        QCOMPARE(alerts[0].type, up);
        QCOMPARE(alerts[1].note, std::optional<QString>(QStringLiteral("n")));
        QVERIFY(!alerts[1].enabled);
    }

    void check_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<double>("quote"); // the watchlist price of the alert's stock; 10 is the alert price
        QTest::addColumn<qint64>("sinceLast"); // ms since the last notification; -1: never notified
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("lastNotified"); // "now", "kept" or "reset"
        QTest::addColumn<bool>("notified");

        const qint64 never = -1;
        const QString now = QStringLiteral("now"), kept = QStringLiteral("kept"), reset = QStringLiteral("reset");
        QTest::newRow("up passed") << up << true << 10.5 << never << 1 << now << true;
        QTest::newRow("up reached") << up << true << 10.0 << never << 1 << now << true;
        // 9.99 is below 10, so the condition has ended and the last notification time goes back to
        // 0.
        QTest::newRow("up below") << up << true << 9.99 << qint64(60000) << 0 << reset << false;
        QTest::newRow("down fell") << down << true << 9.5 << never << 1 << now << true;
        QTest::newRow("down reached") << down << true << 10.0 << never << 1 << now << true;
        QTest::newRow("down above") << down << true << 10.01 << qint64(60000) << 0 << reset << false;
        // Only "up" waits for a rise; another type triggers when the quote is at or below the
        // price, here 9 against 10.
        QTest::newRow("other type is a floor") << QStringLiteral("floor") << true << 9.0 << never << 1 << now << true;
        // 11 is past the price, but a disabled alert is neither counted nor notified, and its last
        // notification time is cleared.
        QTest::newRow("disabled") << up << false << 11.0 << qint64(60000) << 0 << reset << false;
        // A quote of 0 says nothing about the price, so the alert is not counted, but its
        // notification time is kept, unlike after a real fall below the price.
        QTest::newRow("no quote yet") << up << true << 0.0 << qint64(60000) << 0 << kept << false;
        // The interval has to be exceeded: at exactly 180000 ms the alert is counted but stays
        // silent, and one millisecond later it notifies again.
        QTest::newRow("inside the interval") << up << true << 11.0 << qint64(180000) << 1 << kept << false;
        QTest::newRow("after the interval") << up << true << 11.0 << qint64(180001) << 1 << now << true;
    }
    void check()
    {
        QFETCH(QString, type);
        QFETCH(bool, enabled);
        QFETCH(double, quote);
        QFETCH(qint64, sinceLast);
        QFETCH(int, count);
        QFETCH(QString, lastNotified);
        QFETCH(bool, notified);

        PriceAlertStore &store = restart();
        // A stored time of 0 stands for never notified.
        const qint64 before = sinceLast < 0 ? 0 : m_now - sinceLast;
        PriceAlert a = alert(QStringLiteral("1"), maotai, type, 10, before);
        a.enabled = enabled;
        // Its neighbour's stock is not in the watchlist: never counted, never touched.
        const PriceAlert away = alert(QStringLiteral("2"), pingan, up, 1, start - 5);
        QCoro::waitFor(store.saveAlerts({a, away}));
        const PriceAlertStore::AlertCheck result = store.checkAlerts(watchlist({{maotai, quote}}));
        QCOMPARE(result.triggeredCount, count);
        QCOMPARE(result.newlyNotified, notified);
        const QList<PriceAlert> after = store.loadAlerts();
        QCOMPARE(after.size(), 2);
        // "now" expects the time of this check, "kept" the time saved before it, and "reset" 0.
        const qint64 expected = lastNotified == QLatin1String("now") ? m_now : lastNotified == QLatin1String("kept") ? before : 0;
        QCOMPARE(after[0].lastNotifiedAt, expected);
        QCOMPARE(after[1], away);
    }

    void bellFollowsChecks()
    {
        // A short interval, so that the steps of 1000 and 1 ms below fall just on and just past
        // its limit.
        Timings::current().alertRenotify = std::chrono::milliseconds(1000);
        PriceAlertStore &store = restart();
        QCoro::waitFor(store.setAlert(maotai, up, 10));
        QCoro::waitFor(store.setAlert(pingan, down, 5));
        QSignalSpy changed(&store, &PriceAlertStore::changed);
        using Check = PriceAlertStore::AlertCheck;

        QCOMPARE(store.checkAlerts(watchlist({{maotai, 11}, {pingan, 4}})), (Check{2, true}));
        m_now += 1000;
        QCOMPARE(store.checkAlerts(watchlist({{maotai, 11}, {pingan, 4}})), (Check{2, false}));
        m_now += 1;
        QCOMPARE(store.checkAlerts(watchlist({{maotai, 12}, {pingan, 4}})), (Check{2, true}));

        changed.clear();
        // Only the second alert still holds. The first one's notification time is cleared, which
        // changes the stored alerts and so emits changed().
        QCOMPARE(store.checkAlerts(watchlist({{maotai, 9}, {pingan, 4}})), (Check{1, false}));
        QVERIFY(changed.count() >= 1);
        // A new break right after the price came back notifies at once.
        m_now += 1;
        // The first alert was reset, so it notifies although the interval since its last
        // notification has not passed. The second is still within its interval and only adds to
        // the count.
        QCOMPARE(store.checkAlerts(watchlist({{maotai, 10}, {pingan, 4}})), (Check{2, true}));

        // Both alerts were set at the same clock time, so their ids are start and start + 1.
        QCoro::waitFor(store.deleteAlertsByIds({QString::number(start), QString::number(start + 1)}));
        QCOMPARE(store.checkAlerts(watchlist({{maotai, 10}, {pingan, 4}})), (Check{0, false}));
    }

    void restartKeepsAlerts()
    {
        PriceAlertStore &first = restart();
        QCoro::waitFor(first.setAlert(maotai, up, 10));
        QCoro::waitFor(first.setAlert(pingan, down, 5));
        // Only the first alert's stock is quoted, so the saved list holds one notified and one
        // untouched alert. The new notification time has to reach the file as well.
        first.checkAlerts(watchlist({{maotai, 11}}));
        const QList<PriceAlert> before = first.loadAlerts();
        QCOMPARE(before[0].lastNotifiedAt, m_now);

        // The list was copied beforehand because restart() destroys the store that "first" refers
        // to.
        QCOMPARE(restart().loadAlerts(), before);
    }
};

QTEST_GUILESS_MAIN(TestPriceAlertStore)
#include "test_price_alert_store.moc"
