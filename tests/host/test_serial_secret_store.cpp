#include "core/base/Delay.h"
#include "core/base/Timings.h"
#include "host/SerialSecretStore.h"
#include "tests/support/TestSupport.h"

#include <QHash>
#include <QTest>

using namespace std::chrono_literals;

namespace {
// A secret store whose jobs take their time, as a slow keychain daemon's do,
// and say in what order they landed.
class SlowSecretStore : public SecretStore {
public:
    QHash<QString, std::chrono::milliseconds> slowness; // per value written; others land at once
    QHash<QString, QString> values;
    QStringList landed;

    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        co_await delay(5ms);
        landed << QStringLiteral("read ") + key;
        co_return values.contains(key) ? std::optional<QString>(values.value(key)) : std::nullopt;
    }
    QCoro::Task<> write(QString key, QString value) override
    {
        co_await delay(slowness.value(value, 5ms));
        values.insert(key, value);
        landed << QStringLiteral("write ") + key + u'=' + value;
    }
    QCoro::Task<> remove(QString key) override
    {
        co_await delay(5ms);
        values.remove(key);
        landed << QStringLiteral("remove ") + key;
    }
};
} // namespace

class TestSerialSecretStore : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        Timings::current() = Timings();
        Timings::current().secretStoreJobTimeout = 50ms;
    }
    void cleanup() { Timings::current() = Timings(); }

    // Each row: jobs issued at once ("write:VALUE", "remove"), the first one slow
    // past its watchdog; what must stay in the store, and the order they land in.
    void lateJobsLandInOrder_data()
    {
        QTest::addColumn<QStringList>("jobs");
        QTest::addColumn<QString>("stays"); // empty: no entry
        QTest::addColumn<QStringList>("landed");
        QTest::newRow("logout during a login's write")
            << QStringList{QStringLiteral("write:t1"), QStringLiteral("remove")} << QString()
            << QStringList{QStringLiteral("write token=t1"), QStringLiteral("remove token")};
        QTest::newRow("new login during a slow write")
            << QStringList{QStringLiteral("write:t1"), QStringLiteral("write:t2")} << QStringLiteral("t2")
            << QStringList{QStringLiteral("write token=t1"), QStringLiteral("write token=t2")};
        QTest::newRow("logout then a new login")
            << QStringList{QStringLiteral("write:t1"), QStringLiteral("remove"), QStringLiteral("write:t3")}
            << QStringLiteral("t3")
            << QStringList{QStringLiteral("write token=t1"), QStringLiteral("remove token"), QStringLiteral("write token=t3")};
    }
    void lateJobsLandInOrder()
    {
        QFETCH(QStringList, jobs);
        QFETCH(QString, stays);
        QFETCH(QStringList, landed);
        auto slow = std::make_shared<SlowSecretStore>();
        slow->slowness.insert(QStringLiteral("t1"), 150ms); // three times the watchdog
        SerialSecretStore store(slow);
        const QString key = QStringLiteral("token");

        std::vector<QCoro::Task<>> calls;
        for (const QString &job : jobs)
            calls.push_back(job == QLatin1String("remove") ? store.remove(key) : store.write(key, job.mid(6)));
        // The slow write's caller gives up at its watchdog.
        QCOMPARE(outcomeOf(std::move(calls.front())).error.value_or(QString()), QStringLiteral("secret store did not answer"));
        QVERIFY(waitUntil([&] { return slow->landed.size() == jobs.size(); }));
        QTest::qWait(50); // nothing lands later
        QCOMPARE(slow->landed, landed);
        QCOMPARE(slow->values.value(key), stays);
        QCOMPARE(slow->values.contains(key), !stays.isEmpty());
    }

    // Other keys do not wait for a slow one; a read answers what is there.
    void keysDoNotWaitForEachOther()
    {
        auto slow = std::make_shared<SlowSecretStore>();
        slow->slowness.insert(QStringLiteral("t1"), 150ms);
        slow->values.insert(QStringLiteral("admin_info"), QStringLiteral("a"));
        SerialSecretStore store(slow);
        auto writing = store.write(QStringLiteral("token"), QStringLiteral("t1"));
        const auto read = outcomeOf(store.read(QStringLiteral("admin_info")));
        QCOMPARE(read.value.value_or(std::nullopt).value_or(QString()), QStringLiteral("a"));
        QVERIFY(!outcomeOf(store.read(QStringLiteral("missing"))).value.value_or(QString()).has_value());
        QVERIFY(waitUntil([&] { return slow->values.contains(QStringLiteral("token")); }));
    }
};

QTEST_GUILESS_MAIN(TestSerialSecretStore)
#include "test_serial_secret_store.moc"
