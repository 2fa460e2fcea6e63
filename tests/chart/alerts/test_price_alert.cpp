/*
 * Checks how a PriceAlert is written to JSON and read back: the exact text, a full round trip, the
 * defaults for absent or null keys, and the values that raise AppError. Reading tests mostly start
 * from JSON text through parse(), so they cover the number forms that Qt's parser yields.
 */
#include "chart/alerts/PriceAlert.h"
#include "core/base/AppError.h"
#include "core/base/OrderedJson.h"

#include <QJsonDocument>
#include <QTest>
#include <limits>

namespace {

// Malformed text gives an empty object, which fromJson() reads as a default alert, so a typo in a
// test's JSON shows up as defaults and not as a parse error.
QJsonObject parse(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

} // namespace

class TestPriceAlert : public QObject {
    Q_OBJECT
private slots:
    void writesKeysInOrder()
    {
        PriceAlert alert;
        alert.id = QStringLiteral("1704441600000");
        alert.code = QStringLiteral("600000");
        alert.type = QStringLiteral("down");
        alert.price = 9.85;
        alert.createdAt = 1704441600000;
        // Compares bytes, since a QJsonObject would sort its keys and lose the order under test.
        // An absent note is written as null, and the millisecond time stays a plain integer.
        QCOMPARE(alert.toJson().toJson(),
                 QByteArray("{\"id\":\"1704441600000\",\"code\":\"600000\",\"type\":\"down\",\"price\":9.85,"
                            "\"note\":null,\"enabled\":true,\"createdAt\":1704441600000,\"lastNotifiedAt\":0}"));
    }

    void roundTrip()
    {
        // Apart from type, the fields get values that differ from the defaults, so one lost in
        // writing or reading breaks the comparison. The note also takes non-ASCII text through
        // UTF-8.
        PriceAlert alert;
        alert.id = QStringLiteral("17");
        alert.code = QStringLiteral("sz000001");
        alert.price = 12.5;
        alert.note = QStringLiteral("备注");
        alert.enabled = false;
        alert.createdAt = 17;
        alert.lastNotifiedAt = 1704441600123;
        QCOMPARE(PriceAlert::fromJson(parse(alert.toJson().toJson())), alert);
    }

    void readsDefaults_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("empty object") << QByteArray("{}");
        // A null counts as an absent key, also for the fields that are not optional.
        QTest::newRow("all null") << QByteArray("{\"id\":null,\"code\":null,\"type\":null,\"price\":null,\"note\":null,"
                                                "\"enabled\":null,\"createdAt\":null,\"lastNotifiedAt\":null}");
    }

    void readsDefaults()
    {
        QFETCH(QByteArray, json);
        const PriceAlert alert = PriceAlert::fromJson(parse(json));
        QCOMPARE(alert, PriceAlert());
        QCOMPARE(alert.type, QStringLiteral("up"));
        QVERIFY(alert.enabled && alert.isUp() && !alert.note);
    }

    void acceptsAnyNumberAsPrice()
    {
        QCOMPARE(PriceAlert::fromJson(parse("{\"price\":10}")).price, 10.0);
        // A whole number written with a decimal point is accepted for the integer field; 1.5 is
        // refused in refusesUnreadable().
        QCOMPARE(PriceAlert::fromJson(parse("{\"price\":6.0,\"createdAt\":6.0}")).createdAt, qint64(6));
    }

    void refusesUnreadable_data()
    {
        QTest::addColumn<QJsonObject>("object");
        // JSON text has no form for infinity or NaN, so these two rows build the object directly.
        QTest::newRow("infinite price") << QJsonObject{{"price", std::numeric_limits<double>::infinity()}};
        QTest::newRow("NaN price") << QJsonObject{{"price", std::numeric_limits<double>::quiet_NaN()}};
        QTest::newRow("price as text") << parse("{\"price\":\"10\"}");
        QTest::newRow("enabled as number") << parse("{\"enabled\":1}");
        QTest::newRow("fractional createdAt") << parse("{\"createdAt\":1.5}");
    }

    void refusesUnreadable()
    {
        QFETCH(QJsonObject, object);
        QVERIFY_THROWS_EXCEPTION(AppError, PriceAlert::fromJson(object));
    }

    void refusesToWriteNonFinitePrice()
    {
        PriceAlert alert;
        alert.price = std::numeric_limits<double>::infinity();
        // Writing refuses the value too, so it raises an error before any text exists.
        QVERIFY_THROWS_EXCEPTION(AppError, alert.toJson());
    }
};

QTEST_GUILESS_MAIN(TestPriceAlert)
#include "test_price_alert.moc"
