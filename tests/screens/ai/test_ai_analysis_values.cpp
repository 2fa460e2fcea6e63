/*
 * Table-driven checks of the values the AI analysis screens derive from codes and JSON: completed
 * stock codes and their cache keys, the texts and colour of a price level card, the summary
 * paragraph, the error text, and whether a cached result may be shown on a given day. A function
 * whose name ends in _data fills rows that Qt Test feeds one by one to the slot of the same name.
 * The functions are called directly, and the card is built without a server, so the tests share no
 * state and can run in any order.
 */
#include "core/ui/ParagraphLabel.h"
#include "core/ui/Theme.h"
#include "core/ui/TintedBadge.h"
#include "screens/ai/AiAnalysisResult.h"
#include "screens/ai/AiPriceLevelCard.h"
#include "screens/ai/AiStockCode.h"

#include <QApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QTest>

namespace {
// Text that does not parse gives an empty object, so a typo in a literal shows up as missing
// fields and not as a parse error.
QJsonObject object(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}
} // namespace

class TestAiAnalysisValues : public QObject {
    Q_OBJECT
private slots:
    // Trimming comes before the prefix test and lower-casing applies to the whole code: "
    // sh600519 " and "SH600519" both end as "sh600519". A blank code stays empty instead of
    // getting a market prefix, and its key is the bare "ai_cache_".
    void completedCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("key");
        QTest::newRow("empty") << "" << "" << "ai_cache_";
        QTest::newRow("blank") << "   " << "" << "ai_cache_";
        QTest::newRow("sh kept") << "sh600519" << "sh600519" << "ai_cache_sh600519";
        QTest::newRow("sz kept") << "sz000001" << "sz000001" << "ai_cache_sz000001";
        QTest::newRow("bj kept") << "bj830799" << "bj830799" << "ai_cache_bj830799";
        QTest::newRow("hf kept") << "hf123456" << "hf123456" << "ai_cache_hf123456";
        QTest::newRow("6 → sh") << "600519" << "sh600519" << "ai_cache_sh600519";
        QTest::newRow("0 → sz") << "000001" << "sz000001" << "ai_cache_sz000001";
        QTest::newRow("3 → sz") << "300750" << "sz300750" << "ai_cache_sz300750";
        QTest::newRow("4 → bj") << "430047" << "bj430047" << "ai_cache_bj430047";
        QTest::newRow("8 → bj") << "830799" << "bj830799" << "ai_cache_bj830799";
        QTest::newRow("other digit → sh") << "900901" << "sh900901" << "ai_cache_sh900901";
        QTest::newRow("letters → sh, as the server writes it") << "AAPL" << "shaapl" << "ai_cache_shaapl";
        QTest::newRow("upper prefix lower-cased") << "SH600519" << "sh600519" << "ai_cache_sh600519";
        QTest::newRow("mixed prefix lower-cased") << "sZ000001" << "sz000001" << "ai_cache_sz000001";
        QTest::newRow("upper HF") << "HF123" << "hf123" << "ai_cache_hf123";
        QTest::newRow("blank before") << " 600519" << "sh600519" << "ai_cache_sh600519";
        QTest::newRow("blanks around a prefix") << "  sh600519 " << "sh600519" << "ai_cache_sh600519";
    }
    void completedCode()
    {
        QFETCH(QString, code);
        QTEST(completedAiStockCode(code), "expected");
        // The key is built from the completed code, so "600519", " 600519" and "SH600519" share
        // one cache entry.
        QTEST(aiCacheKey(completedAiStockCode(code)), "key");
    }

    void levelCard_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("detail");
        // Red marks support and buy points, green marks resistance, sell points and stop loss.
        // Grey is for a type text outside the five known kinds.
        const QColor red = Theme::rising, green = Theme::falling, grey = Theme::textSecondary;
        QTest::newRow("0 support") << QByteArray(R"({"type":0,"label":"近期支撑","price":10})") << "支撑" << red << "近期支撑" << "10.00 元" << "";
        QTest::newRow("1 resistance, empty label") << QByteArray(R"({"type":1,"label":"","price":12.5})") << "压力" << green << "压力位" << "12.50 元" << "";
        // 8.456 is rounded to two decimals, giving 8.46. The capitalised keys are read when the
        // lower-case ones are absent.
        QTest::newRow("2 buy point") << QByteArray(R"({"Type":2,"Price":8.456,"Detail":"回踩"})") << "买点" << red << "买点位" << "8.46 元" << "回踩";
        QTest::newRow("3 sell point") << QByteArray(R"({"type":3,"Label":"反弹卖点","price":9})") << "卖点" << green << "反弹卖点" << "9.00 元" << "";
        QTest::newRow("4 stop loss") << QByteArray(R"({"Type":4,"price":7.1})") << "止损" << green << "止损位" << "7.10 元" << "";
        QTest::newRow("9 counts as support") << QByteArray(R"({"type":9,"price":1})") << "支撑" << red << "支撑位" << "1.00 元" << "";
        QTest::newRow("type text of the five") << QByteArray(R"({"type":"SellPoint","price":3})") << "卖点" << green << "卖点位" << "3.00 元" << "";
        QTest::newRow("other text shown grey") << QByteArray(R"({"type":"Pivot","price":3})") << "Pivot" << grey << "Pivot位" << "3.00 元" << "";
        QTest::newRow("no type") << QByteArray(R"({"price":2})") << "支撑" << red << "支撑位" << "2.00 元" << "";
        // A null under the lower-case key counts as absent, so "Type":1 decides. Compare the last
        // row, where a lower-case key with a value wins over the capitalised one.
        QTest::newRow("null type, capitalised present") << QByteArray(R"({"type":null,"Type":1,"price":2})") << "压力" << green << "压力位" << "2.00 元" << "";
        // A price given as a string is not converted: it reads as 0 and shows "0.00 元".
        QTest::newRow("Price as text") << QByteArray(R"({"type":0,"Price":"12.5"})") << "支撑" << red << "支撑位" << "0.00 元" << "";
        QTest::newRow("lower key wins") << QByteArray(R"({"label":"a","Label":"b","price":1,"Price":2})") << "支撑" << red << "a" << "1.00 元" << "";
    }
    void levelCard()
    {
        QFETCH(QByteArray, json);
        const QJsonObject level = QJsonDocument::fromJson(json).object();
        const PriceLevelCardTexts texts = priceLevelCardTexts(level);
        QTEST(texts.kindName, "kind");
        QTEST(texts.colour, "colour");
        QTEST(texts.title, "title");
        QTEST(texts.price, "price");
        QTEST(texts.detail, "detail");

        // The card shows the same, the price in the kind's colour, the detail only when there is one.
        AiPriceLevelCard card(level);
        QCOMPARE(card.badge()->text(), texts.kindName);
        QCOMPARE(card.titleLabel()->text(), texts.title);
        QCOMPARE(card.priceLabel()->text(), texts.price);
        QCOMPARE(card.priceLabel()->palette().color(QPalette::WindowText), texts.colour);
        // detailLabel() is null when the level has no detail, so callers must test it before use.
        // This row check covers both cases.
        QCOMPARE(card.detailLabel() != nullptr, !texts.detail.isEmpty());
        QCOMPARE(card.titleLabel()->textFormat(), Qt::PlainText);
    }

    void markupStaysPlain()
    {
        // A QLabel left on automatic format would take these tags for rich text and hide them from
        // the user. Server text has to appear letter by letter.
        AiPriceLevelCard card(object(R"({"label":"<b>粗</b>","detail":"<i>x</i>","price":1})"));
        QCOMPARE(card.titleLabel()->text(), QStringLiteral("<b>粗</b>"));
        QCOMPARE(card.detailLabel()->paragraph(), QStringLiteral("<i>x</i>")); // shown as given
        // 12 × 1.4 = 16.8, rounded to 17 whole pixels.
        QCOMPARE(card.detailLabel()->linePixels(), 17); // 12 px on lines of 1.4
    }

    void summaryParagraph_data()
    {
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("expected");
        // A run of line breaks becomes one space, whatever its mix: "\r\n\r\n" between the first
        // two parts gives a single space, and so does the lone "\r" before the last.
        QTest::newRow("crlf runs") << "第一段\r\n\r\n第二段\n第三段\r末" << "第一段 第二段 第三段 末";
        QTest::newRow("trimmed") << "\r\n  摘要  \n" << "摘要";
        QTest::newRow("no breaks") << "一句话" << "一句话";
        QTest::newRow("empty") << "" << "";
    }
    void summaryParagraph()
    {
        QFETCH(QString, summary);
        QTEST(aiAnalysisResult::summaryParagraph(summary), "expected");
    }

    void cachedResultShowsOnlyOnItsDay_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("showable");
        QTest::newRow("today") << QByteArray(R"({"analysisDate":"2025-03-07","summary":"s"})") << true;
        QTest::newRow("today, null error") << QByteArray(R"({"analysisDate":"2025-03-07","error":null})") << true;
        QTest::newRow("yesterday") << QByteArray(R"({"analysisDate":"2025-03-06"})") << false;
        // "2025-3-7" names the same day as the date passed in, yet it is refused: the date has to
        // be in the padded form "2025-03-07".
        QTest::newRow("unpadded date") << QByteArray(R"({"analysisDate":"2025-3-7"})") << false;
        QTest::newRow("no date") << QByteArray(R"({"summary":"s"})") << false;
        // An error with a value blocks the result even on its own day, while a null error, two
        // rows up from "yesterday"'s successor, counts as none.
        QTest::newRow("today with error") << QByteArray(R"({"analysisDate":"2025-03-07","error":"x"})") << false;
    }
    void cachedResultShowsOnlyOnItsDay()
    {
        QFETCH(QByteArray, json);
        // The day is passed in rather than read from the clock, so the rows hold on whatever date
        // the tests run.
        QTEST(aiAnalysisResult::isShowableOn(QJsonDocument::fromJson(json).object(), QDate(2025, 3, 7)), "showable");
    }

    void errorText()
    {
        QCOMPARE(aiAnalysisResult::errorText(object(R"({"error":"额度不足"})")), QStringLiteral("额度不足"));
        QCOMPARE(aiAnalysisResult::errorText(object(R"({"error":42})")), QStringLiteral("42"));
        // An error that is not a string is still shown: a number as its digits, an object as
        // compact JSON without spaces.
        QCOMPARE(aiAnalysisResult::errorText(object(R"({"error":{"a":1}})")), QStringLiteral("{\"a\":1}"));
    }
};

// The test class is declared in a .cpp file, so its moc output has to be included below for the
// slots to be found and linked.
QTEST_MAIN(TestAiAnalysisValues)
#include "test_ai_analysis_values.moc"
