/*
 * Checks the two ways of reading a number as an integer: one fits the value into the target type,
 * the other just says whether it is an integer already. Both tests are driven by tables, and the
 * first runs each value through qint64 and int, whose limits differ.
 */
#include "core/base/JsonField.h"

#include <QJsonDocument>
#include <QTest>
#include <limits>

namespace {
constexpr qint64 maxLong = std::numeric_limits<qint64>::max();
constexpr qint64 minLong = std::numeric_limits<qint64>::min();
constexpr int maxInt = std::numeric_limits<int>::max();
constexpr int minInt = std::numeric_limits<int>::min();
} // namespace

// Numbers from outside cut to integers: the fraction goes, and a number past
// the range gives its nearest end, never the wrapped value of a plain cast.
class TestJsonField : public QObject {
    Q_OBJECT
private slots:
    void saturatedIntegers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("asLong");
        QTest::addColumn<int>("asInt");
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("whole") << 42.0 << qint64(42) << 42;
        QTest::newRow("fraction") << 7.9 << qint64(7) << 7;
        QTest::newRow("negative fraction") << -7.9 << qint64(-7) << -7;
        QTest::newRow("1e300") << 1e300 << maxLong << maxInt;
        QTest::newRow("-1e300") << -1e300 << minLong << minInt;
        // One more than the largest qint64. A double can hold 2^63 but not 2^63 - 1, so a limit
        // check done in doubles meets its edge exactly here.
        QTest::newRow("2^63") << 9223372036854775808.0 << maxLong << maxInt;
        // Exactly the smallest qint64, so the value itself is in range for that type.
        QTest::newRow("-2^63") << -9223372036854775808.0 << minLong << minInt;
        // Doubles just below 2^63 lie 1024 apart, so this is 2^63 - 1024 and must convert exactly.
        QTest::newRow("largest double below 2^63") << 9223372036854774784.0 << qint64(9223372036854774784) << maxInt;
        QTest::newRow("past int") << 2147483648.5 << qint64(2147483648) << maxInt;
        // Past the int limit by its fraction alone; cutting and clamping both give 2147483647.
        QTest::newRow("int max and a half") << 2147483647.5 << qint64(2147483647) << maxInt;
        QTest::newRow("below int") << -2147483649.0 << qint64(-2147483649) << minInt;
        QTest::newRow("infinity") << inf << maxLong << maxInt;
        QTest::newRow("minus infinity") << -inf << minLong << minInt;
        // Has no nearest end, so it gives 0.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << qint64(0) << 0;
    }
    void saturatedIntegers()
    {
        QFETCH(double, value);
        QFETCH(qint64, asLong);
        QFETCH(int, asInt);
        QCOMPARE(jsonField::saturatedInteger<qint64>(value), asLong);
        QCOMPARE(jsonField::saturatedInteger<int>(value), asInt);
    }

    // The refusing way: only a whole number in range reads as an integer.
    void integersInRangeOnly_data()
    {
        // Wrapped in an array because QJsonDocument holds an array or object at its top level.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("integer");
        QTest::newRow("whole") << QByteArray("[42]") << true;
        // The value counts, not the notation: 6.0 is whole.
        QTest::newRow("written with a point") << QByteArray("[6.0]") << true;
        QTest::newRow("fraction") << QByteArray("[7.9]") << false;
        QTest::newRow("1e300") << QByteArray("[1e300]") << false;
        QTest::newRow("-1e300") << QByteArray("[-1e300]") << false;
        // Digits inside a string are not converted.
        QTest::newRow("text") << QByteArray("[\"5\"]") << false;
    }
    void integersInRangeOnly()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, integer);
        QCOMPARE(jsonField::isInteger(QJsonDocument::fromJson(json).array().at(0)), integer);
    }
};

QTEST_GUILESS_MAIN(TestJsonField)
#include "test_json_field.moc"
