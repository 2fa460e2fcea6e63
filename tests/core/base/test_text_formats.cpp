#include "core/base/NumberFormat.h"
#include "core/base/UnescapeUnicode.h"

#include <QTest>
#include <limits>

class TestTextFormats : public QObject {
    Q_OBJECT
private slots:
    void numbers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("percent");
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("zero") << 0.0 << "0.00" << "+0.00%";
        QTest::newRow("negative zero") << -0.0 << "0.00" << "+0.00%";
        QTest::newRow("whole") << 3.0 << "3.00" << "+3.00%";
        QTest::newRow("one decimal") << 12.3 << "12.30" << "+12.30%";
        QTest::newRow("rounds down") << 1.234 << "1.23" << "+1.23%";
        QTest::newRow("rounds up") << 1.235001 << "1.24" << "+1.24%";
        // No double is exactly 1.005; the nearest lies slightly below it, so two decimals give
        // 1.00. The value 1.235001 in the row before is clearly above its half and rounds up.
        QTest::newRow("binary value below half") << 1.005 << "1.00" << "+1.00%";
        QTest::newRow("negative") << -0.5 << "-0.50" << "-0.50%";
        // The sign comes from the value, not from the rounded digits: -0.001 prints as -0.00,
        // while negative zero above prints like plain zero.
        QTest::newRow("small negative") << -0.001 << "-0.00" << "-0.00%";
        QTest::newRow("large") << 123456.789 << "123456.79" << "+123456.79%";
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << "--" << "--";
        QTest::newRow("+inf") << inf << "--" << "--";
        QTest::newRow("-inf") << -inf << "--" << "--";
    }
    void numbers()
    {
        QFETCH(double, value);
        QFETCH(QString, price);
        QFETCH(QString, percent);
        QCOMPARE(formatPrice(value), price);
        QCOMPARE(formatPercent(value), percent);
    }

    void unescape_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two chinese") << "\\u5e73\\u5b89" << QString::fromUtf8("平安");
        QTest::newRow("mixed case hex, surrounded") << "a\\u00E9b\\u00e9c" << QString::fromUtf8("aébéc");
        // An escape takes exactly four digits: 0041 becomes A and the last 1 stays as text.
        QTest::newRow("only four digits taken") << "\\u00411" << "A1";
        // G is no hex digit, so the second sequence is also too short, and both stay as written.
        QTest::newRow("too few digits") << "\\u12 and \\u12G4" << "\\u12 and \\u12G4";
        QTest::newRow("upper U is no escape") << "\\U0041" << "\\U0041";
        QTest::newRow("no escapes") << "plain 文本" << QString::fromUtf8("plain 文本");
        // Each escape gives one UTF-16 unit, and the two side by side in the string form a single
        // character.
        QTest::newRow("surrogate pair") << "\\ud83d\\ude00" << QString::fromUtf8("😀");
        // The input is two backslashes and u0041. The first does not protect the second, which
        // still starts an escape, so one backslash and an A remain.
        QTest::newRow("backslash before escape") << "\\\\u0041" << "\\A";
        QTest::newRow("empty") << "" << "";
    }
    void unescape()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(unescapeUnicode(input), expected);
    }
};

QTEST_GUILESS_MAIN(TestTextFormats)
#include "test_text_formats.moc"
