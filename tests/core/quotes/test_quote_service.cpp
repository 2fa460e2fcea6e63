/*
 * Checks QuoteService in steps, from text to network: parsing quote lines, spotting garbled text,
 * decoding GBK with its fallbacks, and fetching over HTTP from a local QuoteHttpServer. The
 * parsing and garbled-text checks are static calls, decoding uses a new service per row, and the
 * fetches share the service of the one context. Settings holds the server address for the whole
 * process: fetchesQuotes points it at a server of its own and then back at m_server, whose request
 * count the last test relies on.
 */
#include "core/app/AppContext.h"
#include "core/base/AppError.h"
#include "core/base/Log.h"
#include "core/storage/PlatformChannels.h"
#include "core/quotes/QuoteService.h"
#include "core/base/Settings.h"
#include "core/base/Timings.h"
#include "devserver/QuoteHttpServer.h"
#include "tests/support/TestSupport.h"

#include <QStringEncoder>
#include <algorithm>

// Lets QTest carry WatchStock records in data columns. The toString() overload below prints a
// record as JSON when a comparison fails; it returns a qstrdup() copy because QTest frees the text
// with delete[].
Q_DECLARE_METATYPE(WatchStock)

char *toString(const WatchStock &s) { return qstrdup(s.toJson().toJson().constData()); }

namespace {
QString quoteLine(const QString &code, const QStringList &fields)
{
    // Both values go in with one arg() call, so a percent sign in a field is not taken for a
    // placeholder. The code sh600000 with the fields 1 and a gives v_sh600000="1~a"; and a line
    // break.
    return QStringLiteral("v_%1=\"%2\";\n").arg(code, fields.join(QLatin1Char('~')));
}

// Field i holds "i.25", so every value shows which position it came from.
QStringList numberedFields(int count, const QString &name)
{
    // The count must be at least 2, because position 1 is overwritten with the name. Position 3
    // then holds "3.25" and position 37 "37.25".
    QStringList f;
    for (int i = 0; i < count; ++i)
        f.append(QString::number(i) + QStringLiteral(".25"));
    f[1] = name;
    return f;
}

QByteArray gbk(const QString &text)
{
    // The codec is looked up by name, so the tests that use it need a Qt build that supports GBK.
    QStringEncoder encoder("GBK");
    return encoder.encode(text);
}

// These coroutines take their argument by value, so the value lives in the coroutine's own frame
// and not with the caller.
QCoro::Task<QString> answer(QString text) { co_return text; }
QCoro::Task<QVariant> pluginReply(QVariant value) { co_return value; }
QCoro::Task<QString> failing(QByteArray)
{
    throw AppError(QStringLiteral("boom"));
    // Not reached, but it makes the function a coroutine. Without it the exception would leave the
    // call itself instead of coming out of the awaited task.
    co_return {};
}

QList<WatchStock> sortedRecords(const QHash<QString, WatchStock> &quotes)
{
    // A QHash has no fixed order, so the records are sorted by code before they are compared one
    // by one.
    QList<WatchStock> list = quotes.values();
    std::sort(list.begin(), list.end(), [](const auto &a, const auto &b) { return a.code < b.code; });
    return list;
}

// Both enums are unscoped, and the data rows pass their values through int columns, so they need
// no meta-type declaration.
enum GbkStep { PluginAnswers, PluginGarbled, PluginFails };
enum ServerMode { Normal, FixedAnswer, ErrorStatus, Silent };
} // namespace

class TestQuoteService : public QObject {
    Q_OBJECT
    AppContext m_context;
    QuoteHttpServer m_server{7};
    const QString m_name = QStringLiteral("浦发银行");

private slots:
    void initTestCase()
    {
        // The context is made the global instance before the fetch tests ask
        // AppContext::instance() for the service.
        AppContext::setInstance(&m_context);
        QVERIFY(m_server.listen());
        Settings::current().quoteUrl = m_server.url();
        Timings::current().quoteConnectTimeout = std::chrono::milliseconds(1000);
        // This limit shows up in the expected log text as "after 200 ms"; changing it means
        // changing those rows too.
        Timings::current().quoteReceiveTimeout = std::chrono::milliseconds(200);
    }
    // Takes the global pointer back while the context, a member of this object, still exists.
    void cleanupTestCase() { AppContext::setInstance(nullptr); }

