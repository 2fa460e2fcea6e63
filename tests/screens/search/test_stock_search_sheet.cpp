/*
 * Tests the stock search sheet in a plain window against a local server, along with the functions
 * that send its requests and parse the answers. Typed text waits for a short pause, goes out as a
 * SearchStock request and comes back as rows; pressing a row closes the sheet and hands the stock
 * to a callback, which collects it in m_picked. With an empty keyword the sheet shows the hot
 * stocks instead. Tests either let the server's default handlers answer, or silence or replace
 * them to decide when and how an answer arrives. The parsing tests at the end need no sheet.
 */
#include "core/ui/BottomSheet.h"
#include "core/ui/EmptyState.h"
#include "screens/search/StockSearch.h"
#include "screens/search/StockSearchRow.h"
#include "screens/search/StockSearchSheet.h"
#include "screens/home/WatchlistNotifier.h"
#include "tests/core/SocketFixture.h"
#include "tests/support/TestSupport.h"

#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QToolButton>

namespace {
// Long enough for several simulated key presses to fall within one pause, and short enough to wait
// out. Tests wait three times as long, 90 ms, to show that no further search follows.
constexpr auto shortDebounce = 30ms;

// A row as the user reads it: badge, name, the line below, the end of the row.
QStringList rowTexts(const StockSearchRow *row)
{
    return {row->badge(), row->name(), row->detail(), row->trailingText()};
}
} // namespace

class TestStockSearchSheet : public QObject {
    Q_OBJECT

    std::unique_ptr<SocketFixture> m_fixture;
    // The sheet opens inside this window, which therefore has to exist before openSheet() and goes
    // away before the fixture.
    std::unique_ptr<QWidget> m_window;
    // Becomes null by itself when the sheet is deleted, which is how sheetGone() notices. The
    // helpers that read the sheet do not check it, so they need an open sheet.
    QPointer<StockSearchSheet> m_sheet;
    // Filled by the sheet's callback. The test object lives through all tests, so init() has to
    // empty this.
    QList<StockRef> m_picked;

    DevServer &server() { return *m_fixture->server; }

    // A test that wants its own handler or silence sets it after this call, since the default
    // handlers are installed here. Leaving the call out gives a test without a connection.
    void connectToServer()
    {
        server().installDefaultHandlers();
        QVERIFY(QCoro::waitFor(m_fixture->socket().ensureConnected()));
    }

    // The code doubles as the name, because the sheet matches subscribed stocks by code.
    void watch(const QString &code)
    {
        m_fixture->context->get<WatchlistNotifier>().addOrUpdate(WatchStock{.code = code, .name = code});
    }

    StockSearchSheet *openSheet()
    {
        m_sheet = StockSearchSheet::open(m_window.get(), [this](const StockRef &stock) { m_picked.append(stock); });
        return m_sheet;
    }

    // Returns copies in the order of arrival, so that a test can keep a request and answer it
    // later. Reads the latest connection and gives an empty list when there is none.
    QList<NetSocketMessage> requests(const QString &action) const
    {
        QList<NetSocketMessage> out;
        if (DevConnection *c = m_fixture->server->lastConnection(QStringLiteral("/ws")))
            for (const NetSocketMessage &m : c->received())
                if (m.DoAction == action)
                    out.append(m);
        return out;
    }

    QList<QStringList> shownRows() const
    {
        QList<QStringList> out;
        for (const StockSearchRow *row : m_sheet->shownRows())
            out.append(rowTexts(row));
        return out;
    }

    // Waits for the heading and the rows together, as the heading alone does not show that the
    // list has arrived.
    bool showsHotStocks() { return waitUntil([&] { return m_sheet->showsHotHeading() && !m_sheet->shownRows().isEmpty(); }); }

