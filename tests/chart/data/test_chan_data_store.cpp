/*
 * Feeds JSON bodies to a ChanDataStore through applyChartPush, under names made of a kind and a
 * level, and checks the stored lists, entry keys, log lines, change notifications and error texts.
 * Tests that need a store build a fresh one, so entries and listeners do not pass from one slot to
 * the next; the process time zone is shared. Results are read back as snapshots, and several tests
 * hold one across a further push to tell lists that get replaced from lists that are merged in
 * place. The last part compares bar time parsing with Qt's own reading, including around
 * summer-time changes.
 */
#include "chart/data/ChanDataStore.h"
#include "core/base/AppError.h"
#include "core/base/Log.h"
#include "tests/chart/ChartPushFixtures.h"

#include <QJsonDocument>
#include <QTest>
#include <ctime>

using fixtures::bar;

namespace {

// A zone with summer time, set before anything reads the zone.
const bool zoneSet = [] {
    // This lambda runs while the namespace's statics are initialised, ahead of main, so the
    // QDateTime calls in the tests below already see Berlin time.
    qputenv("TZ", "Europe/Berlin");
    // Changing TZ in the environment does not by itself refresh the C library's zone data; tzset
    // makes it read the variable again.
    tzset();
    return true;
}();

QJsonValue parse(const char *json)
{
    // The brackets turn the text into a one-item list, so a bare scalar parses as well as an
    // object or a list. Malformed text leaves an empty document, and at(0) then gives an undefined
    // value instead of failing here.
    const QJsonDocument d = QJsonDocument::fromJson(QByteArray("[") + json + "]");
    return d.array().at(0);
}

// Reduces bars to their indexes in stored order, so a comparison also catches wrong ordering. The
// result is an independent copy that later changes to the bars cannot touch.
QList<qint64> indexes(const QList<ChanBar> &bars)
{
    QList<qint64> out;
    for (const ChanBar &b : bars)
        out.append(b.I);
    return out;
}

// Both ends are included: range(0, 99) has 100 values and range(0, 4) has five. A start above the
// end gives an empty list.
QList<qint64> range(qint64 from, qint64 to)
{
    QList<qint64> out;
    for (qint64 i = from; i <= to; ++i)
        out.append(i);
    return out;
}

// The bars share one date, so a merge can tell them apart by index only. The third argument
// follows the index too: index 5 gets 15.0.
QJsonArray barsAt(const QList<qint64> &list)
{
    QJsonArray out;
    for (qint64 i : list)
        out.append(bar(i, QStringLiteral("2024-01-05"), 10.0 + double(i)));
    return out;
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot whose name ends in _data supplies
// the rows for the slot it is named after. QFETCH finds a value by column name and type, so a
// renamed column must be changed in both slots.
class TestChanDataStore : public QObject {
    Q_OBJECT
private slots:
    // The first body of a row must hold three items and the second two, because replacingKinds
    // checks for exactly these counts. The log column describes the second push only.
    void replacingKinds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QJsonValue>("first");
        QTest::addColumn<QJsonValue>("second");
        QTest::addColumn<QString>("log");
        const QJsonArray bars3 = fixtures::bars(0, 3), bars2 = fixtures::bars(10, 2);
        QTest::newRow("bars") << "AllChanBars-1" << QJsonValue(bars3) << QJsonValue(bars2)
                              << "[chanData] 600000_1 AllChanBars: 2 bars, 首条 2024-01-05 09:40:00";
        // The same bars sent as JSON text must give the same result as a real list. The leading
        // space in the second body shows that whitespace before the bracket does not stop it from
        // being read as JSON.
        QTest::newRow("bars as text") << "AllChanBars-1" << QJsonValue(fixtures::text(bars3))
                                      << QJsonValue(" " + fixtures::text(bars2))
                                      << "[chanData] 600000_1 AllChanBars: 2 bars, 首条 2024-01-05 09:40:00";
        QTest::newRow("points") << "FenXingPoints-1" << QJsonValue(fixtures::points(3)) << QJsonValue(fixtures::points(2))
                                << "[chanData] 600000_1 FenXingPoints: 2 fractals";
        QTest::newRow("points update") << "FenXingPointsUpdate-1" << QJsonValue(fixtures::points(3))
                                       << QJsonValue(fixtures::points(2)) << "[chanData] 600000_1 FenXingPointsUpdate: 2 fractals";
        // The empty object counts as a zone of its own, which brings the first list to three.
        QTest::newRow("zones") << "ZhongShu-1" << QJsonValue(QJsonArray{fixtures::zone(true, 0), fixtures::zone(false, 20), QJsonObject{}})
                               << QJsonValue(QJsonArray{fixtures::zone(false, 5), fixtures::zone(true, 40)})
                               << "[chanData] 600000_1 ZhongShu: 2 centers";
        QTest::newRow("zones update") << "ZhongShuUpdate-1" << QJsonValue(QJsonArray{fixtures::zone(true, 0), fixtures::zone(true, 9), fixtures::zone(true, 99)})
                                      << QJsonValue(QJsonArray{fixtures::zone(false, 5), fixtures::zone(true, 40)})
                                      << "[chanData] 600000_1 ZhongShuUpdate: 2 centers";
    }
    void replacingKinds()
    {
        QFETCH(QString, name);
        QFETCH(QJsonValue, first);
        QFETCH(QJsonValue, second);
        QFETCH(QString, log);
        ChanDataStore store;
        int notified = 0;
        store.addChangeListener([&] { ++notified; });
        // Picks the list the pushed kind belongs to by the start of its name, so the Update
        // variants are counted in the same list as their plain kinds.
        const auto count = [&](const ChanDataSnapshot &s) {
            return name.startsWith("AllChanBars") ? s.bars->size()
                 : name.startsWith("FenXing")     ? s.points->size()
                                                  : s.zones->size();
        };
        store.applyChartPush(name, first, QStringLiteral("600000"));
        // The snapshot is copied out of the lookup result and held across the next push, so that
        // it can be compared with the state afterwards.
        const ChanDataSnapshot before = *store.lookupChartData(QStringLiteral("600000"), "1");
        QCOMPARE(count(before), 3);
        // Capturing starts after the first push, which keeps that push's line out of the exact
        // comparison below.
        LogCapture capture;
        // The code now carries a market prefix, yet the push must reach the entry made for the
        // bare code; the single key checked at the end confirms it.
        store.applyChartPush(name, second, QStringLiteral("sh600000"));
        QCOMPARE(capture.lines(), QStringList{log});
        const ChanDataSnapshot after = *store.lookupChartData(QStringLiteral("600000"), "1");
        QCOMPARE(count(after), 2);
        QCOMPARE(count(before), 3); // an older snapshot keeps the replaced list
        QCOMPARE(notified, 2);
        // A body that is not a list leaves the lists alone but still notifies.
        store.applyChartPush(name, QJsonValue(QStringLiteral("oops")), QStringLiteral("600000"));
        QCOMPARE(count(*store.lookupChartData(QStringLiteral("600000"), "1")), 2);
        QCOMPARE(notified, 3);
        QCOMPARE(store.entryKeys(), QStringList{"600000_1"});
    }

    // Checks which JSON fields end up where and what stands in for those that are null or absent.
    // The three pushes go to the same code and level, so one entry gathers bars, points and zones.
    void parsesFieldsAndDefaults()
    {
        ChanDataStore store;
        // A null L must be accepted like a missing one, and the empty second object must still
        // yield a bar, with index 0 and an empty time text.
        const QJsonValue bars = parse(R"([{"H":0,"L":null,"I":7,"C":true,"B":{"I":"2024-01-05","O":1,"H":2.5,"L":0.5,"C":2,"Vl":300,"D":0.1}}, {}])");
        store.applyChartPush("AllChanBars-0", bars, QStringLiteral("1"));
        const auto s = *store.lookupChartData(QStringLiteral("1"), "0");
        const ChanBar &b = s.bars->at(0);
        QCOMPARE(b.I, 7);
        QCOMPARE(b.B.H, 2.5);
        QCOMPARE(b.B.Vl, 300.0);
        QCOMPARE(b.B.D.toOptional(), std::optional<double>(0.1));
        // A and V are absent from the JSON and must read as unset, while D above was given and
        // converts to a filled optional.
        QVERIFY(!b.B.A && !b.B.V);
        // A date without a time counts as local midnight, so the expected key depends on the zone
        // set at the top.
        QCOMPARE(b.B.timeKey, QDateTime(QDate(2024, 1, 5), QTime(0, 0)).toMSecsSinceEpoch());
        QCOMPARE(s.bars->at(1).I, 0);
        QCOMPARE(s.bars->at(1).B.I, QString());

        // C1 of 4 makes the first point a top. K1, C, F1 and M are present with valid types but
        // not looked at afterwards, while the second point has a null K2 and relies on defaults
        // for the rest.
        store.applyChartPush("FenXingPoints-0", parse(R"([{"C1":4,"K2":{"I":3,"H":9.5},"Q":true,"S":"C2","F":"TK","H":true,"S3":"▼▽","K1":{},"C":"x","F1":"y","M":"z"},{"K2":null}])"), QStringLiteral("1"));
        const auto points = store.lookupChartData(QStringLiteral("1"), "0")->points;
        const ChanPoint &p = points->at(0);
        QVERIFY(p.isTop());
        QCOMPARE(p.K2.I, 3);
        QCOMPARE(p.K2.H, 9.5);
        QVERIFY(p.Q && p.H);
        QCOMPARE(p.S, QString("C2"));
        QCOMPARE(p.F, QString("TK"));
        QCOMPARE(p.S3, std::optional<QString>(QStringLiteral("▼▽")));
        const ChanPoint &empty = points->at(1);
        // S3 must be unset here, not an empty string, which is why it is tested as an optional.
        QVERIFY(!empty.isTop() && !empty.Q && !empty.H && !empty.S3);

        // The second zone has a null zsLst, which must read as an empty list and not as a type
        // error; its bounds are absent and stay unset.
        store.applyChartPush("ZhongShu-0", QJsonValue(QJsonArray{fixtures::zone(true, 0), QJsonObject{{"zsLst", QJsonValue()}}}), QStringLiteral("1"));
        const auto zones = store.lookupChartData(QStringLiteral("1"), "0")->zones;
        QCOMPARE(zones->at(0).zsLst.size(), 3);
        QVERIFY(zones->at(0).BD->isTop());
        QVERIFY(!zones->at(0).CE->isTop());
        QVERIFY(zones->at(1).zsLst.isEmpty() && !zones->at(1).BD && !zones->at(1).CE);
    }

    // Follows one weighting value through its forms: undefined before the first push, kept as a
    // string if the text is not JSON, and parsed if the text holds an object.
    void weighting()
    {
        ChanDataStore store;
        store.applyChartPush("AllChanBars-2", QJsonValue(fixtures::bars(0, 1)), QStringLiteral("1"));
        QVERIFY(store.lookupChartData(QStringLiteral("1"), "2")->weighting.isUndefined());
        store.applyChartPush("LastWGHT-2", QJsonValue(QStringLiteral("10.5,压力")), QStringLiteral("1"));
        QCOMPARE(store.lookupChartData(QStringLiteral("1"), "2")->weighting, QJsonValue("10.5,压力"));
        store.applyChartPush("LastWGHT-2", QJsonValue(QStringLiteral(R"({"Nums":[{"Price":1.5,"Label":"x"}]})")), QStringLiteral("1"));
        QVERIFY(store.lookupChartData(QStringLiteral("1"), "2")->weighting.toObject().value("Nums").isArray());
        // The bars from the first push are still there, so a weighting push leaves the lists of
        // the entry alone.
        QCOMPARE(store.lookupChartData(QStringLiteral("1"), "2")->bars->size(), 1);
    }

    // A key is the code without its market prefix, an underscore and the level. With sz000001 as
    // the current code, a push without a code at level 3 is filed under 000001_3; if there is no
    // current code either, the key is just 3.
    void entryKeys_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QVariant>("pushCode"); // invalid: no Code
        QTest::addColumn<QVariant>("lookupCode");
        QTest::addColumn<QString>("key");
        QTest::newRow("prefix sh, lookup sz") << "" << QVariant("sh600000") << QVariant("sz600000") << "600000_3";
        QTest::newRow("upper-case prefix, lookup bare") << "" << QVariant("SH600000") << QVariant("600000") << "600000_3";
        QTest::newRow("no code, current code") << "sz000001" << QVariant() << QVariant("000001") << "000001_3";
        QTest::newRow("no code, no current code") << "" << QVariant() << QVariant() << "3";
        // The lookup falls back to the current code hf1, which must lose its prefix as well to
        // meet the entry stored for 1.
        QTest::newRow("lookup without code") << "hf1" << QVariant("1") << QVariant() << "1_3";
    }
    void entryKeys()
    {
        QFETCH(QString, current);
        QFETCH(QVariant, pushCode);
        QFETCH(QVariant, lookupCode);
        QFETCH(QString, key);
        // An invalid QVariant becomes nullopt, meaning no code was sent. That differs from an
        // empty string, which would be a code that was sent.
        const auto code = [](const QVariant &v) { return v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt; };
        ChanDataStore store;
        if (!current.isEmpty())
            store.setCurrentStock(current);
        store.applyChartPush("AllChanBars-3", QJsonValue(fixtures::bars(0, 4)), code(pushCode));
        QCOMPARE(store.entryKeys(), QStringList{key});
        const auto found = store.lookupChartData(code(lookupCode), "3");
        QVERIFY(found);
        QCOMPARE(found->bars->size(), 4);
        // Nothing was pushed for level 2, so the lookup must come back empty and not fall back to
        // the level 3 entry of the same code.
        QVERIFY(!store.lookupChartData(code(lookupCode), "2"));
    }

