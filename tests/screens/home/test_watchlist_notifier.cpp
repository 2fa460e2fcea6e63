/*
 * Drives the watchlist through edits, quote merges and server syncs, and checks what was saved by
 * building a second AppContext over the same stored files. The usual path is withRows() for a
 * saved starting list, one change, QTest::qWait(0) to let the event loop run, and then
 * storedRows() to read the result back. A restart destroys the previous context, so a reference to
 * the old list must not be used after it. The clock is fixed, which lets added times be compared
 * exactly. A separate table checks the limits of the trading hours.
 */
#include "core/app/AppContext.h"
#include "core/base/Log.h"
#include "core/base/Settings.h"
#include "core/storage/StorageService.h"
#include "devserver/QuoteHttpServer.h"
#include "core/quotes/TradingHours.h"
#include "screens/home/WatchlistNotifier.h"
#include "tests/support/TestStorage.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {
constexpr qint64 now = 1'767'000'000'000;
// 24 × 60 × 60 × 1000, so times in this test count in milliseconds.
constexpr qint64 day = 86'400'000;

QStringList codesOf(const QList<WatchStock> &rows)
{
    QStringList out;
    for (const WatchStock &row : rows)
        out.append(row.code);
    return out;
}
} // namespace

class TestWatchlistNotifier : public QObject {
    Q_OBJECT

    std::unique_ptr<TestStorage> m_storage;
    // Declared after m_storage and therefore destroyed before it: the stored files must outlive
    // the services that use them.
    std::unique_ptr<AppContext> m_context;

    // A fresh context over the same stored files, as after a restart.
    WatchlistNotifier &restart()
    {
        // Assigning the new context directly would construct it while the old one still exists.
        // Resetting first makes the two follow each other, as two runs of the program would.
        m_context.reset();
        m_context = std::make_unique<AppContext>();
        AppContext::setInstance(m_context.get());
        // Storage must be ready before the list is asked for, because callers read rows() right
        // after get() without waiting.
        m_storage->start(*m_context);
        WatchlistNotifier &list = m_context->get<WatchlistNotifier>();
        // The clock belongs to the list object, so it has to be set again after each restart.
        list.setClock([] { return now; });
        return list;
    }

    // The rows a fresh start would read.
    QList<WatchStock> storedRows() { return restart().rows(); }

    // Adds the codes, lets them be saved and returns the list as reloaded from storage, so a test
    // starts with no save pending. The name is the code in capitals: "sh600000" is stored as
    // "SH600000", which the quote name table relies on.
    WatchlistNotifier &withRows(const QStringList &codes)
    {
        WatchlistNotifier &list = restart();
        for (const QString &code : codes)
            list.addOrUpdate(WatchStock{.code = code, .name = code.toUpper()});
        // The restart below would otherwise come before the event loop had a turn to write the
        // rows.
        QTest::qWait(0);
        return restart();
    }

private slots:
    void init() { m_storage = std::make_unique<TestStorage>(); }
    void cleanup()
    {
        m_context.reset();
        // setInstance() received a plain pointer, so it is cleared once the context it pointed to
        // is gone.
        AppContext::setInstance(nullptr);
    }

