/*
 * Pins down, row by row, how a stock code gains and loses its market prefix. One function puts sh,
 * sz or bj before a six-digit code according to its first digit, the other takes a prefix off. A
 * code that fits no rule gets no prefix, though blanks around it still go.
 */
#include "core/base/StockCode.h"

#include <QTest>

class TestStockCode : public QObject {
    Q_OBJECT
private slots:
    void toServerCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("expected");
        QTest::newRow("6 → sh") << "600519" << "sh600519";
        QTest::newRow("0 → sz") << "000001" << "sz000001";
        QTest::newRow("3 → sz") << "300750" << "sz300750";
        QTest::newRow("4 → bj") << "430047" << "bj430047";
        QTest::newRow("8 → bj") << "830799" << "bj830799";
        QTest::newRow("upper prefix lower-cased") << "SH600519" << "sh600519";
        QTest::newRow("mixed prefix") << "Sz000001" << "sz000001";
        QTest::newRow("blanks removed first") << "  600519 " << "sh600519";
        QTest::newRow("hf only lower-cased") << "HF123" << "hf123";
        QTest::newRow("five digits unchanged") << "60051" << "60051";
        QTest::newRow("seven digits unchanged") << "6005190" << "6005190";
        // Six digits alone are not enough: no market is chosen for a leading 9, so the code stays
        // bare.
        QTest::newRow("other first digit") << "900901" << "900901";
        QTest::newRow("letters kept") << "AAPL" << "AAPL";
        // The first character is a full-width six, which Unicode also classes as a digit. Only
        // ASCII digits count towards the six.
        QTest::newRow("full-width digits unchanged") << "６00519" << "６00519";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("blank") << "   " << "";
    }
    void toServerCode()
    {
        QFETCH(QString, code);
        // The leading :: reaches the free function, since inside the class the bare name means
        // this test slot.
        QTEST(::toServerCode(code), "expected");
    }

    void stripMarketPrefix_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("expected");
        QTest::newRow("upper SZ") << "SZ000001" << "000001";
        QTest::newRow("sh") << "sh600519" << "600519";
        QTest::newRow("bj") << "bj430047" << "430047";
        QTest::newRow("hf") << "hfABC" << "ABC";
        QTest::newRow("trimmed after the prefix") << "sh 600519 " << "600519";
        QTest::newRow("no prefix") << " 600519" << "600519";
        // The prefix is looked for before the blanks are trimmed, so here it is not at the start
        // and survives. toServerCode() works the other way round and trims first.
        QTest::newRow("blank before prefix keeps it") << " sh600519" << "sh600519";
        QTest::newRow("empty") << "" << "";
    }
    void stripMarketPrefix()
    {
        QFETCH(QString, code);
        QTEST(::stripMarketPrefix(code), "expected");
    }
};

QTEST_GUILESS_MAIN(TestStockCode)
#include "test_stock_code.moc"
