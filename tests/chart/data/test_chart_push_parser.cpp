/*
 * Sends the same push body to a ChanDataStore by two routes and checks that both leave the same
 * thing behind. applyOnce builds a new store, applies the body as a JSON string or as the payload
 * from chartPushParser, and returns a dump of the store, the log lines and the error text. When
 * the parser returns no payload, the body takes the string route in both runs, so for those rows
 * the `decided` flag is the real check. paddingOrCopy calls the parser directly instead, to
 * compare its two ways of reading a buffer.
 */
#include "chart/data/ChanDataStore.h"
#include "chart/data/ChartPushParser.h"
#include "core/base/AppError.h"
#include "core/base/Log.h"
#include "tests/chart/ChartStoreDump.h"

#include <QTest>

namespace {

// What one push leaves behind: the store, the log lines and the error.
struct Outcome {
    QString store;
    QStringList log;
    QString error;
};

// Applies one push to a store that already holds a little, by the JSON value
// path or, when the parser decides the text, by its payload.
Outcome applyOnce(const QString &name, const QByteArray &body, bool parsed, bool *decided = nullptr)
{
    // The store is built anew on each call, so the two runs of a row cannot influence each other.
    ChanDataStore store;
    store.setCurrentStock(QStringLiteral("600000"));
    // Gives level 1 a bar with index 1, so that the "increment" row, which sends index 1 again and
    // then 2, meets a bar that is already there.
    store.applyChartPush(QStringLiteral("AllChanBars-1"), QJsonValue(QStringLiteral(R"([{"I":1,"B":{"I":"2024-01-05"}}])")),
                         std::nullopt);
    // Capturing starts after the seed push, so the compared lines come from the push under test.
    LogCapture log;
    Outcome out;
    try {
        // Stays empty when the parser is not asked or declines; both cases then take the string
        // route below.
        std::optional<ChartPushPayload> payload;
        if (parsed)
            payload = chartPushParser::parseBody(name, body.constData(), size_t(body.size()), size_t(body.size()));
        // Set before the push is applied, so the flag is right even if applying it throws.
        if (decided)
            *decided = payload.has_value();
        if (payload)
            store.applyChartPush(name, *payload, QStringLiteral("sh600000"));
        else
            store.applyChartPush(name, QJsonValue(QString::fromUtf8(body)), QStringLiteral("sh600000"));
    } catch (const AppError &e) {
        // Just AppError is turned into a result; another exception leaves the function and fails
        // the test.
        out.error = e.text();
    }
    // Dumped after the catch, so a push that throws halfway still has its partial effect on the
    // store compared.
    out.store = storeDump::of(store);
    out.log = log.lines();
    return out;
}

} // namespace

