#include "devserver/ChartSeriesBook.h"
#include "devserver/DevAiAnalysis.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

class TestDevAiAnalysis : public QObject {
    Q_OBJECT
private slots:
    void resultFromTheDailyPoints()
    {
        ChartSeriesBook book;
        const QString body = DevAiAnalysis::resultBody(book, QStringLiteral("sh600519"));
        // The keys in the server's order.
        QVERIFY(body.startsWith(QStringLiteral("{\"code\":\"sh600519\",\"summary\":")));
        const QJsonObject result = QJsonDocument::fromJson(body.toUtf8()).object();
        QCOMPARE(result.value("analysisDate").toString(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        QVERIFY(result.value("summary").toString().contains(QStringLiteral("\r\n")));
        QVERIFY(!result.contains("error"));

        const QJsonArray levels = result.value("priceLevels").toArray();
        QCOMPARE(levels.size(), 5);
        // Both spellings and both kinds of type, as the real server mixes them.
        QVERIFY(levels.at(0).toObject().value("type").isDouble());
        QVERIFY(levels.at(1).toObject().value("Type").isString());
        QVERIFY(levels.at(1).toObject().contains("Price"));
        // The support stands at the newest bottom fractal of the daily series.
        const QList<ChanPoint> &points = book.series(QStringLiteral("sh600519"), 3).points();
        auto bottom = std::find_if(points.rbegin(), points.rend(), [](const ChanPoint &p) { return !p.isTop(); });
        QVERIFY(bottom != points.rend());
        QCOMPARE(levels.at(0).toObject().value("price").toDouble(), bottom->K2.B.L);
        double previous = 1e18;
        for (const int i : {1, 3, 2, 0, 4}) { // resistance, sell, buy, support, stop loss: falling prices
            const QJsonObject level = levels.at(i).toObject();
            const double price = level.contains("price") ? level.value("price").toDouble() : level.value("Price").toDouble();
            QVERIFY2(price < previous, qPrintable(QString::number(i)));
            previous = price;
        }
    }

    void beijingCodesFail()
    {
        ChartSeriesBook book;
        const QJsonObject result = QJsonDocument::fromJson(DevAiAnalysis::resultBody(book, QStringLiteral("bj830799")).toUtf8()).object();
        QCOMPARE(result.value("code").toString(), QStringLiteral("bj830799"));
        QCOMPARE(result.value("error").toString(), DevAiAnalysis::unsupportedText);
    }

    void markedStockCarriesEveryBadge()
    {
        ChartSeriesBook book;
        for (int step = 0; step < 300; ++step) {
            const QList<ChanPoint> &points = book.series(ChartSeriesBook::markedStock, 3).points();
            QVERIFY(points.size() >= 2);
            const ChanPoint &current = points.at(points.size() - 2);
            QCOMPARE(current.S, QStringLiteral("C2"));
            QCOMPARE(current.S3, std::optional<QString>(QStringLiteral("▼▼")));
            QVERIFY(current.H);
            book.livePushes(ChartSeriesBook::markedStock); // live steps keep the mark
        }
    }
};

QTEST_MAIN(TestDevAiAnalysis)
#include "test_dev_ai_analysis.moc"