    void namesWithoutLevel()
    {
        ChanDataStore store;
        int notified = 0;
        store.addChangeListener([&] { ++notified; });
        store.applyChartPush("AllChanBars", QJsonValue(fixtures::bars(0, 2)), QStringLiteral("1"));
        // Without a dash there is no level to build a key from, so the push is dropped whole: no
        // entry and no notification.
        QCOMPARE(notified, 0);
        QVERIFY(store.entryKeys().isEmpty());
        // The level is the part between the first and second dash, here 2. A kind the store does
        // not know still creates an empty entry and notifies.
        store.applyChartPush("Unknown-2-x", QJsonValue(fixtures::bars(0, 2)), QStringLiteral("1"));
        QCOMPARE(notified, 1);
        QCOMPARE(store.entryKeys(), QStringList{"1_2"});
        QVERIFY(store.entry("1_2")->bars->isEmpty());
    }

    // The rows fit a cut at the first stored bar whose index is not below that of the first new
    // bar: bars from there on are dropped and the batch is appended. With 0 to 99 stored and 99,
    // 100 arriving, 99 bars stay and two follow, 101 in all. Only a cut at position 0 with fewer
    // new bars than stored ones switches to merging by index.
    void barMerge_data()
    {
        QTest::addColumn<QList<qint64>>("existing");
        QTest::addColumn<QList<qint64>>("fresh");
        QTest::addColumn<QList<qint64>>("result");
        QTest::addColumn<bool>("byIndex");
        QTest::newRow("cut at last bar") << range(0, 99) << QList<qint64>{99, 100} << range(0, 100) << false;
        QTest::newRow("no cut appends") << range(0, 9) << QList<qint64>{10, 11} << range(0, 11) << false;
        QTest::newRow("into empty") << QList<qint64>{} << QList<qint64>{3, 4} << QList<qint64>{3, 4} << false;
        // Dropping from position 0 would leave two bars out of ten, so the old ones are kept.
        // Indexes not found are appended as they come, without sorting, so 5 and 6 end up after
        // 19.
        QTest::newRow("cut 0, fewer: merge by index")
            << range(10, 19) << QList<qint64>{5, 6} << (range(10, 19) << 5 << 6) << true;
        // Index 10 replaces the stored bar in its place. The first 30 is appended and the second
        // replaces it, so three new bars raise the total from 10 to 11.
        QTest::newRow("cut 0, fewer, matching index")
            << range(10, 19) << QList<qint64>{10, 30, 30} << (range(10, 19) << 30) << true;
        // Ten new bars against ten stored is not fewer, so the ordinary cut at 0 applies and
        // nothing old remains.
        QTest::newRow("cut 0, as many: replace all") << range(10, 19) << range(5, 14) << range(5, 14) << false;
        QTest::newRow("cut in the middle drops the tail") << range(0, 9) << QList<qint64>{4} << range(0, 4) << false;
        QTest::newRow("empty batch") << range(0, 2) << QList<qint64>{} << range(0, 2) << false;
    }
    void barMerge()
    {
        QFETCH(QList<qint64>, existing);
        QFETCH(QList<qint64>, fresh);
        QFETCH(QList<qint64>, result);
        QFETCH(bool, byIndex);
        ChanDataStore store;
        // Pushing an empty list must still create the entry, otherwise the row that starts empty
        // would have no snapshot to follow.
        store.applyChartPush("AllChanBars-1", QJsonValue(barsAt(existing)), QStringLiteral("9"));
        const auto snapshot = store.lookupChartData(QStringLiteral("9"), "1");
        QVERIFY(snapshot);
        QJsonArray batch = barsAt(fresh);
        if (!fresh.isEmpty()) // mark the new bars so replacements can be told apart
            for (qsizetype i = 0; i < batch.size(); ++i) {
                // QJsonArray::at returns a copy, so the changed object has to be written back with
                // replace.
                QJsonObject o = batch.at(i).toObject();
                // H records the position in the batch: 10, 30, 30 get 1000, 1001 and 1002, which
                // makes two bars with the same index distinguishable.
                o.insert("H", 1000.0 + double(i));
                batch.replace(i, o);
            }
        LogCapture capture;
        store.applyChartPush("LastChangedKLine-1", QJsonValue(batch), QStringLiteral("9"));
        QCOMPARE(indexes(*snapshot->bars), result); // merged in place: the snapshot sees it
        QCOMPARE(capture.count("[chanData] 9_1 LastChangedKLine: cutIdx=0"), byIndex ? 1 : 0);
        if (byIndex)
            QCOMPARE(capture.lines().first(),
                     QString("[chanData] 9_1 LastChangedKLine: cutIdx=0 但新数据(%1) < 现有(%2), 按索引合并")
                         .arg(fresh.size()).arg(existing.size()));
        // An empty batch changes nothing and logs nothing. The return is needed as well because
        // fresh.last() below requires a non-empty list.
        if (fresh.isEmpty()) {
            QVERIFY(capture.lines().isEmpty());
            return;
        }
        // The first number is the size of the batch, not the growth of the list, so 10, 30, 30 on
        // ten bars logs +3 and a total of 11.
        QCOMPARE(capture.lines().last(),
                 QString("[chanData] 9_1 LastChangedKLine: +%1 bars (total %2)").arg(fresh.size()).arg(result.size()));
        // The newest bar of each index in the batch is the one kept.
        const ChanBar &lastFresh = *std::find_if(snapshot->bars->rbegin(), snapshot->bars->rend(),
                                                 [&](const ChanBar &b) { return b.I == fresh.last(); });
        // For 10, 30, 30 this expects 1002, the mark of the second 30; finding 1001 would mean
        // that the earlier duplicate had won.
        QCOMPARE(lastFresh.H, 1000.0 + double(fresh.size() - 1));
    }