class TestChartPushParser : public QObject {
    Q_OBJECT
private slots:
    // One table of push bodies through both parsers: the stores, log lines and
    // errors are the same; `decided` says which rows the parser reads itself.
    void bothParsersAgree_data()
    {
        // The column names have to match the QFETCH names in bothParsersAgree.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("decided");
        const auto row = [](const char *tag, const char *name, const char *body, bool decided) {
            QTest::newRow(tag) << QString::fromLatin1(name) << QByteArray(body) << decided;
        };
        // Bars, every key, in both the order the server writes and another.
        row("bars, every key", "AllChanBars-3",
            R"([{"H":10.5,"L":9.5,"B":{"I":"2024-01-05 09:31:00","O":10,"H":10.6,"L":9.4,"C":10.2,"Vl":12345.5,"D":0.1,"A":-0.2,"V":0.3},"I":7,"C":true},)"
            R"({"I":8,"C":false,"B":{"V":-1e-3,"A":2E2,"D":0,"Vl":1,"C":3,"L":1,"H":4,"O":2,"I":"2024-01-05"},"L":0,"H":0}])",
            true);
        row("bars, absent keys and nulls", "AllChanBars-3",
            R"([{},{"H":null,"L":null,"B":null,"I":null,"C":null},{"B":{"I":null,"O":null,"D":null,"A":null,"V":null}}])", true);
        // 9007199254740993 is 2^53 + 1, which a double cannot hold, so an index read through a
        // double would come out one too low. The last value is the largest signed 64-bit integer.
        row("64-bit and negative indexes", "AllChanBars-3", R"([{"I":9007199254740993},{"I":-5},{"I":9223372036854775807}])", true);
        row("empty list", "AllChanBars-3", "[]", true);
        row("increment", "LastChangedKLine-1", R"([{"I":1,"B":{"I":"2024-01-05","C":11}},{"I":2,"B":{"I":"2024-01-08"}}])", true);
        row("integer zero with a sign", "AllChanBars-3", R"([{"H":-0,"L":-0.0,"B":{"O":0e5,"H":-0E-2,"D":-0}}])", true);
        row("long, non-ASCII and escaped time texts", "AllChanBars-3",
            R"([{"B":{"I":"2024-01-05T09:30:00.123456+08:00"}},{"B":{"I":"２０２４-01-05"}},{"B":{"I":"2024-01-05\u0020\t"}}])", true);
        row("unknown keys of every type", "AllChanBars-3",
            R"([{"X":[1,{"y":null,"z":[true,"s"]}],"Y":-1.5e3,"I":4,"Z":{}}])", true);
        // Points and zones.
        row("points, every key", "FenXingPoints-2",
            R"([{"C1":4,"K2":{"I":3,"H":11,"B":{"I":"2024-01-05","H":11.5}},"K1":{"I":2},"K3":null,"Q":true,"S":"C2","F":"A1","H":true,"S3":"▼▽","C":"x","F1":"y","M":"z"},)"
            "{\"C1\":1,\"S\":\"a\\\"b\\\\n\\u4e2d\",\"Q\":null,\"H\":null,\"S3\":null,\"F\":null}]", true);
        row("point update", "FenXingPointsUpdate-2", R"([{"C1":1,"K2":{"I":5}}])", true);
        row("zones", "ZhongShu-1",
            R"([{"zsLst":[{"C1":4,"K2":{"I":1}},{"C1":1,"K2":{"I":3}}],"BD":{"C1":4,"K2":{"I":1,"H":12}},"CE":{"C1":1,"K2":{"I":3,"L":9}}},)"
            R"({"zsLst":null,"BD":null},{}])", true);
        row("zone update", "ZhongShuUpdate-1", R"([{"zsLst":[]}])", true);
        row("signals", "UpdateBuyALL", R"(["2024-01-05,一买,x","no comma","tail,"])", true);
        // Left to the JSON value path, which gives the usual result.
        row("index as text", "AllChanBars-3", R"([{"I":1},{"I":"2"}])", false);
        row("fractional index", "LastChangedKLine-1", R"([{"I":1.5}])", false);
        // The way the number is written decides: 5.0 equals 5, yet the parser leaves it to the
        // other path.
        row("whole number written as a fraction", "AllChanBars-3", R"([{"I":5.0}])", false);
        // One more than the largest index accepted in the rows above.
        row("index past 64 bits", "AllChanBars-3", R"([{"I":9223372036854775808}])", false);
        row("price as text", "AllChanBars-3", R"([{"B":{"O":"10"}}])", false);
        row("time as a number", "AllChanBars-3", R"([{"B":{"I":20240105}}])", false);
        row("flag as a number", "AllChanBars-3", R"([{"C":1}])", false);
        row("item not an object", "AllChanBars-3", R"([{"I":1},2])", false);
        row("raw bar not an object", "AllChanBars-3", R"([{"B":[]}])", false);
        // A double ends near 1.8e308, so this has no finite value; 1e-400 in the next row lies
        // below the smallest double above zero.
        row("number too large", "AllChanBars-3", R"([{"H":1e400}])", false);
        row("number too small", "AllChanBars-3", R"([{"H":1e-400}])", false);
        row("not a number", "AllChanBars-3", R"([{"H":NaN}])", false);
        row("invalid JSON", "AllChanBars-3", R"([{"I":1},{)", false);
        row("invalid JSON in an unknown key", "AllChanBars-3", R"([{"X":[1,,2],"I":1}])", false);
        row("invalid literal in an unknown key", "AllChanBars-3", R"([{"X":tru,"I":1}])", false);
        row("text after the list", "AllChanBars-3", R"([{"I":1}] [2])", false);
        row("repeated key", "AllChanBars-3", R"([{"I":1,"I":2}])", false);
        row("escaped key", "AllChanBars-3", R"([{"\u0049":3}])", false);
        row("lone surrogate", "FenXingPoints-2", R"([{"S":"\ud800"}])", false);
        row("leading blank", "AllChanBars-3", R"( [{"I":1}])", false);
        row("an object", "AllChanBars-3", R"({"I":1})", false);
        row("a word", "ZhongShu-1", "nothing", false);
        // K1 and M are accepted in the "every key" row; here a wrong type in them is enough to
        // make the parser decline.
        row("unkept point bar checked", "FenXingPoints-2", R"([{"K1":{"I":"x"}}])", false);
        row("unkept point text checked", "FenXingPoints-2", R"([{"M":5}])", false);
        row("zone list not a list", "ZhongShu-1", R"([{"zsLst":{}}])", false);
        row("signal item not a text", "UpdateBuyALL", R"(["a,b",5,{"k":"v"}])", false);
        row("signal as one text", "UpdateBuyALL", "a,b", false);
        row("weighting", "LastWGHT-1", R"([{"Nums":[1]}])", false);
        row("unknown kind", "Other-1", "[]", false);
        row("no level", "AllChanBars", R"([{"I":1}])", false);
    }
    void bothParsersAgree()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, body);
        QFETCH(bool, decided);
        const Outcome reference = applyOnce(name, body, false);
        // Keeps its value if parseBody throws, since applyOnce then never reaches the assignment.
        bool parserDecided = false;
        const Outcome parsed = applyOnce(name, body, true, &parserDecided);
        QCOMPARE(parserDecided, decided);
        // QCOMPARE leaves the test at the first difference, so the error, the shortest clue, is
        // compared before the log and the store.
        QCOMPARE(parsed.error, reference.error);
        QCOMPARE(parsed.log, reference.log);
        QCOMPARE(parsed.store, reference.store);
    }

    // A list in a buffer with room after it is read in place, and one without
    // room is read from a padded copy, with the same result.
    void paddingOrCopy()
    {
        const QByteArray body = R"([{"I":1,"B":{"I":"2024-01-05","C":11}}])";
        QByteArray padded = body;
        // The blanks only provide room: the length passed below is still that of the body, and the
        // last argument tells how large the buffer is.
        padded.append(QByteArray(int(chartPushParser::padding), ' '));
        const auto inPlace = chartPushParser::parseBody(u"AllChanBars-1", padded.constData(), size_t(body.size()),
                                                        size_t(padded.size()));
        const auto copied = chartPushParser::parseBody(u"AllChanBars-1", body.constData(), size_t(body.size()),
                                                       size_t(body.size()));
        QVERIFY(inPlace && copied);
        const auto &a = std::get<QList<ChanBar>>(inPlace->items);
        const auto &b = std::get<QList<ChanBar>>(copied->items);
        QCOMPARE(a.size(), 1);
        QCOMPARE(storeDump::bar(a.first()), storeDump::bar(b.first()));
        // Compares with the number in the body, because two equally wrong reads would pass the
        // line above.
        QCOMPARE(a.first().B.C, 11.0);
    }
};

// Nothing here needs a window, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestChartPushParser)
#include "test_chart_push_parser.moc"
