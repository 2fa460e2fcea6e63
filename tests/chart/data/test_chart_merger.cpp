/*
 * Checks that ChartMerger holds back LastChangedKLine pushes and hands them to a ChanDataStore
 * together when a timer fires. Pushes are buffered by code and level, a later one replacing an
 * earlier one with the same key, and the store's change listener counts how many are really
 * applied. The tests run the event loop to let the timer fire, with a flush delay shortened once
 * for the whole class.
 */
#include "chart/data/ChanDataStore.h"
#include "chart/data/ChartMerger.h"
#include "core/base/Log.h"
#include "core/base/Timings.h"
#include "tests/chart/ChartPushFixtures.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QTest>

namespace {

// A one-bar increment whose close tells the pushes apart.
QJsonValue increment(qint64 index, double close)
{
    // Returns a list with a single bar, the shape a LastChangedKLine body has.
    return QJsonArray{fixtures::bar(index, QStringLiteral("2024-01-05"), close)};
}

// Returns -1 both when there is no entry and when it has no bars; the closes pushed here are
// positive, so the two cannot be confused.
double lastClose(const ChanDataStore &store, const QString &code, const QString &level)
{
    const auto found = store.lookupChartData(code, level);
    return found && !found->bars->isEmpty() ? found->bars->last().B.C : -1;
}

} // namespace

