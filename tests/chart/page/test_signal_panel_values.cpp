/*
 * Checks signalPanelValues, which turns the chart's points, a JSON weighting and a list of signal
 * texts into the values of a panel. Each test pairs a _data table with a function that makes one
 * call and compares the result fields it is about. Two of the tables build on withCurrent, which
 * puts the tested point second to last, because the last point counts as a stroke that has not
 * finished. The grid text rows leave points and signals empty.
 */
#include "chart/page/SignalPanelValues.h"
#include "core/ui/Theme.h"

#include <QJsonArray>
#include <QTest>

using Badge = SignalPanelValues::Badge;

namespace {

ChanPoint point(bool q, const QString &s, std::optional<QString> s3 = std::nullopt, bool h = false)
{
    ChanPoint p;
    p.Q = q;
    p.S = s;
    p.S3 = std::move(s3);
    p.H = h;
    return p;
}

// The current point, then the stroke still running.
QList<ChanPoint> withCurrent(const ChanPoint &current)
{
    // The trailing point has Q, H and both marks set, so reading the last element instead of the
    // one before it would show up as a wrong fractal mark.
    return {point(false, QStringLiteral("B1")), current, point(true, QStringLiteral("C1"), QStringLiteral("▼▼"), true)};
}

} // namespace

Q_DECLARE_METATYPE(std::optional<QString>)

class TestSignalPanelValues : public QObject {
    Q_OBJECT
private slots:
    void currentSignal_data()
    {
        QTest::addColumn<QList<ChanPoint>>("points");
        QTest::addColumn<QStringList>("signalList");
        QTest::addColumn<QString>("text"); // empty: "暂无信号"
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("bold");
        const QColor red = Theme::rising, green = Theme::falling;
        const QStringList signalList{QStringLiteral("5分钟一买 10.00"), QStringLiteral("5分钟二卖 11.00")};
        QTest::newRow("no points, no signals") << QList<ChanPoint>() << QStringList() << "" << QColor() << false;
        // Without a current point the last signal text is shown, not bold: a sell in the rising
        // colour, a buy in the falling one.
        QTest::newRow("no points, last signal a sell") << QList<ChanPoint>() << signalList << "5分钟二卖 11.00" << red << false;
        // A single point is only the running stroke, so there is still no current point and the
        // later of the two signals decides.
        QTest::newRow("one point, last signal a buy")
            << QList<ChanPoint>{point(true, QStringLiteral("C2"), QStringLiteral("▼▼"), true)}
            << QStringList{QStringLiteral("卖"), QStringLiteral("30分钟三买")} << "30分钟三买" << green << false;
        QTest::newRow("Q true: red") << withCurrent(point(true, QStringLiteral("E1"))) << signalList << "正在走红E1" << red << true;
        QTest::newRow("Q false: green") << withCurrent(point(false, QStringLiteral("C2"))) << QStringList() << "正在走绿C2" << green << true;
        QTest::newRow("empty label") << withCurrent(point(true, QString())) << QStringList() << "正在走红" << red << true;
    }
    void currentSignal()
    {
        QFETCH(QList<ChanPoint>, points);
        QFETCH(QStringList, signalList);
        QFETCH(QString, text);
        const SignalPanelValues v = signalPanelValues(points, QJsonValue(), signalList);
        QCOMPARE(v.fractalCount, points.size());
        // An empty text stands for no value at all; returning here keeps the lines below from
        // reading an empty optional.
        if (text.isEmpty()) {
            QVERIFY(!v.current);
            return;
        }
        QVERIFY(v.current);
        QCOMPARE(v.current->text, text);
        QTEST(v.current->colour, "colour");
        QTEST(v.current->bold, "bold");
    }