    void parsesLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<WatchStock>>("expected");
        QTest::addColumn<QStringList>("log");

        // Each number shows the field it came from: price 3, open 5, change 31, percent 32, high
        // 33, low 34, turnover rate 38. Two are scaled: volume is 6.25 × 100 = 625 and turnover
        // 37.25 × 10000 = 372500.
        const WatchStock full{.code = "sh600000", .name = m_name, .price = 3.25, .change = 31.25, .changePct = 32.25,
                              .volume = 625, .turnover = 372500, .open = 5.25, .high = 33.25, .low = 34.25,
                              .turnoverRate = 38.25};
        QTest::newRow("field positions and factors")
            << quoteLine("sh600000", numberedFields(50, m_name)) << QList<WatchStock>{full} << QStringList();
        // Seven fields are the least a line may have. Volume is 42 × 100 = 4200, and turnover,
        // whose field is missing, reads as 0.
        QTest::newRow("exactly seven fields")
            << quoteLine("sz000001", {"51", "平安银行", "000001", "10.5", "10", "10.25", "42"})
            << QList<WatchStock>{{.code = "sz000001", .name = "平安银行", .price = 10.5, .volume = 4200, .turnover = 0,
                                  .open = 10.25}}
            << QStringList();
        // With 39 fields the last index is 38, the highest position that is read, so the untouched
        // values still match the full record.
        QStringList blanks = numberedFields(39, m_name);
        blanks[3] = "-";
        blanks[5] = "";
        blanks[6] = "abc";
        blanks[31] = "nan";
        blanks[32] = "inf";
        QTest::newRow("dash, empty, text and non-finite read as 0")
            << quoteLine("sh600000", blanks)
            << QList<WatchStock>{full.copyWith({.price = 0, .change = 0, .changePct = 0, .volume = 0, .open = 0})}
            << QStringList();
        // A line that is too short is dropped by itself; it must not end the parsing of the text
        // after it.
        QTest::newRow("six fields are skipped, the next line kept")
            << quoteLine("sh600001", {"1", "x", "600001", "1", "1", "1"}) + quoteLine("sh600000", numberedFields(50, m_name))
            << QList<WatchStock>{full} << QStringList();
        // Codes are put in lower case before they serve as keys, so both lines mean sh600000 and
        // the second record replaces the first.
        QTest::newRow("upper-case code, later line wins")
            << quoteLine("SH600000", numberedFields(7, "old")) + quoteLine("sh600000", numberedFields(50, m_name))
            << QList<WatchStock>{full} << QStringList();
        // 1e307 is a valid double, but × 100 gives 1e309, above the largest double of about
        // 1.8e308. The infinity must become 0.
        QTest::newRow("volume overflowing when scaled reads as 0")
            << QStringLiteral("v_sh600000=\"1~a~600000~1~1~1~1e307\";\n")
            << QList<WatchStock>{{.code = "sh600000", .name = "a", .price = 1, .volume = 0, .turnover = 0, .open = 1}}
            << QStringList();
        QStringList huge = numberedFields(50, m_name);
        // The same edge for turnover: 1e305 × 10000 is 1e309, so the result is infinite although
        // the field itself is valid.
        huge[37] = "1e305";
        QTest::newRow("turnover overflowing when scaled reads as 0")
            << quoteLine("sh600000", huge) << QList<WatchStock>{full.copyWith({.turnover = 0})} << QStringList();
        // Three ways to miss: a single field, eight fields without a code, and a value without
        // quotes.
        QTest::newRow("garbage") << QStringLiteral("v_pv_none_match=\"1\";\nnot a quote v_=\"1~2~3~4~5~6~7~8\" v_x=1~2")
                                 << QList<WatchStock>{} << QStringList();
        // One replacement character makes the name useless but says nothing about the numbers. The
        // name is emptied and logged, and the record is still returned.
        QTest::newRow("garbled name is blanked, prices kept")
            << quoteLine("sh600000", numberedFields(50, QStringLiteral("浦\uFFFD银行")))
            << QList<WatchStock>{full.copyWith({.name = ""})}
            << QStringList{QStringLiteral("[Quote] sh600000 名称乱码, 已跳过更新")};
    }
    void parsesLines()
    {
        QFETCH(QString, text);
        QFETCH(QList<WatchStock>, expected);
        QFETCH(QStringList, log);
        LogCapture logs;
        const QList<WatchStock> records = sortedRecords(QuoteService::parseQuotes(text));
        // A wrong size ends the test here, before the loop uses one index for both lists.
        QCOMPARE(records.size(), expected.size());
        for (qsizetype i = 0; i < records.size(); ++i)
            QCOMPARE(records[i], expected[i]);
        QCOMPARE(logs.lines(), log);
        // Each can be saved with the watchlist.
        for (const WatchStock &record : records) {
            // Conversion to JSON may throw. Catching it here reports the error text as a failure
            // of this row.
            try {
                QVERIFY(!record.toJson().toJson().isEmpty());
            } catch (const std::exception &e) {
                QFAIL(qPrintable(errorText(e)));
            }
        }
    }

    void looksGarbled_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("garbled");
        QTest::newRow("empty") << QString() << false;
        // The share of characters in 128..255 decides: 3 of 10 is garbled, 2 of 10 is not. The
        // second row also uses U+0080, the lower end of that range.
        QTest::newRow("three of ten in 128..255") << QStringLiteral("abcdefg\u00e9\u00e8\u00ff") << true;
        QTest::newRow("two of ten") << QStringLiteral("abcdefgh\u00e9\u0080") << false;
        QTest::newRow("Chinese name") << QStringLiteral("贵州茅台") << false;
        // One replacement character is enough whatever its share; here it is 1 of 4.
        QTest::newRow("replacement character") << QStringLiteral("贵州\uFFFD台") << true;
        // An emoji takes two UTF-16 units, so the length is 2 + 6 = 8 and the share 2/8 = 25%,
        // below the limit. Counted as five characters it would be 40% and wrongly garbled.
        QTest::newRow("length in UTF-16 units") << QStringLiteral("\u00e9\u00e9\U0001F600\U0001F600\U0001F600") << false;
    }
    void looksGarbled()
    {
        QFETCH(QString, text);
        QFETCH(bool, garbled);
        QCOMPARE(QuoteService::looksGarbled(text), garbled);
    }

    void decodeFallsBack_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("log");
        // The "boom" in this line is the message thrown by failing(), so the row also checks that
        // the reason reaches the log.
        const QString unavailable = QStringLiteral("[Quote] charset_converter 不可用: boom, 尝试 systemEncoding 回退");
        QTest::newRow("plug-in answer used") << int(PluginAnswers) << gbk(m_name) << m_name << QStringList();
        // The decoder's answer consists of four characters in 128..255, so it is rejected. The
        // bytes are valid UTF-8, which lets the next step recover the name.
        QTest::newRow("garbled answer falls to UTF-8")
            << int(PluginGarbled) << m_name.toUtf8() << m_name
            << QStringList{QStringLiteral("[Quote] charset_converter 解码后检测到乱码, 尝试回退")};
        QTest::newRow("failing plug-in falls to UTF-8") << int(PluginFails) << m_name.toUtf8() << m_name << QStringList{unavailable};
        // GBK bytes are not valid UTF-8 here, so no step succeeds. The result is then text with
        // replacement characters, neither an error nor an empty string.
        QTest::newRow("all failing: UTF-8 with replacement")
            << int(PluginFails) << gbk(m_name) << QString::fromUtf8(gbk(m_name)) << QStringList{unavailable};
    }
    void decodeFallsBack()
    {
        QFETCH(int, step);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        QFETCH(QStringList, log);
        QuoteService service;
        // A local copy lets the lambda below capture the name by value and leave out this object.
        const QString name = m_name;
        if (step == PluginFails)
            service.setGbkDecoder(&failing);
        else
            service.setGbkDecoder([name, step](QByteArray) { return answer(step == PluginGarbled ? "\u00c6\u00d6\u00b7\u00a2" : name); });
        LogCapture logs;
        const QString text = QCoro::waitFor(service.decode(bytes));
        QCOMPARE(text, expected);
        QCOMPARE(logs.lines(), log);
        // The expected text was made with the same fromUtf8() call, so equality alone would not
        // show that anything was replaced.
        if (step == PluginFails && bytes == gbk(m_name))
            QVERIFY(text.contains(QChar::ReplacementCharacter));
    }

    void decodesThroughCharsetConverter_data()
    {
        QTest::addColumn<bool>("registered");
        QTest::addColumn<QVariant>("reply");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("log");
        QTest::newRow("plug-in") << true << QVariant(m_name) << gbk(m_name) << QStringList();
        // A null answer counts as a failure with the reason "no result", and decoding goes on to
        // the fallback.
        QTest::newRow("plug-in answers null, UTF-8 body")
            << true << QVariant() << m_name.toUtf8()
            << QStringList{QStringLiteral("[Quote] charset_converter 不可用: no result, 尝试 systemEncoding 回退")};
        // Without a registered channel, Qt's own codec does the decoding, and that path writes no
        // warning.
        QTest::newRow("no plug-in: Qt's GBK codec") << false << QVariant() << gbk(m_name) << QStringList();
    }
    void decodesThroughCharsetConverter()
    {
        QFETCH(bool, registered);
        QFETCH(QVariant, reply);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, log);
        QVariantMap seen;
        if (registered) {
            // The handler records its arguments together with the method name in a local map, so
            // the call can be checked after decoding.
            PlatformChannels::instance().registerChannel(channels::charsetConverter, [&seen, reply](QString method, QVariantMap args) {
                seen = args;
                seen.insert(QStringLiteral("method"), method);
                return pluginReply(reply);
            });
        }
        LogCapture logs;
        QuoteService service;
        const QString text = QCoro::waitFor(service.decode(bytes));
        // Comes before the comparisons because a failing QCOMPARE returns at once, which would
        // leave a registered handler with a reference to the dead local map.
        PlatformChannels::instance().unregisterChannel(channels::charsetConverter);
        QCOMPARE(text, m_name);
        QCOMPARE(logs.lines(), log);
        if (registered) {
            QCOMPARE(seen.value("method").toString(), QStringLiteral("decode"));
            QCOMPARE(seen.value("bytes").toByteArray(), bytes);
            QCOMPARE(seen.value("charset").toString(), QStringLiteral("gbk"));
        }
    }

    void fetchesQuotes_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("fixedAnswer");
        QTest::addColumn<QStringList>("expectedCodes");
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QStringList>("log");
        // The codes are sent in lower case, joined by commas. The server has no quote for sh12, so
        // it is missing from the result, and the log shows 3 asked and 2 returned.
        QTest::newRow("seeded stocks, unknown code missing")
            << QStringList{"SH600519", "sz000001", "sh12"} << int(Normal) << QByteArray()
            << QStringList{"sh600519", "sz000001"} << QStringList{"/q=sh600519,sz000001,sh12"}
            << QStringList{QStringLiteral("[Quote] 腾讯API: 请求 3 只, 返回 2 只")};
        // Characters that would end or split the path are encoded within each code: a/b?c#d
        // becomes a%2Fb%3Fc%23d. The commas between codes stay as they are. Nothing comes back,
        // and then no count is logged.
        QTest::newRow("codes percent-encoded in the path")
            << QStringList{"A/B?C#D", "sh 1%", "中"} << int(Normal) << QByteArray() << QStringList()
            << QStringList{"/q=a%2Fb%3Fc%23d,sh%201%25,%E4%B8%AD"} << QStringList();
        // The empty path list is the point: with no codes, no request may be made.
        QTest::newRow("empty list sends nothing")
            << QStringList() << int(Normal) << QByteArray() << QStringList() << QStringList() << QStringList();
        QTest::newRow("empty body") << QStringList{"sh600000"} << int(FixedAnswer) << QByteArray() << QStringList()
                                    << QStringList{"/q=sh600000"} << QStringList();
        QTest::newRow("fixed answer")
            << QStringList{"sh600000"} << int(FixedAnswer) << gbk(quoteLine("sh600000", numberedFields(40, m_name)))
            << QStringList{"sh600000"} << QStringList{"/q=sh600000"}
            << QStringList{QStringLiteral("[Quote] 腾讯API: 请求 1 只, 返回 1 只")};
        // A failed request gives an empty result and one log line, not an exception, so callers
        // see the same as for an empty answer.
        QTest::newRow("HTTP error") << QStringList{"sh600000"} << int(ErrorStatus) << QByteArray() << QStringList()
                                    << QStringList{"/q=sh600000"}
                                    << QStringList{QStringLiteral("[Quote] 拉取行情失败: HTTP 503 Service Unavailable")};
        QTest::newRow("receive time-out") << QStringList{"sh600000"} << int(Silent) << QByteArray() << QStringList()
                                          << QStringList{"/q=sh600000"}
                                          << QStringList{QStringLiteral("[Quote] 拉取行情失败: Receive time-out after 200 ms")};
    }
    void fetchesQuotes()
    {
        QFETCH(QStringList, codes);
        QFETCH(int, mode);
        QFETCH(QByteArray, fixedAnswer);
        QFETCH(QStringList, expectedCodes);
        QFETCH(QStringList, paths);
        QFETCH(QStringList, log);
        // Each row has its own server, so requestPaths() starts empty and holds this row's
        // requests alone.
        QuoteHttpServer server(3);
        QVERIFY(server.listen());
        Settings::current().quoteUrl = server.url();
        if (mode == FixedAnswer)
            server.setFixedAnswer(fixedAnswer);
        server.setErrorStatus(mode == ErrorStatus ? 503 : 0);
        // A delay of -1 means that the server takes the request but sends no answer, which leads
        // to the receive time-out.
        server.setResponseDelay(mode == Silent ? -1 : 0);

        LogCapture logs;
        // The same service object serves all the rows, so it has to pick up the new quoteUrl on
        // each fetch.
        const auto quotes = QCoro::waitFor(AppContext::instance().get<QuoteService>().fetchQuotes(codes));
        QStringList keys = quotes.keys();
        keys.sort();
        QCOMPARE(keys, expectedCodes);
        QCOMPARE(server.requestPaths(), paths);
        QCOMPARE(logs.lines(), log);
        // Points the setting back at m_server, which the next test queries.
        Settings::current().quoteUrl = m_server.url();
    }

    void seededAnswerCarriesNamesAndPlausiblePrices()
    {
        QuoteService &service = AppContext::instance().get<QuoteService>();
        for (int round = 0; round < 2; ++round) { // the second round reuses the kept-alive connection
            const auto quotes = QCoro::waitFor(service.fetchQuotes({"sh600519", "sz300750", "bj830799", "sz002222"}));
            QCOMPARE(quotes.size(), 4);
            QCOMPARE(quotes.value("sh600519").name, QStringLiteral("贵州茅台"));
            QCOMPARE(quotes.value("sz300750").name, QStringLiteral("宁德时代"));
            QCOMPARE(quotes.value("sz002222").name, QStringLiteral("模拟2222"));
            for (const WatchStock &s : quotes) {
                QVERIFY2(s.price > 0 && s.low <= s.price && s.price <= s.high, qPrintable(s.code));
                // The extra 0.01 leaves room for rounding at a move of ten percent.
                QVERIFY(std::abs(s.changePct) <= 10.01);
                QVERIFY(s.volume.value_or(0) > 0 && s.turnover.value_or(0) > 0);
                // A fetched quote has no time of being added to the watchlist, so the field must
                // stay 0.
                QCOMPARE(s.addedAt, 0);
            }
        }
        // Two rounds give exactly two requests: the four codes of a round share one. This also
        // relies on the earlier tests not having queried m_server.
        QCOMPARE(m_server.requestPaths().size(), 2);

        // A silent answer on the reused connection is a receive time-out, not a connect one.
        m_server.setResponseDelay(-1);
        LogCapture logs;
        QVERIFY(QCoro::waitFor(service.fetchQuotes({"sh600519"})).isEmpty());
        QCOMPARE(logs.lines(), QStringList{QStringLiteral("[Quote] 拉取行情失败: Receive time-out after 200 ms")});
        m_server.setResponseDelay(0);
    }
};

QTEST_GUILESS_MAIN(TestQuoteService)
#include "test_quote_service.moc"
