#include "core/quotes/WatchStock.h"

#include <QJsonDocument>
#include <QTest>

class TestWatchStock : public QObject {
    Q_OBJECT
private slots:
    void writesKeysInOrderAndReadsBack()
    {
        const WatchStock quoted{.code = "sh600000", .name = "浦发银行", .price = 7.83, .change = -0.05,
                                .changePct = -0.63, .volume = 12345600, .turnover = 98760000, .open = 7.9,
                                .high = 7.95, .low = 7.8, .turnoverRate = 0.42, .addedAt = 1704441600123};
        const QByteArray json = quoted.toJson().toJson();
        QCOMPARE(json, QByteArray("{\"code\":\"sh600000\",\"name\":\"浦发银行\",\"price\":7.83,\"change\":-0.05,"
                                  "\"changePct\":-0.63,\"volume\":12345600,\"turnover\":98760000,\"open\":7.9,"
                                  "\"high\":7.95,\"low\":7.8,\"turnoverRate\":0.42,\"addedAt\":1704441600123}"));
        QCOMPARE(WatchStock::fromJson(QJsonDocument::fromJson(json).object()), quoted);

        const WatchStock fresh{.code = "sz000001"};
        const QByteArray freshJson = fresh.toJson().toJson();
        QVERIFY(freshJson.contains("\"volume\":null,\"turnover\":null"));
        QCOMPARE(WatchStock::fromJson(QJsonDocument::fromJson(freshJson).object()), fresh);
    }

    void readsMissingAndMistypedKeysAsDefaults()
    {
        const QJsonObject o = QJsonDocument::fromJson("{\"code\":\"sh600519\",\"price\":\"12\",\"volume\":\"5\","
                                                      "\"turnover\":3,\"high\":10}")
                                  .object();
        const WatchStock expected{.code = "sh600519", .turnover = 3, .high = 10};
        QCOMPARE(WatchStock::fromJson(o), expected);
    }

    void copyReplacesChosenFieldsOnly()
    {
        const WatchStock row{.code = "sh600000", .name = "浦发银行", .price = 7.8, .volume = 100, .addedAt = 5};
        const WatchStock copy = row.copyWith({.price = 8, .turnover = 2000});
        const WatchStock expected{.code = "sh600000", .name = "浦发银行", .price = 8, .volume = 100, .turnover = 2000,
                                  .addedAt = 5};
        QCOMPARE(copy, expected);
        QCOMPARE(row.copyWith({}), row);
    }
};

QTEST_GUILESS_MAIN(TestWatchStock)
#include "test_watch_stock.moc"