    // The error column holds the path to the offending value, with positions counted from 0, and
    // the type expected there. In the first row the item at position 0 is valid and position 1 is
    // not, so the path is [1].I and the good item must not be stored either.
    void wrongTypesFailWholePush_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("error");
        QTest::newRow("index as text") << "AllChanBars-1" << R"([{"I":1},{"I":"2"}])" << "[1].I: expected integer";
        QTest::newRow("fractional index") << "LastChangedKLine-1" << R"([{"I":1.5}])" << "[0].I: expected integer";
        QTest::newRow("price as text") << "AllChanBars-1" << R"([{"B":{"O":"1"}}])" << "[0].B.O: expected number";
        QTest::newRow("raw bar not an object") << "AllChanBars-1" << R"([{"B":5}])" << "[0].B: expected object";
        QTest::newRow("time not text") << "AllChanBars-1" << R"([{"B":{"I":20240105}}])" << "[0].B.I: expected text";
        QTest::newRow("flag not boolean") << "AllChanBars-1" << R"([{"C":1}])" << "[0].C: expected truth value";
        QTest::newRow("item not an object") << "AllChanBars-1" << R"([{}, 3])" << "[1]: expected object";
        QTest::newRow("point kind as text") << "FenXingPoints-1" << R"([{"C1":"4"}])" << "[0].C1: expected integer";
        QTest::newRow("point bar as list") << "FenXingPointsUpdate-1" << R"([{"K2":[]}])" << "[0].K2: expected object";
        // A wrong type inside K1 fails the push too, so fields that are checked but not kept still
        // decide whether a body is accepted.
        QTest::newRow("unkept bar checked") << "FenXingPoints-1" << R"([{"K1":{"I":"x"}}])" << "[0].K1.I: expected integer";
        QTest::newRow("optional bar checked") << "FenXingPoints-1" << R"([{"K3":{"H":true}}])" << "[0].K3.H: expected number";
        QTest::newRow("unkept text checked") << "FenXingPoints-1" << R"([{"M":1}])" << "[0].M: expected text";
        QTest::newRow("symbols not text") << "FenXingPoints-1" << R"([{"S3":false}])" << "[0].S3: expected text";
        QTest::newRow("zone points not a list") << "ZhongShu-1" << R"([{"zsLst":{}}])" << "[0].zsLst: expected list";
        // The path goes through both lists: zone 0, then point 1 within its zsLst, whose first
        // point is valid but does not save the push.
        QTest::newRow("zone point wrong") << "ZhongShuUpdate-1" << R"([{"zsLst":[{}, {"Q":"y"}]}])" << "[0].zsLst[1].Q: expected truth value";
        QTest::newRow("bound wrong") << "ZhongShu-1" << R"([{"CE":{"K2":{"B":{"Vl":"1"}}}}])" << "[0].CE.K2.B.Vl: expected number";
    }
    // Fills bars, points and zones first, so that a failing push of one kind can be shown to leave
    // all three lists as they were.
    void wrongTypesFailWholePush()
    {
        QFETCH(QString, name);
        QFETCH(QString, body);
        QFETCH(QString, error);
        ChanDataStore store;
        const QString code = QStringLiteral("sz000002");
        store.applyChartPush("AllChanBars-1", QJsonValue(fixtures::bars(0, 5)), code);
        store.applyChartPush("FenXingPoints-1", QJsonValue(fixtures::points(4)), code);
        store.applyChartPush("ZhongShu-1", QJsonValue(QJsonArray{fixtures::zone(true, 0)}), code);
        const ChanDataSnapshot before = *store.lookupChartData(code, "1");
        // The indexes are copied out as plain numbers because LastChangedKLine merges in place: a
        // half-finished merge would show in the earlier snapshot too, and comparing the two would
        // reveal nothing.
        const QList<qint64> barsBefore = indexes(*before.bars);
        int notified = 0;
        store.addChangeListener([&] { ++notified; });
        LogCapture capture;
        try {
            store.applyChartPush(name, QJsonValue(body), code);
            QFAIL("no error");
        } catch (const AppError &e) {
            const QString kind = name.section('-', 0, 0);
            // The error names the entry key with the prefix removed, 000002_1, and the kind
            // without its level, followed by the path.
            QCOMPARE(e.text(), "000002_1 " + kind + ": " + error);
        }
        const ChanDataSnapshot after = *store.lookupChartData(code, "1");
        // These three compare the list handles held by the snapshots, so a list exchanged for an
        // equal copy would be noticed as well.
        QCOMPARE(after.bars, before.bars);
        QCOMPARE(after.points, before.points);
        QCOMPARE(after.zones, before.zones);
        QCOMPARE(indexes(*after.bars), barsBefore);
        QCOMPARE(after.points->size(), 4);
        QCOMPARE(after.zones->size(), 1);
        // The listener was added after the three setup pushes, so zero means that the failed push
        // told nobody.
        QCOMPARE(notified, 0);
        QVERIFY(capture.lines().isEmpty());

        // On a new level only the empty entry remains.
        QVERIFY_THROWS_EXCEPTION(AppError, store.applyChartPush(name.section('-', 0, 0) + "-2", QJsonValue(body), code));
        QVERIFY(store.entry("000002_2")->bars->isEmpty());
        QVERIFY(store.entry("000002_2")->points->isEmpty());
        QVERIFY(store.entry("000002_2")->zones->isEmpty());
    }

    // A signal is the text between the first and second comma. Entries without a comma, with
    // nothing after it, or that are not text are skipped, so the first row keeps one of its three
    // items.
    void buySellSignals_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("expected"); // empty with absent: no entry
        QTest::addColumn<bool>("stored");
        QTest::newRow("list") << R"(["600000,一买,10:30", "no comma", "trailing,"])" << QStringList{"一买"} << true;
        QTest::newRow("one text") << "a,二卖" << QStringList{"二卖"} << true;
        // A list with items but none usable still creates an entry with no signals, unlike the
        // empty bodies in the next two rows, which create none.
        QTest::newRow("list of nothing usable") << R"(["x", ",", 5])" << QStringList{} << true;
        QTest::newRow("empty text") << "" << QStringList{} << false;
        QTest::newRow("empty list") << "[]" << QStringList{} << false;
    }
    void buySellSignals()
    {
        QFETCH(QString, body);
        QFETCH(QStringList, expected);
        QFETCH(bool, stored);
        ChanDataStore store;
        store.setCurrentStock(QStringLiteral("sh600000"));
        int notified = 0;
        store.addChangeListener([&] { ++notified; });
        LogCapture capture;
        // This kind has no level in its name and is filed under the word signals instead; the code
        // comes from the current stock, again without its prefix.
        store.applyChartPush("UpdateBuyALL", QJsonValue(body), std::nullopt);
        // Holds for the empty bodies too: listeners are told even when no entry is created.
        QCOMPARE(notified, 1);
        QCOMPARE(store.signalList(QStringLiteral("600000")), expected);
        QCOMPARE(store.entryKeys(), stored ? QStringList{"600000_signals"} : QStringList{});
        QCOMPARE(capture.lines(), stored ? QStringList{QString("[chanData] 600000_signals 买卖信号: %1 条").arg(expected.size())}
                                         : QStringList{});
    }

    void removeAndClear()
    {
        ChanDataStore store;
        // 6000001 begins with 600000, so removal has to match the whole code and not just the
        // start of a key.
        for (const QString code : {"600000", "6000001", "000001"}) {
            for (const char *level : {"0", "1", "2", "3"})
                store.applyChartPush(QString("AllChanBars-") + level, QJsonValue(fixtures::bars(0, 1)), code);
            store.applyChartPush("UpdateBuyALL", QJsonValue("x,y"), code);
        }
        store.setCurrentStock(QStringLiteral("600000"));
        int notified = 0;
        store.addChangeListener([&] { ++notified; });

        store.removeChartDataForCode(QStringLiteral("SH600000"));
        QCOMPARE(notified, 1);
        // Each of the three codes has four levels and one signals entry, 15 in all; removing one
        // code takes away five.
        QCOMPARE(store.entryKeys().size(), 10);
        for (const QString &key : store.entryKeys())
            QVERIFY(!key.startsWith("600000_"));
        // Removing the data of the current code does not unset that code; clearChartData further
        // down does.
        QCOMPARE(store.currentCode(), QString("600000"));
        store.removeChartDataForCode(QStringLiteral("600000")); // nothing left to remove
        // A prefix alone names no stock, so it must neither remove anything nor notify.
        store.removeChartDataForCode(QStringLiteral("sh"));
        QCOMPARE(notified, 1);

        store.clearChartData();
        QCOMPARE(notified, 2);
        QVERIFY(store.entryKeys().isEmpty());
        QCOMPARE(store.currentCode(), QString());
    }

    void checkpointSummary_data()
    {
        QTest::addColumn<QStringList>("levelsWithBars");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("summary");
        // The levels are listed as 3, 1 but the summary must name 1 before 3. The pushed bars run
        // from 20 to 24, hence the last index 24, next to three points and two zones.
        QTest::newRow("levels 1 and 3") << QStringList{"3", "1"} << "sh600000"
            << R"({"levels":[{"order":1,"lastBarIndex":24,"fractalCount":3,"zhongshuCount":2},{"order":3,"lastBarIndex":24,"fractalCount":3,"zhongshuCount":2}]})";
        // Each level still receives points and zones here, so those alone do not earn a level a
        // place in the summary.
        QTest::newRow("no bars") << QStringList{} << "600000" << "";
        QTest::newRow("other code") << QStringList{"0"} << "600001" << "";
        // An empty code gives an empty summary, although pushes without a code do go to the
        // current one.
        QTest::newRow("no current code stands in") << QStringList{"0"} << "" << "";
    }
    void checkpointSummary()
    {
        QFETCH(QStringList, levelsWithBars);
        QFETCH(QString, code);
        QFETCH(QString, summary);
        ChanDataStore store;
        store.setCurrentStock(QStringLiteral("600000"));
        for (const char *level : {"0", "1", "2", "3"}) {
            const QString l = QString::fromLatin1(level);
            store.applyChartPush("FenXingPoints-" + l, QJsonValue(fixtures::points(3)), std::nullopt);
            store.applyChartPush("ZhongShu-" + l, QJsonValue(QJsonArray{fixtures::zone(true, 0), fixtures::zone(false, 9)}), std::nullopt);
            if (levelsWithBars.contains(l))
                store.applyChartPush("AllChanBars-" + l, QJsonValue(fixtures::bars(20, 5)), std::nullopt);
        }
        QCOMPARE(store.checkpointSummary(code), summary);
    }

    void barTimeKey_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<qint64>("key");
        // Local midnight: Berlin is one hour ahead of UTC in January, so this is 1704409200000.
        const qint64 day = QDateTime(QDate(2024, 1, 5), QTime(0, 0)).toMSecsSinceEpoch();
        QTest::newRow("date") << "2024-01-05" << day;
        QTest::newRow("date and midnight") << "2024-01-05 00:00:00" << day;
        QTest::newRow("T separator") << "2024-01-05T09:31:00" << day + (9 * 60 + 31) * 60000;
        // The fraction is cut after three digits: .2379 seconds adds 237 ms to the whole second,
        // making 1237.
        QTest::newRow("fraction rounds down") << "2024-01-05T00:00:01.2379" << day + 1237;
        QTest::newRow("utc") << "2024-01-05T10:30:00Z" << qint64(1704450600000);
        QTest::newRow("utc fraction rounds down") << "2024-01-05T10:30:00.9999Z" << qint64(1704450600999);
        // Half past ten at +08:00 is 02:30 UTC, eight hours before the key of the row marked Z.
        // Times that carry an offset do not depend on the zone set above.
        QTest::newRow("offset") << "2024-01-05T10:30:00+08:00" << qint64(1704421800000);
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("no date") << "yesterday" << qint64(0);
        // Digits without dashes are not read as a date; like other unreadable text they give key
        // 0.
        QTest::newRow("compact digits") << "20240105" << qint64(0);
    }
    void barTimeKey()
    {
        QFETCH(QString, time);
        QFETCH(qint64, key);
        ChanBar bar;
        bar.B.setTime(time);
        // The leading colons are needed because this slot has the same name as the free function
        // and would hide it.
        QCOMPARE(::barTimeKey(bar), key);
        // Bars read from JSON must get the same key as bars whose time is set directly.
        QCOMPARE(::barTimeKey(ChanBar::fromJson(QJsonObject{{"B", QJsonObject{{"I", time}}}})), key);
    }

    void barTimesAcrossZoneChanges()
    {
        // Every 10 minutes over the days of both summer-time changes, as the server writes them.
        for (const QDate day : {QDate(2024, 3, 30), QDate(2024, 10, 26)}) {
            // Minute 1570 is day 1 with 130 minutes left, so 02:10 on the second day. On 31 March
            // that time is skipped, and on 27 October it occurs twice.
            for (int minutes = 0; minutes < 3 * 24 * 60; minutes += 10) {
                // Built as text: a time in the spring gap is no valid local QDateTime.
                const QString text = day.addDays(minutes / (24 * 60)).toString(Qt::ISODate) + ' '
                                   + QTime(0, 0).addSecs((minutes % (24 * 60)) * 60).toString(Qt::ISODate);
                // Qt's reading is the reference, so for skipped and repeated times parseBarTime
                // must settle on the same instant as Qt does.
                QCOMPARE(parseBarTime(text), QDateTime::fromString(text, Qt::ISODate).toMSecsSinceEpoch());
            }
        }
        // Daily bars over decades of changes (and the years before summer time
        // came back), at noon and in the hour the spring change skips.
        for (const char *clock : {"12:00", "02:30"}) {
            for (QDate day(1975, 1, 1); day < QDate(2031, 1, 1); day = day.addDays(1)) {
                // The clock text has no seconds, so this loop covers that shorter form as well.
                const QString text = day.toString(Qt::ISODate) + ' ' + QLatin1String(clock);
                QCOMPARE(parseBarTime(text), QDateTime::fromString(text, Qt::ISODate).toMSecsSinceEpoch());
            }
        }
    }

    void listeners()
    {
        // Declared outside the block so that it outlives the store and can be called once the
        // store is destroyed.
        std::function<void()> removeLater;
        {
            ChanDataStore store;
            QStringList calls;
            // Listener a captures this by reference before it is filled. It has to be assigned
            // before the first push, since calling an empty std::function throws.
            std::function<void()> removeB;
            const auto removeA = store.addChangeListener([&] {
                calls << "a";
                removeB(); // removed during a notification: not called any more
            });
            removeB = store.addChangeListener([&] { calls << "b"; });
            removeLater = store.addChangeListener([&] { calls << "c"; });
            store.applyChartPush("LastWGHT-0", QJsonValue(1), QStringLiteral("1"));
            // Listeners run in the order they were added. Removing b from within a must neither
            // call b nor make c be skipped.
            QCOMPARE(calls, (QStringList{"a", "c"}));
            removeA();
            store.applyChartPush("LastWGHT-0", QJsonValue(2), QStringLiteral("1"));
            QCOMPARE(calls, (QStringList{"a", "c", "c"}));
        }
        removeLater(); // the store is gone: nothing happens
    }
};

// Provides a main with a QCoreApplication and no GUI. The moc include after it is needed because
// the class with Q_OBJECT is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(TestChanDataStore)
#include "test_chan_data_store.moc"