    // Letters and digits as key presses; Chinese as an input method commits it.
    void type(const QString &text)
    {
        // One character outside ASCII sends the whole text through the input method: "600519"
        // becomes six key presses, while "银行" arrives as a single commit. keyClicks() cannot type
        // Chinese characters.
        bool latin = true;
        for (QChar ch : text)
            latin = latin && ch.unicode() < 0x80;
        if (latin) {
            QTest::keyClicks(m_sheet->keywordField(), text);
            return;
        }
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(m_sheet->keywordField(), &commit);
    }

    // Types the keyword and waits for its results after the pause.
    bool searchFor(const QString &keyword)
    {
        // searched() may still be true from an earlier keyword, so a larger request count is
        // needed to tell the new search from the old one. The result is false when the wait runs
        // out.
        const qsizetype before = requests(QStringLiteral("SearchStock")).size();
        m_sheet->keywordField()->clear();
        type(keyword);
        return waitUntil([&] {
            return requests(QStringLiteral("SearchStock")).size() > before && m_sheet->searched() && !m_sheet->loading();
        });
    }

    // Returns null when no shown row has the name. The sheet may rebuild its rows, so the pointer
    // should be used at once.
    StockSearchRow *rowNamed(const QString &name) const
    {
        for (StockSearchRow *row : m_sheet->shownRows())
            if (row->name() == name)
                return row;
        return nullptr;
    }