    void divergences_data()
    {
        QTest::addColumn<QList<ChanPoint>>("points");
        QTest::addColumn<bool>("fractal");
        QTest::addColumn<bool>("trend");
        QTest::addColumn<bool>("price");
        // Only the exact labels C2 and E2 let the marks count. E2x begins like E2 and must still
        // give none.
        for (const QString &label : {QStringLiteral("C2"), QStringLiteral("E2"), QStringLiteral("C1"), QStringLiteral("E2x")}) {
            const bool marked = label == QLatin1String("C2") || label == QLatin1String("E2");
            // The first character is the trend mark and the second the price mark, and only a
            // filled ▼ sets one: ▼▽ on C2 gives trend without price, and a lone ▼ has no second
            // character to read.
            const auto row = [&](const char *marks, const std::optional<QString> &s3, bool trend, bool price) {
                QTest::addRow("%s %s", qPrintable(label), marks)
                    << withCurrent(point(true, label, s3)) << false << (marked && trend) << (marked && price);
            };
            row("▼▼", QStringLiteral("▼▼"), true, true);
            row("▼▽", QStringLiteral("▼▽"), true, false);
            row("▽▼", QStringLiteral("▽▼"), false, true);
            row("▼", QStringLiteral("▼"), true, false);
            row("absent", std::nullopt, false, false);
        }
        QTest::newRow("H with another label: fractal alone")
            << withCurrent(point(false, QStringLiteral("B1"), QStringLiteral("▼▼"), true)) << true << false << false;
        QTest::newRow("H with C2 ▼▼: all three")
            << withCurrent(point(false, QStringLiteral("C2"), QStringLiteral("▼▼"), true)) << true << true << true;
        // With two points the current one is the first, B1 without marks, so nothing set on C2 may
        // show.
        QTest::newRow("the running stroke's marks do not count")
            << QList<ChanPoint>{point(false, QStringLiteral("B1")), point(true, QStringLiteral("C2"), QStringLiteral("▼▼"), true)}
            << false << false << false;
        QTest::newRow("one point: none")
            << QList<ChanPoint>{point(true, QStringLiteral("C2"), QStringLiteral("▼▼"), true)} << false << false << false;
    }
    void divergences()
    {
        QFETCH(QList<ChanPoint>, points);
        const SignalPanelValues v = signalPanelValues(points, QJsonValue(), {});
        QTEST(v.fractalMark, "fractal");
        QTEST(v.trendMark, "trend");
        QTEST(v.priceMark, "price");
    }

    void gridText_data()
    {
        QTest::addColumn<QJsonValue>("weighting");
        QTest::addColumn<std::optional<QString>>("expected");
        QTest::newRow("one digit and words") << QJsonValue(QStringLiteral("1.词")) << std::optional<QString>(QStringLiteral("词"));
        // The text is cut at the first point only, and only after a short first part: 12 is
        // dropped and 5 stays, while the three characters of abc keep the text whole.
        QTest::newRow("12.5 and words") << QJsonValue(QStringLiteral("12.5 词")) << std::optional<QString>(QStringLiteral("5 词"));
        QTest::newRow("more points kept") << QJsonValue(QStringLiteral("3.网格 1.5 元.止")) << std::optional<QString>(QStringLiteral("网格 1.5 元.止"));
        QTest::newRow("long first part: whole") << QJsonValue(QStringLiteral("abc.def")) << std::optional<QString>(QStringLiteral("abc.def"));
        QTest::newRow("no point: whole") << QJsonValue(QStringLiteral("网格提示")) << std::optional<QString>(QStringLiteral("网格提示"));
        QTest::newRow("empty") << QJsonValue(QString()) << std::optional<QString>();
        QTest::newRow("nothing after the ordinal") << QJsonValue(QStringLiteral("1.")) << std::optional<QString>();
        // Anything but a string gives no text, even a list that holds a usable string.
        QTest::newRow("a number") << QJsonValue(1.5) << std::optional<QString>();
        QTest::newRow("a list") << QJsonValue(QJsonArray{QStringLiteral("1.词")}) << std::optional<QString>();
        QTest::newRow("none yet") << QJsonValue(QJsonValue::Undefined) << std::optional<QString>();
    }
    void gridText()
    {
        QFETCH(QJsonValue, weighting);
        QTEST(signalPanelValues({}, weighting, {}).gridText, "expected");
    }
};

QTEST_MAIN(TestSignalPanelValues)
#include "test_signal_panel_values.moc"