class TestChartMerger : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this once before the other slots. The 40 ms must stay well below the 100 ms
    // waits further down, which rely on a pending flush having fired by then.
    void initTestCase() { Timings::current().mergerFlush = std::chrono::milliseconds(40); }

    void appliesNewestPerCodeAndLevelOnce()
    {
        ChanDataStore store;
        ChartMerger merger(store);
        int notified = 0;
        store.addChangeListener([&] { ++notified; });
        LogCapture capture;
        merger.bufferLastChangedKLine("LastChangedKLine-1", increment(0, 1), QStringLiteral("sh600000"));
        merger.bufferLastChangedKLine("LastChangedKLine-2", increment(0, 5), QStringLiteral("sh600000"));
        // Has the same key as the first push and replaces it, so close 2 must survive and 1 must
        // not. The body is text this time, which the buffer has to carry through as well.
        merger.bufferLastChangedKLine("LastChangedKLine-1", QJsonValue(fixtures::text(increment(0, 2).toArray())),
                                      QStringLiteral("sh600000"));
        merger.bufferLastChangedKLine("LastChangedKLine-1", increment(0, 7), std::nullopt);
        merger.bufferLastChangedKLine("LastChangedKLine", increment(0, 9), QStringLiteral("1")); // no level: ignored
        QVERIFY(merger.isArmed());
        // Buffer keys keep the market prefix, unlike store keys, and a push without a code gets
        // the key _1.
        QCOMPARE(merger.bufferedKeys(), (QStringList{"sh600000_1", "sh600000_2", "_1"}));
        // One round of the event loop must not flush yet, which shows that the pushes wait for the
        // delay.
        QCoreApplication::processEvents();
        QCOMPARE(notified, 0);

        // Five calls leave three pushes: one was replaced and one had no level.
        QVERIFY(waitUntil([&] { return notified == 3; }));
        QVERIFY(!merger.isArmed());
        QVERIFY(merger.bufferedKeys().isEmpty());
        QCOMPARE(lastClose(store, "600000", "1"), 2.0);
        QCOMPARE(lastClose(store, "600000", "2"), 5.0);
        QCOMPARE(lastClose(store, "", "1"), 7.0);
        // Applied in the order the keys were first buffered.
        QCOMPARE(capture.linesStartingWith("[chanData]"),
                 (QStringList{"[chanData] 600000_1 LastChangedKLine: +1 bars (total 1)",
                              "[chanData] 600000_2 LastChangedKLine: +1 bars (total 1)",
                              "[chanData] 1 LastChangedKLine: +1 bars (total 1)"}));
        // Waits past another delay to show that the timer does not fire again by itself.
        QTest::qWait(100);
        QCOMPARE(notified, 3);

        // A later push starts a new window.
        merger.bufferLastChangedKLine("LastChangedKLine-1", increment(1, 3), QStringLiteral("sh600000"));
        QVERIFY(merger.isArmed());
        QVERIFY(waitUntil([&] { return notified == 4; }));
        // Index 1 follows the stored index 0, so the bar is appended and the total is 2.
        QCOMPARE(store.lookupChartData(QStringLiteral("600000"), "1")->bars->size(), 2);
    }

    void dropAndReset()
    {
        ChanDataStore store;
        ChartMerger merger(store);
        int notified = 0;
        store.addChangeListener([&] { ++notified; });
        merger.bufferLastChangedKLine("LastChangedKLine-1", increment(0, 1), QStringLiteral("sz000001"));
        merger.bufferLastChangedKLine("LastChangedKLine-3", increment(0, 1), QStringLiteral("sz000001"));
        // Has no effect: the buffered key is sz000001_1, and the bare code does not match it. The
        // next call, with the prefix, removes it.
        merger.dropBufferedBars(QStringLiteral("000001"), "1"); // the merge key keeps the prefix
        merger.dropBufferedBars(QStringLiteral("sz000001"), "1");
        QCOMPARE(merger.bufferedKeys(), QStringList{"sz000001_3"});
        // Level 3 is still waiting, so dropping level 1 must leave the timer running.
        QVERIFY(merger.isArmed());
        QVERIFY(waitUntil([&] { return notified == 1; }));
        QVERIFY(!store.lookupChartData(QStringLiteral("000001"), "1"));
        QVERIFY(store.lookupChartData(QStringLiteral("000001"), "3"));

        merger.bufferLastChangedKLine("LastChangedKLine-1", increment(0, 1), QStringLiteral("sz000001"));
        merger.resetMerger();
        QVERIFY(!merger.isArmed());
        QVERIFY(merger.bufferedKeys().isEmpty());
        // Long enough for the cancelled flush to have fired, so an unchanged count shows that the
        // reset really discarded the push.
        QTest::qWait(100);
        QCOMPARE(notified, 1);
        // Idle again: the next push arms a fresh timer.
        merger.bufferLastChangedKLine("LastChangedKLine-1", increment(0, 1), QStringLiteral("sz000001"));
        QVERIFY(waitUntil([&] { return notified == 2; }));
    }

    void flushErrorSkipsOnlyThatPush()
    {
        ChanDataStore store;
        ChartMerger merger(store);
        store.applyChartPush("AllChanBars-1", QJsonValue(fixtures::bars(0, 3)), QStringLiteral("1"));
        LogCapture capture;
        // The body is accepted into the buffer although its index is text; the type error only
        // appears when the flush applies it.
        merger.bufferLastChangedKLine("LastChangedKLine-1", QJsonValue(QStringLiteral("[{\"I\":\"x\"}]")), QStringLiteral("1"));
        merger.bufferLastChangedKLine("LastChangedKLine-2", increment(0, 4), QStringLiteral("1"));
        // Level 2 was buffered after the faulty push, so its arrival shows that the flush went on
        // past the error.
        QVERIFY(waitUntil([&] { return store.lookupChartData(QStringLiteral("1"), "2").has_value(); }));
        QCOMPARE(capture.linesStartingWith("[ChartMerger]"),
                 QStringList{"[ChartMerger] flush error: 1_1 LastChangedKLine: [0].I: expected integer"});
        // The failed push must leave the three bars from before untouched.
        QCOMPARE(store.lookupChartData(QStringLiteral("1"), "1")->bars->size(), 3);
        QCOMPARE(lastClose(store, "1", "2"), 4.0);
    }
};

QTEST_GUILESS_MAIN(TestChartMerger)
#include "test_chart_merger.moc"