    // Clicks 4 pixels from the left edge at half height, so the row has to react over its whole
    // area and not just on its texts.
    void press(QWidget *row) { QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(4, row->height() / 2)); }

    // A widget removed with deleteLater() lives on until its deferred delete event is handled.
    // Sending those events here makes the check exact without a wait. The enclosing BottomSheet
    // must be gone as well as its content.
    bool sheetGone()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return m_sheet.isNull() && !m_window->findChild<BottomSheet *>();
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<SocketFixture>();
        // Set after the fixture is built and before any sheet is opened, so that the sheets work
        // with the short pause.
        Timings::current().searchDebounce = shortDebounce;
        m_window = std::make_unique<QWidget>();
        m_window->resize(420, 900);
        m_window->show();
        // The tests check visibility and click on widgets, which needs a window that is really on
        // the screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_picked.clear();
    }
    void cleanup()
    {
        // The window takes a sheet that is still open with it, while the services that the sheet
        // uses are still alive. The reverse order would leave the sheet without them.
        m_window.reset();
        m_fixture.reset();
    }

    void opensAsATallSheet()
    {
        connectToServer();
        openSheet();
        auto *sheet = BottomSheet::enclosing(m_sheet);
        QVERIFY(sheet);
        QCOMPARE(sheet->cornerRadius(), 16);
        QCOMPARE(sheet->heightFraction(), 0.9);
        QCOMPARE(sheet->extent()->min, 0.5);
        QCOMPARE(sheet->extent()->max, 0.95);
        QCOMPARE(m_sheet->keywordField()->placeholderText(), QStringLiteral("输入股票代码或名称 (如 603121 / 贵州茅台)"));
        QStringList texts;
        for (const QLabel *label : m_sheet->header()->findChildren<QLabel *>())
            texts.append(label->text());
        // Comparing the complete list also shows that the header has no label besides the title.
        QCOMPARE(texts, QStringList{QStringLiteral("搜索股票")});
    }

    void hotStocksShownOnOpening()
    {
        connectToServer();
        watch(QStringLiteral("sh600036")); // the hot list names it by its bare digits
        openSheet();
        QVERIFY(showsHotStocks());
        const QList<NetSocketMessage> asked = requests(QStringLiteral("GetHotStocks"));
        QCOMPARE(asked.size(), 1);
        // The body carries the requested number as text. The server has 9 stocks to offer, fewer
        // than the 15 asked for.
        QCOMPARE(asked.first().Body->toString(), QStringLiteral("15"));

        const QList<QStringList> rows = shownRows();
        QCOMPARE(rows.size(), 9);
        // The columns are those of rowTexts(). The badge is empty because hot stocks carry no
        // market, and the last column holds the number of subscribers unless the stock is already
        // in the watchlist.
        QCOMPARE(rows[0], (QStringList{QString(), QStringLiteral("贵州茅台"), QStringLiteral("600519"), QStringLiteral("1280人订阅")}));
        // Sent escaped, shown decoded, and already in the watchlist.
        QCOMPARE(rows[1], (QStringList{QString(), QStringLiteral("招商银行"), QStringLiteral("600036"), QStringLiteral("已订阅")}));
        QCOMPARE(rows[4], (QStringList{QString(), QStringLiteral("平安银行"), QStringLiteral("sz000001"), QStringLiteral("256人订阅")}));

        // A quote refresh that changes no mark leaves the rows alone.
        const StockSearchRow *first = m_sheet->shownRows().first();
        // The pointer to the first row is compared afterwards, so rows that were rebuilt for
        // nothing would be noticed.
        m_fixture->context->get<WatchlistNotifier>().mergeQuotes({});
        QCOMPARE(m_sheet->shownRows().first(), first);

        // A row that joins the watchlist while the sheet is open is marked at once.
        watch(QStringLiteral("sh600519"));
        // Read without a wait: the sheet reacts to the watchlist directly. "sh600519" in the
        // watchlist has to match the bare "600519" of the hot list.
        QCOMPARE(shownRows()[0][3], QStringLiteral("已订阅"));
    }

    void typingWithinThePauseSendsOneSearch()
    {
        connectToServer();
        openSheet();
        // Two key presses inside one pause. A search per key would send "6" and "60"; the checks
        // below allow nothing but "60".
        type(QStringLiteral("60"));
        QVERIFY(m_sheet->clearButton()->isVisible());
        QVERIFY(requests(QStringLiteral("SearchStock")).isEmpty());
        QVERIFY(waitUntil([&] { return m_sheet->searched() && !m_sheet->loading(); }));
        // Leaves time for a second search to show up, since an unwanted request would come after
        // the first result.
        QTest::qWait(int(shortDebounce.count()) * 3);
        const QList<NetSocketMessage> searches = requests(QStringLiteral("SearchStock"));
        QCOMPARE(searches.size(), 1);
        QCOMPARE(searches.first().Body->toString(), QStringLiteral("60"));
        QCOMPARE(m_sheet->shownRows().size(), 4); // the four Shanghai stocks

        // Spaces only: the hot stocks are back at once, and nothing is asked.
        m_sheet->keywordField()->selectAll();
        // The selected text is replaced, so the field holds three spaces. They count as an empty
        // keyword, yet the field itself is not empty and keeps its clear button.
        type(QStringLiteral("   "));
        QVERIFY(!m_sheet->searched());
        QVERIFY(m_sheet->results().isEmpty());
        QVERIFY(showsHotStocks());
        QTest::qWait(int(shortDebounce.count()) * 3);
        QCOMPARE(requests(QStringLiteral("SearchStock")).size(), 1);

        // The clear button empties the field and goes away.
        QTest::mouseClick(m_sheet->clearButton(), Qt::LeftButton);
        QVERIFY(m_sheet->keywordField()->text().isEmpty());
        QVERIFY(!m_sheet->clearButton()->isVisible());
        QVERIFY(m_sheet->showsHotHeading());
    }

    void spinnerWhileSearching()
    {
        connectToServer();
        openSheet();
        QVERIFY(showsHotStocks());
        // Silenced after the hot stocks have arrived, so the search alone stays unanswered and the
        // spinner remains for as long as the test needs it.
        server().setSilent(true);
        type(QStringLiteral("600"));
        QVERIFY(waitUntil([&] { return m_sheet->showsSpinner(); }));
        QVERIFY(!m_sheet->showsHotHeading());

        // Clearing the field brings the hot stocks back without waiting for the answer.
        QTest::mouseClick(m_sheet->clearButton(), Qt::LeftButton);
        QVERIFY(!m_sheet->showsSpinner());
        QVERIFY(m_sheet->showsHotHeading());
    }

    // Checks how a result row is put together: market "sh" and code "600036" give the badge "SH"
    // and the line "sh600036". The mark at the end depends on that combined code being in the
    // watchlist.
    void resultRowsAndTheSubscribedMark()
    {
        connectToServer();
        watch(QStringLiteral("sh600000"));
        openSheet();
        QVERIFY(searchFor(QStringLiteral("银行")));
        // Markets come upper case; the server escapes every other name.
        QCOMPARE(shownRows(), (QList<QStringList>{
                                  {QStringLiteral("SH"), QStringLiteral("招商银行"), QStringLiteral("sh600036"), QString()},
                                  {QStringLiteral("SH"), QStringLiteral("浦发银行"), QStringLiteral("sh600000"), QStringLiteral("已订阅")},
                                  {QStringLiteral("SZ"), QStringLiteral("平安银行"), QStringLiteral("sz000001"), QString()},
                              }));

        // A subscribed row cannot be picked.
        press(rowNamed(QStringLiteral("浦发银行")));
        QVERIFY(m_picked.isEmpty());
        QVERIFY(!m_sheet.isNull() && !m_sheet->isClosed());
    }

    void pickClosesAndHandsTheStockOver_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("market");
        QTest::addColumn<QString>("code");
        QTest::newRow("search result") << "招商" << "招商银行" << "sh" << "600036";
        // An empty keyword means that the row is picked from the hot list. Its market stays empty
        // and its code keeps the prefix, so the callback gets "sz300750" as it came and not split
        // into two parts.
        QTest::newRow("hot stock, no market") << QString() << "宁德时代" << QString() << "sz300750";
    }
    void pickClosesAndHandsTheStockOver()
    {
        QFETCH(QString, keyword);
        QFETCH(QString, name);
        QFETCH(QString, market);
        QFETCH(QString, code);
        connectToServer();
        openSheet();
        QVERIFY(showsHotStocks());
        if (!keyword.isEmpty())
            QVERIFY(searchFor(keyword));
        StockSearchRow *row = rowNamed(name);
        QVERIFY(row);
        press(row);
        // Comparing the whole list shows that the callback ran exactly once. The market is handed
        // over in lower case, although the row's badge shows it in upper case.
        QCOMPARE(m_picked, (QList<StockRef>{StockRef{.market = market, .code = code, .name = name}}));
        QVERIFY(sheetGone());
    }

    void answersAfterClosingAreDropped()
    {
        connectToServer();
        // Silenced before the sheet opens, so that its request for the hot stocks is still
        // unanswered when the sheet closes.
        server().setSilent(true);
        openSheet();
        QVERIFY(waitUntil([&] { return !requests(QStringLiteral("GetHotStocks")).isEmpty(); }));
        QTest::mouseClick(m_sheet->closeButton(), Qt::LeftButton);
        QVERIFY(sheetGone());
        server().setSilent(false);
        // The late answer finds no sheet; nothing is picked and nothing breaks.
        DevConnection *control = server().lastConnection(QStringLiteral("/ws"));
        control->reply(requests(QStringLiteral("GetHotStocks")).first(), true, QJsonValue(QStringLiteral("[]")));
        // Gives the answer time to arrive and be handled; without the wait the test would end
        // before the interesting moment.
        QTest::qWait(20);
        QVERIFY(m_picked.isEmpty());
    }

    // Holds back two searches and answers them in reverse order. The answer to "6000" arrives
    // after the one to "60000" and must not replace its rows.
    void anOlderKeywordsAnswerIsDropped()
    {
        connectToServer();
        QList<NetSocketMessage> held;
        DevConnection *control = server().lastConnection(QStringLiteral("/ws"));
        server().setHandler(QStringLiteral("SearchStock"),
                            [&](DevConnection &, const NetSocketMessage &request) { held.append(request); });
        // No handler means no answer, which leaves this request open for the reply that the test
        // sends by hand at the end.
        server().setHandler(QStringLiteral("GetHotStocks"), {});
        openSheet();
        type(QStringLiteral("6000"));
        // The first search must be on its way before the next key, or both would fall into one
        // pause and give a single request.
        QVERIFY(waitUntil([&] { return held.size() == 1; }));
        type(QStringLiteral("0"));
        QVERIFY(waitUntil([&] { return held.size() == 2; }));

        control->reply(held[1], true, QJsonValue(QStringLiteral("[{\"Market\":\"sh\",\"Code\":\"600000\",\"Name\":\"浦发银行\"}]")));
        QVERIFY(waitUntil([&] { return !m_sheet->loading(); }));
        control->reply(held[0], true, QJsonValue(QStringLiteral("[{\"Market\":\"sh\",\"Code\":\"600009\",\"Name\":\"上海机场\"}]")));
        // A reply sent after the stale one: once it is in, the stale one was handled.
        control->reply(requests(QStringLiteral("GetHotStocks")).first(), true,
                       QJsonValue(QStringLiteral("[{\"code\":\"600519\",\"name\":\"贵州茅台\",\"count\":1}]")));
        QVERIFY(waitUntil([&] { return !m_sheet->hotStocks().isEmpty(); }));
        QCOMPARE(shownRows(), (QList<QStringList>{{QStringLiteral("SH"), QStringLiteral("浦发银行"), QStringLiteral("sh600000"), QString()}}));
    }

    // Skips connectToServer(), so every request fails. The empty state must tell apart a sheet
    // that has not searched yet from a search that found nothing.
    void withoutConnectionNothingIsFound()
    {
        openSheet();
        QVERIFY(waitUntil([&] { return m_sheet->shownEmptyState() != nullptr; }));
        QTest::qWait(20);
        QCOMPARE(m_sheet->shownEmptyState()->messageLabel()->text(), QStringLiteral("输入关键词搜索\n或稍后加载热门股票"));
        type(QStringLiteral("600519"));
        QVERIFY(waitUntil([&] { return m_sheet->searched() && !m_sheet->loading(); }));
        QVERIFY(m_sheet->shownEmptyState());
        QCOMPARE(m_sheet->shownEmptyState()->messageLabel()->text(), QStringLiteral("未找到相关股票\n请检查代码或名称"));

        SocketService &socket = m_fixture->socket();
        // The sheet does not show this error, so the functions behind it are called directly to
        // check their text.
        QCOMPARE(outcomeOf(stockSearch::searchStock(socket, QStringLiteral("6"))).error, QStringLiteral("未连接"));
        QCOMPARE(outcomeOf(stockSearch::getHotStocks(socket)).error, QStringLiteral("未连接"));
    }

    // A refusal with a text passes that text on; one without a body falls back to the default
    // message.
    void searchRefusals_data()
    {
        QTest::addColumn<QJsonValue>("body");
        QTest::addColumn<QString>("error");
        QTest::newRow("server text") << QJsonValue(QStringLiteral("关键词过短")) << "关键词过短";
        QTest::newRow("no text") << QJsonValue() << "搜索失败";
    }
    void searchRefusals()
    {
        QFETCH(QJsonValue, body);
        QFETCH(QString, error);
        connectToServer();
        QString sent;
        server().setHandler(QStringLiteral("SearchStock"), [&](DevConnection &c, const NetSocketMessage &request) {
            sent = request.Body->toString();
            // A null value in the row stands for a reply without any body, so it is turned into an
            // empty optional and not sent as JSON null.
            c.reply(request, false, body.isNull() ? std::nullopt : std::optional(body));
        });
        QCOMPARE(outcomeOf(stockSearch::searchStock(m_fixture->socket(), QStringLiteral("  茅台 "))).error, error);
        // The spaces around the keyword are removed before sending: "  茅台 " arrives as "茅台".
        QCOMPARE(sent, QStringLiteral("茅台"));
    }

    void parseResults_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QList<StockRef>>("expected");
        QTest::newRow("upper-camel keys, market lower-cased")
            << "[{\"Market\":\"SH\",\"Code\":\"600000\",\"Name\":\"浦发银行\"}]"
            << QList<StockRef>{{.market = "sh", .code = "600000", .name = "浦发银行"}};
        QTest::newRow("lower-camel keys, escaped name")
            << "[{\"market\":\"sz\",\"code\":\"000001\",\"name\":\"\\\\u5e73\\\\u5b89\"}]"
            << QList<StockRef>{{.market = "sz", .code = "000001", .name = "平安"}};
        // With both spellings present the upper-camel key counts, so the code is "1" and not "2".
        // A null is treated like a missing key, which lets the lower-camel "BJ" through, and that
        // is then lower-cased.
        QTest::newRow("upper-camel wins, null falls through")
            << "[{\"Code\":\"1\",\"code\":\"2\",\"Market\":null,\"market\":\"BJ\"}]"
            << QList<StockRef>{{.market = "bj", .code = "1", .name = ""}};
        QTest::newRow("missing keys are empty") << "[{}]" << QList<StockRef>{StockRef{}};
        QTest::newRow("not a list") << "{\"Code\":\"600000\"}" << QList<StockRef>{};
        // One bad element empties the whole result; the valid stock before it is not kept. The row
        // below shows the same for a value of the wrong type.
        QTest::newRow("an element not an object") << "[{\"Code\":\"1\"},5]" << QList<StockRef>{};
        QTest::newRow("a key of the wrong type") << "[{\"Code\":600000}]" << QList<StockRef>{};
    }
    void parseResults()
    {
        QFETCH(QString, body);
        QFETCH(QList<StockRef>, expected);
        QCOMPARE(stockSearch::parseStockRefs(decodeBody(body)), expected);
    }

    void parseHotStocks_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QList<HotStock>>("expected");
        QTest::newRow("lower-camel keys") << "[{\"code\":\"sh600519\",\"name\":\"贵州茅台\",\"count\":12}]"
                                          << QList<HotStock>{{.code = "sh600519", .name = "贵州茅台", .count = 12}};
        QTest::newRow("upper-camel keys, escaped name") << "[{\"Code\":\"600036\",\"Name\":\"\\\\u62db\",\"Count\":3}]"
                                                        << QList<HotStock>{{.code = "600036", .name = "招", .count = 3}};
        // The preference is the reverse of that for search results: here the lower-camel key wins,
        // so "a" and 1 are taken over "b" and 2.
        QTest::newRow("lower-camel wins") << "[{\"code\":\"a\",\"Code\":\"b\",\"count\":1,\"Count\":2}]"
                                          << QList<HotStock>{{.code = "a", .name = "", .count = 1}};
        QTest::newRow("no count") << "[{\"code\":\"a\"}]" << QList<HotStock>{{.code = "a", .name = "", .count = 0}};
        // A missing count becomes 0, but a count given as text is an error and empties the list,
        // even though "7" could be read as a number.
        QTest::newRow("a count that is no integer") << "[{\"code\":\"a\",\"count\":\"7\"}]" << QList<HotStock>{};
        QTest::newRow("not JSON") << "hot" << QList<HotStock>{};
    }
    // The row's text goes through decodeBody() first, so text that is not JSON, such as "hot",
    // also has to end as an empty list and not as a failure.
    void parseHotStocks()
    {
        QFETCH(QString, body);
        QFETCH(QList<HotStock>, expected);
        QCOMPARE(stockSearch::parseHotStocks(decodeBody(body)), expected);
    }
};

// Creates the QApplication that the widgets need and runs the private slots as tests, with each
// _data function supplying the rows for the test of the same name.
QTEST_MAIN(TestStockSearchSheet)
#include "test_stock_search_sheet.moc"