    void moves_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("saves");
        const QStringList abc{"sh600000", "sz000001", "sh601318"};
        QTest::newRow("up") << "up" << "sz000001" << QStringList{"sz000001", "sh600000", "sh601318"} << true;
        QTest::newRow("up first") << "up" << "sh600000" << abc << false;
        QTest::newRow("down") << "down" << "sz000001" << QStringList{"sh600000", "sh601318", "sz000001"} << true;
        QTest::newRow("down last") << "down" << "sh601318" << abc << false;
        QTest::newRow("unknown") << "up" << "sh688001" << abc << false;
        QTest::newRow("remove") << "remove" << "sz000001" << QStringList{"sh600000", "sh601318"} << true;
        // Unlike a move of an unknown code, this removal reports a change and writes the unchanged
        // rows, replacing the planted "[]".
        QTest::newRow("remove unknown saves too") << "remove" << "sh688001" << abc << true;
    }
    void moves()
    {
        QFETCH(QString, operation);
        QFETCH(QString, code);
        QFETCH(QStringList, expected);
        QFETCH(bool, saves);
        WatchlistNotifier &list = withRows({"sh600000", "sz000001", "sh601318"});
        // A stored text that differs from the rows shows whether a save happened.
        QCoro::waitFor(m_context->get<StorageService>().set(WatchlistNotifier::storageKey, QVariant("[]")));
        QSignalSpy changed(&list, &WatchlistNotifier::changed);
        if (operation == "up")
            list.moveUp(code);
        else if (operation == "down")
            list.moveDown(code);
        else
            list.removeStock(code);
        QCOMPARE(codesOf(list.rows()), expected);
        // The signal goes with the save: one for an operation that stores, none for one that does
        // nothing.
        QCOMPARE(changed.size(), saves ? 1 : 0);
        QTest::qWait(0);
        // After "up first" nothing was written, so the planted "[]" is read back as no rows. After
        // "up" the stored list starts with sz000001.
        QCOMPARE(codesOf(storedRows()), saves ? expected : QStringList());
    }

    void addOrUpdateKeepsPlaceAndAddedAt()
    {
        WatchlistNotifier &list = restart();
        list.addOrUpdate(WatchStock{.code = "sh600000", .name = "浦发", .addedAt = 7});
        // Five milliseconds later, so that the second row's time can be told from the first's.
        list.setClock([] { return now + 5; });
        list.addOrUpdate(WatchStock{.code = "sz000001"});
        list.addOrUpdate(WatchStock{.code = "sh600000", .name = "浦发银行", .price = 7.5, .volume = 10, .addedAt = 99});
        QCOMPARE(codesOf(list.rows()), (QStringList{"sh600000", "sz000001"}));
        const WatchStock first = list.rows()[0];
        QCOMPARE(first.name, QString("浦发银行"));
        QCOMPARE(first.price, 7.5);
        QCOMPARE(first.volume, std::optional<double>(10));
        // The list sets the time itself: the given 7 was replaced by the clock on adding, and
        // neither the given 99 nor the later clock changed it on update.
        QCOMPARE(first.addedAt, now);
        QCOMPARE(list.rows()[1].addedAt, now + 5);
        // Copied before storedRows() restarts, because that call destroys the object behind list.
        const QList<WatchStock> shown = list.rows();
        QTest::qWait(0);
        QCOMPARE(storedRows(), shown);
    }

    void mergeQuotesSavesOnlyForNewNames_data()
    {
        QTest::addColumn<QString>("quoteName");
        QTest::addColumn<QString>("shownName");
        QTest::addColumn<bool>("saves");
        QTest::newRow("empty name") << "" << "SH600000" << false;
        QTest::newRow("same name") << "SH600000" << "SH600000" << false;
        QTest::newRow("new name") << "浦发银行" << "浦发银行" << true;
    }
    void mergeQuotesSavesOnlyForNewNames()
    {
        QFETCH(QString, quoteName);
        QFETCH(QString, shownName);
        QFETCH(bool, saves);
        WatchlistNotifier &list = withRows({"sh600000", "sz000001"});
        // The last quote for a code counts. In the "empty name" row the shown name stays
        // "SH600000", not the "x" of the earlier quote, so the two are not applied one after the
        // other. The quote for sh688001 has no row and adds none.
        list.mergeQuotes({WatchStock{.code = "sh600000", .name = "x", .price = 1},
                          WatchStock{.code = "sh600000", .name = quoteName, .price = 7.8, .volume = 5},
                          WatchStock{.code = "sh688001", .price = 3}});
        QCOMPARE(list.rows()[0].name, shownName);
        QCOMPARE(list.rows()[0].price, 7.8);
        QCOMPARE(list.rows()[1].price, 0.0);
        QCOMPARE(list.rows().size(), 2);
        QTest::qWait(0);
        // The merged price is always shown but reaches storage only along with a new name.
        // Otherwise the 0 saved by withRows() is still there.
        QCOMPARE(storedRows()[0].price, saves ? 7.8 : 0.0);
    }

    void refreshQuotesMergesTheServiceAnswer()
    {
        QuoteHttpServer quotes;
        QVERIFY(quotes.listen());
        // The address can be taken only after listen(), and it must be set before the refresh asks
        // for quotes.
        Settings::current().quoteUrl = quotes.url();
        WatchlistNotifier &list = withRows({"sh600000", "sz000001"});
        QCoro::waitFor(list.refreshQuotes());
        QVERIFY(list.rows()[0].price > 0);
        QVERIFY(list.rows()[1].price > 0);
        // Both codes travel in one request.
        QCOMPARE(quotes.requestPaths().size(), 1);

        LogCapture log;
        quotes.setErrorStatus(500);
        // With the server answering 500 the refresh still finishes, and the rows must keep the
        // prices of the first answer.
        const QList<WatchStock> before = list.rows();
        QCoro::waitFor(list.refreshQuotes());
        QCOMPARE(list.rows(), before);
    }

    void syncFromServerFollowsTheServer()
    {
        WatchlistNotifier &list = restart();
        // A week in the past, so that a kept row can be recognised by its old time.
        list.setClock([] { return now - 7 * day; });
        list.addOrUpdate(WatchStock{.code = "sz000001", .name = "平安银行"});
        list.addOrUpdate(WatchStock{.code = "sh601318", .name = "中国平安"});
        LogCapture log;
        // Four codes come down to two: " 000001 " is trimmed and completed to sz000001, the empty
        // one is dropped, and "SH600000" repeats sh600000. The server does not name sh601318, so
        // that row goes. The kept row stays ahead of the new one although the server lists them
        // the other way round.
        list.syncFromServer({"sh600000", " 000001 ", "", "SH600000"}, {{"sh600000", "浦发银行"}});
        QCOMPARE(codesOf(list.rows()), (QStringList{"sz000001", "sh600000"}));
        QCOMPARE(list.rows()[0].addedAt, now - 7 * day);
        QCOMPARE(list.rows()[1].name, QString("浦发银行"));
        // A row that comes from the server gets 0 and not the clock's time.
        QCOMPARE(list.rows()[1].addedAt, 0);
        QVERIFY(log.lines().contains("[watchlist] syncFromServer: 服务端 2 只 → 本地 2 只"));
        QTest::qWait(0);
        QCOMPARE(storedRows().size(), 2);
    }

    void syncFromServerWithoutCodesChangesNothing()
    {
        WatchlistNotifier &list = withRows({"sh600000"});
        QSignalSpy changed(&list, &WatchlistNotifier::changed);
        // A server list with nothing but blanks does not count as an order to empty the watchlist.
        list.syncFromServer({"", " ", ""}, {});
        QCOMPARE(changed.size(), 0);
        QCOMPARE(codesOf(list.rows()), QStringList{"sh600000"});
    }

    void loadsStoredRowsAndIgnoresOtherValues_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("list") << "[{\"code\":\"sh600000\",\"addedAt\":5},{\"code\":\"sz000001\"},{\"code\":\"bj430047\"}]"
                              << QStringList{"sh600000", "sz000001", "bj430047"};
        QTest::newRow("object") << "{\"code\":\"sh600000\"}" << QStringList();
        QTest::newRow("garbage") << "[{" << QStringList();
        QTest::newRow("a number element") << "[{\"code\":\"sh600000\"},5,{\"code\":\"sz000001\"}]"
                                          << QStringList{"sh600000", "sz000001"};
        QTest::newRow("text, null and list elements") << "[\"sh600000\",null,[1],{\"code\":\"sz000001\"}]"
                                                      << QStringList{"sz000001"};
        QTest::newRow("an object without a code") << "[{\"name\":\"x\"},{\"code\":\"\"},{\"code\":\"sz000001\"}]"
                                                  << QStringList{"sz000001"};
    }
    void loadsStoredRowsAndIgnoresOtherValues()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, codes);
        // Provides a started storage service to write the text into. The list that reads this text
        // is made later, by storedRows().
        restart();
        QCoro::waitFor(m_context->get<StorageService>().set(WatchlistNotifier::storageKey, QVariant(stored)));
        // Capturing has to begin before storedRows() restarts, since the messages are logged while
        // the rows load.
        LogCapture log;
        QCOMPARE(codesOf(storedRows()), codes);
        const QJsonArray list = QJsonDocument::fromJson(stored.toUtf8()).array();
        // One message for each array element that gave no row: the text, null and list row has
        // four elements and one code, so three. An object or broken text gives an empty array
        // here, so none are expected.
        QCOMPARE(log.count(QStringLiteral("[watchlist] stored stock skipped: ")), int(list.size() - codes.size()));
    }

    void containsCodeNormalises()
    {
        WatchlistNotifier &list = withRows({"sh600519"});
        // A bare number gets its market prefix and capitals are lowered, but a prefix that is
        // given is respected, so sz600519 is another stock.
        QVERIFY(list.containsCode("600519"));
        QVERIFY(list.containsCode("SH600519"));
        QVERIFY(!list.containsCode("sz600519"));
    }

    void tradingHours_data()
    {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<bool>("trading");
        const QDate monday(2026, 12, 28);
        QTest::newRow("saturday 10:00") << QDateTime(QDate(2026, 12, 26), QTime(10, 0)) << false;
        QTest::newRow("monday 09:14:59") << QDateTime(monday, QTime(9, 14, 59)) << false;
        QTest::newRow("monday 09:15:00") << QDateTime(monday, QTime(9, 15)) << true;
        QTest::newRow("monday 11:35:00") << QDateTime(monday, QTime(11, 35)) << true;
        // The end of a session is inclusive to the second: 11:35:00 still counts, 11:35:30 does
        // not.
        QTest::newRow("monday 11:35:30") << QDateTime(monday, QTime(11, 35, 30)) << false;
        QTest::newRow("monday 12:55:00") << QDateTime(monday, QTime(12, 55)) << true;
        // New Year's Day counts as trading: weekday and time decide, not public holidays.
        QTest::newRow("friday 15:05:00") << QDateTime(QDate(2027, 1, 1), QTime(15, 5)) << true;
        QTest::newRow("friday 15:05:01") << QDateTime(QDate(2027, 1, 1), QTime(15, 5, 1)) << false;
    }
    void tradingHours()
    {
        QFETCH(QDateTime, time);
        QFETCH(bool, trading);
        QCOMPARE(isTradingHours(time), trading);
    }
};

QTEST_GUILESS_MAIN(TestWatchlistNotifier)
#include "test_watchlist_notifier.moc"
