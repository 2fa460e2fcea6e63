/*
 * Feeds short bar series to detectPriceGaps and compares the whole list of gaps that comes back.
 * Rows hold high/low pairs and a first index; barsOf turns them into bars, and gap builds the
 * expected results. A gap opens between neighbouring bars whose ranges do not meet, and later bars
 * narrow it until it is filled.
 */
#include "chart/view/PriceGap.h"
#include "tests/chart/ChartBarFixtures.h"

#include <QTest>

using barFixtures::span;

namespace {

using Ranges = QList<QPair<double, double>>; // (high, low) per bar

QList<ChanBar> barsOf(const Ranges &ranges, qint64 firstIndex)
{
    QList<ChanBar> bars;
    for (qsizetype i = 0; i < ranges.size(); ++i)
        bars.append(span(firstIndex + i, ranges.at(i).first, ranges.at(i).second));
    return bars;
}

// Lets a failed comparison show the gaps themselves, bottom edge first, for example "1 up open
// 10..11".
QString describe(const QList<PriceGap> &gaps)
{
    QStringList out;
    for (const PriceGap &g : gaps)
        out.append(QStringLiteral("%1 %2 %3 %4..%5")
                       .arg(g.barIndex)
                       .arg(g.up ? "up" : "down", g.filled ? "filled" : "open")
                       .arg(g.bottom)
                       .arg(g.top));
    return out.join(QStringLiteral("; "));
}

PriceGap gap(qint64 barIndex, bool up, bool filled, double top, double bottom)
{
    return PriceGap{barIndex, up, filled, top, bottom};
}

} // namespace

class TestPriceGap : public QObject {
    Q_OBJECT
private slots:
    void detection_data()
    {
        QTest::addColumn<Ranges>("ranges");
        QTest::addColumn<qint64>("firstIndex");
        QTest::addColumn<QList<PriceGap>>("expected");

        QTest::newRow("no bars") << Ranges{} << qint64(0) << QList<PriceGap>{};
        QTest::newRow("one bar") << Ranges{{10, 9}} << qint64(0) << QList<PriceGap>{};
        // The gap opens as 10..11, the third bar's low cuts its top to 10.5, and the last low,
        // 9.8, passes the bottom. The top stops at 10, so a filled gap has equal edges.
        QTest::newRow("up gap narrowed then filled")
            << Ranges{{10, 9}, {12, 11}, {11.5, 10.5}, {10.6, 9.8}} << qint64(0)
            << QList<PriceGap>{gap(1, true, true, 10, 10)};
        // In a down gap the top stays at the earlier low, 9, while later highs raise the bottom
        // from 8.5 to 8.8.
        QTest::newRow("down gap narrowed, still open")
            << Ranges{{10, 9}, {8.5, 8}, {8.8, 8.2}} << qint64(0) << QList<PriceGap>{gap(1, false, false, 9, 8.8)};
        QTest::newRow("down gap filled by a high reaching its top")
            << Ranges{{10, 9}, {8.5, 8}, {9, 8.4}} << qint64(0) << QList<PriceGap>{gap(1, false, true, 9, 9)};
        QTest::newRow("low touching the previous high is no gap") << Ranges{{10, 9}, {11, 10}} << qint64(0)
                                                                  << QList<PriceGap>{};
        QTest::newRow("high touching the previous low is no gap") << Ranges{{10, 9}, {9, 8}} << qint64(0)
                                                                  << QList<PriceGap>{};
        QTest::newRow("up gap filled exactly at its bottom")
            << Ranges{{10, 9}, {12, 11}, {11, 10}} << qint64(0) << QList<PriceGap>{gap(1, true, true, 10, 10)};
        QTest::newRow("later bars above the gap leave it alone")
            << Ranges{{10, 9}, {12, 11}, {13, 11.2}} << qint64(0) << QList<PriceGap>{gap(1, true, false, 11, 10)};
        QTest::newRow("barIndex is the second bar's I")
            << Ranges{{10, 9}, {10.5, 9.5}, {12, 11}} << qint64(500) << QList<PriceGap>{gap(502, true, false, 11, 10.5)};
        // Bar 2 fills the first gap and also opens its own, 9..11, which bar 3 fills with its high
        // of 14.
        QTest::newRow("gaps listed in bar order, each scanned on its own")
            << Ranges{{10, 9}, {12, 11}, {9, 8}, {14, 13}} << qint64(0)
            << QList<PriceGap>{gap(1, true, true, 10, 10), gap(2, false, true, 11, 11), gap(3, true, false, 13, 9)};
    }

    void detection()
    {
        QFETCH(Ranges, ranges);
        QFETCH(qint64, firstIndex);
        QFETCH(QList<PriceGap>, expected);
        // The text is compared first because QCOMPARE leaves the function on failure. The second
        // comparison catches differences that six-digit number formatting would hide.
        QCOMPARE(describe(detectPriceGaps(barsOf(ranges, firstIndex))), describe(expected));
        QCOMPARE(detectPriceGaps(barsOf(ranges, firstIndex)), expected);
    }
};

QTEST_GUILESS_MAIN(TestPriceGap)
#include "test_price_gap.moc"
