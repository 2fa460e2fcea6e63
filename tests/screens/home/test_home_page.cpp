/*
 * Drives the home page of the running user app against the development server and its quote
 * service: watchlist sync, edit mode, subscribing, menu, badges, price alerts and logout. Most
 * tests put rows, alerts or server faults in place, then call openHome(), which logs in and routes
 * to "/", and act with mouse clicks. Results are read from three sides: the labels on the page,
 * the watchlist that outlives it, and the requests or account data on the server. Each test has
 * its own app, so settings on the server and in storage do not carry over. A few checks need no
 * home page and call functions or build a card directly.
 */
#include "chart/alerts/AlertListDialog.h"
#include "core/app/RootState.h"
#include "chart/page/KLinePage.h"
#include "chart/page/KLinePageState.h"
#include "chart/alerts/PriceAlertStore.h"
#include "core/app/AppContext.h"
#include "core/app/ConnectionStateProvider.h"
#include "core/ui/EmptyState.h"
#include "core/base/Log.h"
#include "core/base/NumberFormat.h"
#include "core/ui/OverlayDialog.h"
#include "core/app/Router.h"
#include "core/link/ServerSettings.h"
#include "core/session/SessionGuard.h"
#include "core/base/Settings.h"
#include "core/link/SocketService.h"
#include "core/base/Spawn.h"
#include "core/storage/StorageService.h"
#include "core/ui/Theme.h"
#include "core/base/Timings.h"
#include "core/ui/ToastOverlay.h"
#include "core/session/UserSession.h"
#include "devserver/DevCaptcha.h"
#include "devserver/DevServer.h"
#include "devserver/QuoteHttpServer.h"
#include "screens/home/AlertBell.h"
#include "screens/home/ConnectionLight.h"
#include "screens/home/HomeMenu.h"
#include "screens/home/HomePage.h"
#include "screens/home/HomeUserCard.h"
#include "screens/home/InvitationCode.h"
#include "screens/home/NewBadge.h"
#include "core/base/PhoneNumber.h"
#include "screens/search/StockSearchRow.h"
#include "screens/search/StockSearchSheet.h"
#include "screens/UserScreens.h"
#include "screens/home/WatchlistNotifier.h"
#include "screens/home/WatchlistRow.h"
#include "screens/home/WatchlistTitleRow.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestStorage.h"
#include "tests/support/UserApp.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QStackedWidget>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>
#include <QToolButton>
#include <memory>

using namespace std::chrono_literals;

namespace {
// The subscriptions, quota and invitation right noted here are what many expected lists and menu
// entries below rest on. Changing the account's data on the server changes those results too.
const QString richPhone = QStringLiteral("13800000000"); // sh600519, sz000001, sh600000; quota 10; may invite
const QString newPhone = QStringLiteral("13900000000");  // no stocks, quota 3
constexpr qint64 dayMs = 86'400'000;

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

QStringList codesOf(const QList<WatchStock> &rows)
{
    QStringList out;
    for (const WatchStock &row : rows)
        out.append(row.code);
    return out;
}

// A phone number different from the two ready-made accounts, for tests that choose the server's
// list themselves. The password has to match the one login() sends.
DevAccount accountWith(const QStringList &codes)
{
    DevAccount account;
    account.phone = QStringLiteral("13700000000");
    account.password = QStringLiteral("123456");
    account.codes = codes;
    return account;
}
} // namespace

class TestHomePage : public QObject {
    Q_OBJECT

    std::unique_ptr<UserApp> m_app;
    // Clears itself when the router destroys the page, so the tests can wait for isNull() to see
    // that the page is really gone.
    QPointer<HomePage> m_page;

    Router &router() { return m_app->context().get<Router>(); }
    SocketService &socket() { return m_app->context().get<SocketService>(); }
    WatchlistNotifier &watchlist() { return m_app->context().get<WatchlistNotifier>(); }

    // Writes the list in the form the app itself stores it and waits until it is written. Call it
    // before the page is made, so that the rows are there when the page first reads them.
    void storeRows(const QList<WatchStock> &rows)
    {
        OrderedJsonArray list;
        for (const WatchStock &row : rows)
            list.append(row.toJson());
        QCoro::waitFor(m_app->context().get<StorageService>().set(WatchlistNotifier::storageKey, list));
    }

    // As QVERIFY2 leaves only the helper, a failed login marks the test as failed while the caller
    // runs on.
    void login(const QString &phone)
    {
        const Outcome<void> result = outcomeOf(m_app->context().get<UserSession>().login(phone, "123456", devCaptchaAnswer));
        QVERIFY2(result.ok(), qPrintable(result.error.value_or(QString())));
    }

    // Logs in and shows "/" as the login screen does.
    void openHome(const QString &phone)
    {
        // The login has to succeed before the route is opened, because the page takes its user and
        // the server's codes from the session that the login sets up.
        login(phone);
        router().go(QStringLiteral("/"));
        m_page = qobject_cast<HomePage *>(router().currentPage());
        QVERIFY(m_page);
    }

    // Reads the labels of the rows, not the watchlist behind them, so a row that was not updated
    // is noticed. The order is the order on the page.
    QStringList rowCodes() const
    {
        QStringList out;
        for (WatchlistRow *row : m_page->rows())
            out.append(row->codeLabel()->text());
        return out;
    }
    QStringList rowNames() const
    {
        QStringList out;
        for (WatchlistRow *row : m_page->rows())
            out.append(row->nameLabel()->text());
        return out;
    }
    // Finds a row by the code it shows, whatever its position, and returns null when there is
    // none. Tests use it again after a move instead of keeping an old index.
    WatchlistRow *rowOf(const QString &code) const
    {
        for (WatchlistRow *row : m_page->rows())
            if (row->codeLabel()->text() == code)
                return row;
        return nullptr;
    }

    QString shownToast() const
    {
        auto *overlay = m_app->window().findChild<ToastOverlay *>();
        return overlay ? overlay->currentText() : QString();
    }
    bool toastShows(const QString &text) { return waitUntil([&] { return shownToast() == text; }); }

    // Returns the first dialog that is visible, since a closed one may still exist as a child of
    // the window for a while.
    OverlayDialog *shownDialog() const
    {
        for (OverlayDialog *dialog : m_app->window().findChildren<OverlayDialog *>())
            if (dialog->isVisible())
                return dialog;
        return nullptr;
    }
    // Waits for the dialog and presses its button with that label.
    void answerDialog(const QString &title, const QString &text, const QStringList &labels, const QString &press)
    {
        // Title, text and the button labels in their order are all compared before the click. A
        // dialog with other wording therefore fails the test instead of being answered by mistake.
        QVERIFY(waitUntil([&] { return shownDialog() != nullptr; }));
        OverlayDialog *dialog = shownDialog();
        QCOMPARE(dialog->title(), title);
        QCOMPARE(dialog->text(), text);
        QStringList shown;
        QPushButton *target = nullptr;
        for (QPushButton *button : dialog->buttons()) {
            shown.append(button->text());
            if (button->text() == press)
                target = button;
        }
        QCOMPARE(shown, labels);
        // Guards against a label passed in that no button carries.
        QVERIFY(target);
        QTest::mouseClick(target, Qt::LeftButton);
    }

    QList<NetSocketMessage> requests(const QString &action) const
    {
        return m_app->server().receivedRequests(QStringLiteral("/ws"), action);
    }

    // Goes out on the newest "/ws" connection, so a client must be connected at this point.
    void pushToClient(const QString &action)
    {
        NetSocketMessage push;
        push.DoAction = action;
        m_app->server().lastConnection(QStringLiteral("/ws"))->push(push);
    }

    // Quote answers with these prices, for a check that must cross an alert.
    QByteArray fixedQuotes(const QList<std::pair<QString, double>> &prices)
    {
        // Starts from the answer the service would give and replaces one field per line, which
        // keeps the rest of the format valid. The lines are matched to the prices by position, so
        // they must come in the order of the codes asked for.
        QStringList codes;
        for (const auto &p : prices)
            codes.append(p.first);
        // The quote body is in GBK. It is decoded before splitting and encoded again at the end,
        // so that the Chinese names survive.
        QStringDecoder fromGbk("GBK");
        QStringList lines = QString(fromGbk(m_app->quotes().quoteBody(codes))).split('\n', Qt::SkipEmptyParts);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QStringList fields = lines[i].split('~');
            // Index 3 is the price. It is written with two decimals, so 1500 becomes "1500.00";
            // the change fields beside it keep the service's values.
            fields[3] = QString::number(prices.at(i).second, 'f', 2);
            lines[i] = fields.join('~');
        }
        QStringEncoder toGbk("GBK");
        return toGbk(lines.join('\n') + '\n');
    }

    HomeMenu *openMenu()
    {
        QTest::mouseClick(m_page->menuButton(), Qt::LeftButton);
        // Read after the click has been handled, so the menu is already open. Callers check for
        // null where the menu itself is under test.
        return m_page->menu();
    }

private slots:
    void init()
    {
        Timings &t = UserApp::testTimings();
        // Shortens the pause between two sync attempts, so that even the test that runs through
        // all fifteen of them ends quickly.
        t.watchlistSyncRetry = 10ms;

        m_app = std::make_unique<UserApp>();
        QVERIFY(m_app->start());
    }

    void cleanup()
    {
        m_app.reset();
    }

    void showsServerSubscriptionsWithRefreshingQuotes()
    {
        // Both intervals are set, so the test behaves the same whether or not the market is open
        // when it runs.
        Timings::current().homeQuoteTrading = 50ms;
        Timings::current().homeQuoteIdle = 50ms;
        // Stored before the page opens, so that the first quote check already finds it. At 1.0
        // with "up", the price of sh600519 lies far above it.
        QCoro::waitFor(m_app->context().get<PriceAlertStore>().setAlert("sh600519", "up", 1.0));
        LogCapture log;
        openHome(richPhone);

        QVERIFY(waitUntil([&] { return rowCodes() == QStringList{"sh600519", "sz000001", "sh600000"}; }));
        QCOMPARE(rowNames(), (QStringList{"贵州茅台", "平安银行", "浦发银行"}));
        // The whole list of matching lines is compared, which also shows that the sync ran to
        // success exactly once.
        QCOMPARE(log.linesStartingWith("[index] syncWatchlist"), QStringList{"[index] syncWatchlist 成功: 3 只股票"});
        QVERIFY(m_page->synced());
        QCOMPARE(m_page->titleRow()->titleLabel()->text(), QString("我的订阅 (3)"));
        QCOMPARE(m_page->titleRow()->editChip()->text(), QString("编辑"));
        QVERIFY(m_page->emptyState()->isHidden());
        QCOMPARE(m_page->connectionLight()->colour(), QColor("#00C853"));

        // Quotes arrive and keep coming on the cycle.
        QVERIFY(waitUntil([&] {
            for (WatchlistRow *row : m_page->rows())
                if (row->priceLabel()->isHidden())
                    return false;
            return true;
        }));
        // No events are processed inside this loop, so the labels and the watchlist are compared
        // at one moment and a refresh cannot come in between.
        for (const WatchStock &stock : watchlist().rows()) {
            WatchlistRow *row = rowOf(stock.code);
            QCOMPARE(row->priceLabel()->text(), formatPrice(stock.price));
            QCOMPARE(row->changeLabel()->text(), WatchlistRow::changeText(stock));
            QCOMPARE(row->priceLabel()->palette().color(QPalette::WindowText), Theme::changeColour(stock.change));
            QVERIFY(row->noQuoteLabel()->isHidden());
        }
        const qsizetype fetches = m_app->quotes().requestPaths().size();
        // Two further requests without any action from the test: one could still belong to the
        // opening of the page, the second shows the cycle.
        QVERIFY(waitUntil([&] { return m_app->quotes().requestPaths().size() >= fetches + 2; }));
        // The codes of the watchlist travel in one request, in the order of the rows.
        QVERIFY(m_app->quotes().requestPaths().last().startsWith("/q=sh600519,sz000001,sh600000"));

        // Each refresh checks the alerts: the alert far below the price rings the bell.
        QVERIFY(waitUntil([&] { return m_page->alertBell()->count() == 1; }));
        QCOMPARE(m_page->alertBell()->toolTip(), QString("价格预警"));

        // The connection light follows the link.
        m_app->server().setRefuseConnections(true);
        m_app->server().lastConnection(QStringLiteral("/ws"))->drop();
        QVERIFY(waitUntil([&] { return m_page->connectionLight()->colour() == QColor("#EF4444"); }));
    }

    void storedRowsShowFirstAndKeepTheirAddedAt()
    {
        const qint64 weekAgo = nowMs() - 7 * dayMs;
        storeRows({WatchStock{.code = "sz000001", .name = "平安银行", .addedAt = weekAgo},
                   WatchStock{.code = "sh601318", .name = "中国平安", .addedAt = weekAgo}});
        // Added before the login that uses it. The server's list has one code in common with the
        // stored rows, one that is new, and lacks sh601318.
        m_app->server().sessions().accounts().add(accountWith({"sh600000", "sz000001"}));
        // With an empty answer no quote can fill in a name or price, so names and the "no quote"
        // text come from elsewhere.
        m_app->quotes().setFixedAnswer(QByteArray());
        login("13700000000");
        router().go(QStringLiteral("/"));
        m_page = qobject_cast<HomePage *>(router().currentPage());
        QVERIFY(m_page);
        QCOMPARE(rowCodes(), (QStringList{"sz000001", "sh601318"})); // before the first frame

        QVERIFY(waitUntil([&] { return m_page->synced(); }));
        // The server decides which codes stay, the local list decides their order. sz000001 keeps
        // its place, sh601318 is gone, and sh600000 is appended, although the account lists it
        // first.
        QCOMPARE(rowCodes(), (QStringList{"sz000001", "sh600000"}));
        QCOMPARE(watchlist().rows()[0].addedAt, weekAgo);
        // A code that arrives by sync has no known start date and gets 0, which the cooldown
        // treats as long ago.
        QCOMPARE(watchlist().rows()[1].addedAt, 0);
        QCOMPARE(rowNames(), (QStringList{"平安银行", "浦发银行"}));
        QVERIFY(!rowOf("sh600000")->noQuoteLabel()->isHidden()); // the quote service answers nothing
        QCOMPARE(rowOf("sh600000")->noQuoteLabel()->text(), QString("暂无行情"));

        const qsizetype fetches = m_app->quotes().requestPaths().size();
        QTest::mouseClick(m_page->refreshButton(), Qt::LeftButton);
        // Exactly one more request: a tap on refresh asks once for the whole list.
        QVERIFY(waitUntil([&] { return m_app->quotes().requestPaths().size() == fetches + 1; }));
    }

    void editModeMovesAndRemovesUnderTheCooldown()
    {
        ServerSettings::current().subscriptionDeleteCooldownDays = 5;
        m_app->quotes().setFixedAnswer(QByteArray());
        // 86,400,000 × 5 / 2 = 216,000,000 ms, which is two and a half days ago. The second row
        // has no start date, so the two rows fall on either side of the five-day cooldown.
        storeRows({WatchStock{.code = "sh600519", .name = "贵州茅台", .addedAt = nowMs() - dayMs * 5 / 2},
                   WatchStock{.code = "sz000001", .name = "平安银行", .addedAt = 0}});
        openHome(richPhone);
        QVERIFY(waitUntil([&] { return m_page->synced(); }));
        // sh600000 was not stored; the sync added it at the end.
        QCOMPARE(rowCodes(), (QStringList{"sh600519", "sz000001", "sh600000"}));

        QTest::mouseClick(m_page->titleRow()->editChip(), Qt::LeftButton);
        QCOMPARE(m_page->titleRow()->editChip()->text(), QString("完成"));
        WatchlistRow *first = m_page->rows().first();
        // Quote and no-quote text both make way for the edit buttons, whichever of them was
        // showing before.
        QVERIFY(!first->priceLabel()->isVisible() && !first->noQuoteLabel()->isVisible());
        // The first row cannot move up and the last cannot move down, so a move never points
        // outside the list.
        QVERIFY(!first->upButton()->isEnabled() && first->downButton()->isEnabled());
        QVERIFY(!m_page->rows().last()->downButton()->isEnabled());

        // No tap action in edit mode.
        QTest::mouseClick(first->nameLabel(), Qt::LeftButton);
        // In normal mode this tap opens the chart, so the unchanged path shows that edit mode
        // switched it off.
        QCOMPARE(router().currentLocation().path, QString("/"));

        QTest::mouseClick(first->downButton(), Qt::LeftButton);
        QCOMPARE(rowCodes(), (QStringList{"sz000001", "sh600519", "sh600000"}));
        // After the first move the last row is sh600000. Moving it up swaps it with sh600519,
        // giving sz000001, sh600000, sh600519.
        QTest::mouseClick(m_page->rows().last()->upButton(), Qt::LeftButton);
        QCOMPARE(rowCodes(), (QStringList{"sz000001", "sh600000", "sh600519"}));

        // Added two and a half days ago: three more days to wait.
        QTest::mouseClick(rowOf("sh600519")->deleteButton(), Qt::LeftButton);
        // 5 − 2.5 leaves 2.5 days, and the message counts them as 3 whole days.
        QVERIFY(toastShows("订阅未满5天，还需等待3天才能删除换股"));
        // The refusal comes before the question: during the cooldown there is nothing to confirm.
        QVERIFY(shownDialog() == nullptr);

        // A row the server listed (added at 0) is past the cooldown; cancelling keeps it.
        const QString question = QStringLiteral("确认取消订阅 平安银行 吗？");
        QTest::mouseClick(rowOf("sz000001")->deleteButton(), Qt::LeftButton);
        answerDialog("取消订阅", question, {"取消", "确认"}, "取消");
        // Gives a request that should not exist the time to arrive before the empty list is
        // checked.
        QTest::qWait(20);
        QVERIFY(requests("DeleteCode").isEmpty());

        QTest::mouseClick(rowOf("sz000001")->deleteButton(), Qt::LeftButton);
        answerDialog("取消订阅", question, {"取消", "确认"}, "确认");
        QVERIFY(toastShows("已取消订阅"));
        QCOMPARE(rowCodes(), (QStringList{"sh600000", "sh600519"}));
        const QList<NetSocketMessage> sent = requests("DeleteCode");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].Code, std::optional<QString>("sz000001"));
        // toString() with a default returns the default for anything that is not a string. An
        // empty result therefore proves that the body was sent as an empty string, not left out or
        // null.
        QCOMPARE(sent[0].Body->toString("absent"), QString());
        // The account keeps its own order, sh600519 before sh600000, while the page shows them
        // swapped: moving rows does not reorder the server's list.
        QCOMPARE(m_app->server().sessions().accounts().byPhone(richPhone)->codes, (QStringList{"sh600519", "sh600000"}));

        // The server's refusal is shown and the row stays.
        m_app->server().setHandler("DeleteCode", [](DevConnection &c, const NetSocketMessage &m) {
            c.reply(m, false, QStringLiteral("Exception: 暂时无法取消"));
        });
        QTest::mouseClick(rowOf("sh600000")->deleteButton(), Qt::LeftButton);
        answerDialog("取消订阅", "确认取消订阅 浦发银行 吗？", {"取消", "确认"}, "确认");
        QVERIFY(toastShows("暂时无法取消"));
        QCOMPARE(rowCodes(), (QStringList{"sh600000", "sh600519"}));
    }

    void addConfirmsSubscribesAndKeepsTheQuota()
    {
        ServerSettings::current().subscriptionDeleteCooldownDays = 5;
        openHome(newPhone);
        // The account has no codes to take over, so the test waits for a sync attempt and not for
        // synced().
        QVERIFY(waitUntil([&] { return m_page->syncAttempts() > 0; }));
        QVERIFY(!m_page->emptyState()->isHidden());
        QCOMPARE(m_page->emptyState()->messageLabel()->text(), QString("还没有订阅股票\n点击右下角 + 添加"));
        QVERIFY(m_page->titleRow()->isHidden());

        // "+" opens the search; a picked result is subscribed.
        Timings::current().searchDebounce = 10ms;
        QTest::mouseClick(m_page->addButton(), Qt::LeftButton);
        // Held in a guarded pointer because the sheet closes itself after a successful
        // subscription, which is checked further down.
        QPointer<StockSearchSheet> sheet = m_app->window().findChild<StockSearchSheet *>();
        QVERIFY(sheet);
        QTest::keyClicks(sheet->keywordField(), "600036");
        StockSearchRow *found = nullptr;
        // The wait needs the search to have run, to be finished, and to contain the wanted name.
        // Waiting on the name alone could click a row while results are still coming in.
        QVERIFY(waitUntil([&] {
            for (StockSearchRow *row : sheet->shownRows())
                if (row->name() == "招商银行")
                    found = row;
            return sheet->searched() && !sheet->loading() && found;
        }));
        // Taken before the click as a lower bound: the start date must be the moment of
        // subscribing, not 0 as for rows that come from a sync.
        const qint64 before = nowMs();
        QTest::mouseClick(found, Qt::LeftButton, {}, QPoint(4, found->height() / 2));
        answerDialog("确认订阅", "订阅后需等待5天才能删除或换股，确定添加吗？", {"取消", "确认订阅"}, "确认订阅");
        QVERIFY(toastShows("订阅成功"));
        QCOMPARE(rowCodes(), QStringList{"sh600036"});
        QCOMPARE(rowNames(), QStringList{"招商银行"});
        QVERIFY(watchlist().rows()[0].addedAt >= before);
        const NetSocketMessage sent = requests("InitCode").last();
        QCOMPARE(sent.Code, std::optional<QString>("sh600036"));
        // The body carries the type "gp" along with the prefixed code.
        QCOMPARE(sent.Body->toString(), QString("gp"));
        QVERIFY(waitUntil([&] { return sheet.isNull(); }));

        // Without a market the code is normalised; with no cooldown the question is plain.
        ServerSettings::current().subscriptionDeleteCooldownDays = 0;
        // The coroutine stops at its question until a button is pressed. It is therefore spawned
        // and not waited for, or the test would never get to answer it. The bare "000001" must end
        // as "sz000001".
        spawn(m_page->subscribeAndAdd({.code = "000001", .name = "平安银行"}), "[test] ");
        answerDialog("确认订阅", "确定订阅该股票吗？", {"取消", "确认订阅"}, "确认订阅");
        QVERIFY(waitUntil([&] { return rowCodes() == QStringList{"sh600036", "sz000001"}; }));

        // Cancelled: nothing sent.
        const qsizetype sentBefore = requests("InitCode").size();
        spawn(m_page->subscribeAndAdd({.code = "600000", .name = "浦发银行"}), "[test] ");
        answerDialog("确认订阅", "确定订阅该股票吗？", {"取消", "确认订阅"}, "取消");
        QTest::qWait(20);
        QCOMPARE(requests("InitCode").size(), sentBefore);

        spawn(m_page->subscribeAndAdd({.code = "600000", .name = "浦发银行"}), "[test] ");
        answerDialog("确认订阅", "确定订阅该股票吗？", {"取消", "确认订阅"}, "确认订阅");
        // sh600036, sz000001 and now sh600000: the third one fills the account's quota.
        QVERIFY(waitUntil([&] { return rowCodes().size() == 3; }));

        // The quota of 3 is reached: refused before any question.
        spawn(m_page->subscribeAndAdd({.code = "601318", .name = "中国平安"}), "[test] ");
        QVERIFY(toastShows("已达订阅上限(3只)，请先删除不需要的股票后再订阅"));
        QVERIFY(shownDialog() == nullptr);
        // One more than before, for sh600000. Neither the cancelled question nor the refused
        // fourth code sent anything.
        QCOMPARE(requests("InitCode").size(), sentBefore + 1);
    }

    void addFailureShowsTheServerText_data()
    {
        QTest::addColumn<QString>("refusal"); // empty: the devserver's own answer
        QTest::addColumn<QString>("toast");
        QTest::newRow("already subscribed") << "" << "该股票已经订阅过";
        // Just the first "Exception: " is cut off; the second belongs to the message and stays.
        QTest::newRow("first Exception: removed") << "Exception: 服务繁忙 Exception: 稍后" << "服务繁忙 Exception: 稍后";
    }
    void addFailureShowsTheServerText()
    {
        QFETCH(QString, refusal);
        QFETCH(QString, toast);
        m_app->quotes().setFixedAnswer(QByteArray());
        openHome(richPhone);
        QVERIFY(waitUntil([&] { return m_page->synced(); }));
        // The text is captured by value because the handler stays with the server until cleanup(),
        // after this function has returned.
        if (!refusal.isEmpty())
            m_app->server().setHandler("InitCode", [refusal](DevConnection &c, const NetSocketMessage &m) {
                c.reply(m, false, refusal);
            });
        spawn(m_page->subscribeAndAdd({.market = "sh", .code = "600519", .name = "贵州茅台"}), "[test] ");
        answerDialog("确认订阅", "订阅后需等待5天才能删除或换股，确定添加吗？", {"取消", "确认订阅"}, "确认订阅");
        QVERIFY(toastShows(toast));
        // A refused subscription leaves the list as it was; in the first case it must not add
        // sh600519 a second time.
        QCOMPARE(rowCodes(), (QStringList{"sh600519", "sz000001", "sh600000"}));
    }

    // The server confirms after the page closed: the watchlist, which outlives
    // the page, still follows what the server confirmed.
    void confirmationAfterThePageClosed_data()
    {
        // The expected lists start from the account's three codes: adding appends sh601318,
        // removing takes out sz000001, the row at index 1.
        QTest::addColumn<QString>("action"); // "InitCode" or "DeleteCode"
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("add") << "InitCode" << QStringList{"sh600519", "sz000001", "sh600000", "sh601318"};
        QTest::newRow("remove") << "DeleteCode" << QStringList{"sh600519", "sh600000"};
    }
    void confirmationAfterThePageClosed()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, codes);
        ServerSettings::current().subscriptionDeleteCooldownDays = 0;
        m_app->quotes().setFixedAnswer(QByteArray());
        openHome(richPhone);
        QVERIFY(waitUntil([&] { return m_page->synced(); }));
        std::optional<NetSocketMessage> held;
        QPointer<DevConnection> connection;
        // The handler keeps the request and does not answer, which leaves the client waiting. The
        // reply can then be sent at a chosen moment, on the connection it came from.
        m_app->server().setHandler(action, [&](DevConnection &c, const NetSocketMessage &m) {
            held = m;
            connection = &c;
        });
        const bool adding = action == QLatin1String("InitCode");
        if (adding)
            spawn(m_page->subscribeAndAdd({.market = "sh", .code = "601318", .name = "中国平安"}), "[test] ");
        else
            spawn(m_page->unsubscribeStock(watchlist().rows().at(1)), "[test] ");
        QVERIFY(waitUntil([&] { return shownDialog() != nullptr; }));
        // The confirming button is the last one in both questions, so one click serves the add and
        // the remove case.
        QTest::mouseClick(shownDialog()->buttons().last(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return held.has_value(); }));

        router().go(QStringLiteral("/ranking"));
        // The page must be destroyed before the reply goes out. Otherwise the page itself could
        // handle the confirmation and the test would show nothing about the watchlist.
        QVERIFY(waitUntil([&] { return m_page.isNull(); }));
        QVERIFY(connection);
        connection->reply(*held, true);
        // Checked on the watchlist and not on rows, since there is no page left to show any.
        QVERIFY(waitUntil([&] { return codesOf(watchlist().rows()) == codes; }));
    }

    // The kick's jump to "/login" closes what was open over the window: the
    // search sheet does not stay over the login screen.
    void kickClosesTheSearchSheet()
    {
        // Created before the push so that it is there to react to the kick. It is given a way to
        // find the page on top and lives until the end of this test.
        RootState root([this] { return router().currentPage(); });
        openHome(richPhone);
        QVERIFY(waitUntil([&] { return m_page->synced(); }));
        QTest::mouseClick(m_page->addButton(), Qt::LeftButton);
        QPointer<StockSearchSheet> sheet = m_app->window().findChild<StockSearchSheet *>();
        QVERIFY(sheet && sheet->isVisible());
        pushToClient(QStringLiteral("TwoLogin"));
        // The dialog has a single button: the user can acknowledge the kick but not refuse it.
        answerDialog("账号提醒", "您的账户在另一台设备登录，当前已自动退出", {"我知道了"}, "我知道了");
        QVERIFY(waitUntil([&] { return sheet.isNull(); }));
        QCOMPARE(router().currentLocation().path, QStringLiteral("/login"));
        QVERIFY(shownDialog() == nullptr);
    }

    void klineLocation_data()
    {
        // "&", "=", "+" and "#" would end or split a query value, so they become %26, %3D, %2B and
        // %23, and a space becomes %20. The marks *()'!~ stay as they are. Chinese text is written
        // as its UTF-8 bytes, three for each character here.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("location");
        QTest::newRow("chinese") << "sz000001" << "平安银行"
                                 << "/kline?code=sz000001&name=%E5%B9%B3%E5%AE%89%E9%93%B6%E8%A1%8C";
        QTest::newRow("space and marks") << "sh600000" << "*ST A(B)'!~" << "/kline?code=sh600000&name=*ST%20A(B)'!~";
        QTest::newRow("query characters") << "sh600000" << "a&b=c+d#" << "/kline?code=sh600000&name=a%26b%3Dc%2Bd%23";
        // The code is escaped like the name. Left raw, "sh60&x=1" would be read as the code "sh60"
        // and an extra parameter x.
        QTest::newRow("code with a separator") << "sh60&x=1" << "" << "/kline?code=sh60%26x%3D1&name=";
    }
    void klineLocation()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, location);
        QCOMPARE(HomePage::klineLocation(WatchStock{.code = code, .name = name}), location);
    }

    void tappedRowOpensItsKlineRoute()
    {
        m_app->quotes().setFixedAnswer(QByteArray());
        // The name holds a space and an "&", so it has to survive being escaped into the location
        // and read back. The stored name is kept because the server lists the same code.
        storeRows({WatchStock{.code = "sh600000", .name = "*ST 浦发&A"}});
        m_app->server().sessions().accounts().add(accountWith({"sh600000"}));
        openHome("13700000000");
        QVERIFY(waitUntil([&] { return m_page->synced(); }));
        // A desktop user may double-click: the page opens once.
        QWidget *name = m_page->rows().first()->nameLabel();
        QTest::mouseClick(name, Qt::LeftButton);
        // The single click has already opened the chart. The presses of the double click reach the
        // covered home page and must not open a second one.
        QTest::mouseDClick(name, Qt::LeftButton);
        const RouteLocation shown = router().currentLocation();
        QCOMPARE(shown.path, QString("/kline"));
        QCOMPARE(shown.parameter("code"), QString("sh600000"));
        QCOMPARE(shown.parameter("name"), QString("*ST 浦发&A"));
        // The home page and one chart above it; a second chart would make it 3.
        QCOMPARE(router().depth(), 2); // opened over the home page

        // The chart of the opened page fills from the server's pushes.
        auto *kline = qobject_cast<KLinePage *>(router().currentPage());
        QVERIFY(kline);
        // Both conditions are needed: bars may be present while the chart still counts as loading.
        QVERIFY(waitUntil([&] { return kline->state().mainController->barCount() > 0 && !kline->state().mainLoading; }));
    }

    void menuEntriesFollowTheInvitationRight_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QStringList>("values");
        // The two accounts differ in the invitation right. Without it the "ranking" entry is
        // missing and the others keep their order.
        QTest::newRow("may invite") << richPhone << QStringList{"message", "video", "ranking", "settings", "logout"};
        QTest::newRow("may not invite") << newPhone << QStringList{"message", "video", "settings", "logout"};
    }
    void menuEntriesFollowTheInvitationRight()
    {
        QFETCH(QString, phone);
        QFETCH(QStringList, values);
        openHome(phone);
        HomeMenu *menu = openMenu();
        QVERIFY(menu && menu->isVisible());
        QCOMPARE(menu->values(), values);
        QCOMPARE(menu->item("video")->height(), HomeMenu::itemHeight);
        // The invitation line on the user card follows the same right as the "ranking" entry, so
        // its visibility is derived from the expected menu.
        QCOMPARE(m_page->userCard()->invitationLine()->isHidden(), !values.contains("ranking"));
        QTest::mouseClick(menu->item("video"), Qt::LeftButton);
        QCOMPARE(router().currentLocation().path, QString("/video"));
        // The menu goes away by itself after a choice, and menu() returns to null once it is gone.
        QVERIFY(waitUntil([&] { return m_page->menu() == nullptr; }));
    }

    void logoutFromTheMenu()
    {
        openHome(richPhone);
        QTest::mouseClick(openMenu()->item("logout"), Qt::LeftButton);
        answerDialog("提示", "确定要退出登录吗？", {"取消", "确认"}, "取消");
        // Room for a logout that should not happen to change the route before the path is checked.
        QTest::qWait(20);
        QCOMPARE(router().currentLocation().path, QString("/"));

        QTest::mouseClick(openMenu()->item("logout"), Qt::LeftButton);
        answerDialog("提示", "确定要退出登录吗？", {"取消", "确认"}, "确认");
        QVERIFY(waitUntil([&] { return router().currentLocation().path == "/login"; }));
        QVERIFY(!m_app->context().get<UserSession>().user());
        // The server is told of the exit once; the cancelled attempt sent nothing.
        QCOMPARE(requests("ClientExit").size(), 1);
        QVERIFY(waitUntil([&] { return m_page.isNull(); }));
    }

    void operatorReplyShowsTheNewBadge()
    {
        openHome(richPhone);
        NewBadge *badge = m_page->userCard()->newBadge();
        QVERIFY(badge->isHidden());
        pushToClient("NewMessageNotification");
        pushToClient("NewReplyNotification");
        // Pushes arrive through the event loop, so the flag is waited for. Badge and menu are then
        // checked without further waits, as they follow the flag.
        QVERIFY(waitUntil([&] { return m_page->hasNewReply(); }));
        QVERIFY(!badge->isHidden());
        QCOMPARE(badge->text(), QString("新"));
        HomeMenu *menu = openMenu();
        // The same badge is repeated on the "message" entry, so a user who opens the menu sees
        // where the reply is.
        QVERIFY(menu->item("message")->findChild<NewBadge *>());
        menu->close();

        QTest::mouseClick(m_page->userCard()->messageLink(), Qt::LeftButton);
        // Opening the messages clears flag and badge at once, without waiting for the server.
        QVERIFY(!m_page->hasNewReply());
        QVERIFY(badge->isHidden());
        QCOMPARE(router().currentLocation().path, QString("/message"));

        // A push after the page is gone reaches no one.
        router().go(QStringLiteral("/video"));
        QVERIFY(waitUntil([&] { return m_page.isNull(); }));
        pushToClient("NewReplyNotification");
        // No check follows: the test passes if the push is handled without the destroyed page
        // being touched.
        QTest::qWait(20);
    }

    void syncWaitsForTheServerCodes()
    {
        storeRows({WatchStock{.code = "sh601318", .name = "中国平安"}});
        LogCapture log;
        // Built directly, without router or login, so no server codes are known and each attempt
        // has to wait for them.
        auto page = std::make_unique<HomePage>();
        page->show();
        QVERIFY(waitUntil([&] { return page->syncAttempts() == 3; }));
        QCOMPARE(log.linesStartingWith("[index] lastServerCodes"),
                 (QStringList{"[index] lastServerCodes 为空, 等待 relogin... (1/15)",
                              "[index] lastServerCodes 为空, 等待 relogin... (2/15)",
                              "[index] lastServerCodes 为空, 等待 relogin... (3/15)"}));

        // A re-login reports the codes and holds them back; the next attempt
        // takes them and restores the held-back subscriptions.
        QCoro::waitFor(m_app->context().get<StorageService>().set("token", QVariant("dev-token-13800000000")));
        QVERIFY(outcomeOf(socket().ensureConnected()).ok());
        QVERIFY(QCoro::waitFor(socket().autoReLogin()));
        QVERIFY(waitUntil([&] { return page->synced(); }));
        QCOMPARE(log.linesStartingWith("[index] syncWatchlist"), QStringList{"[index] syncWatchlist 成功: 3 只股票"});
        // sh601318 was stored locally but is not on the account, so the sync drops it in favour of
        // the account's three codes.
        QCOMPARE(watchlist().codes(), (QStringList{"sh600519", "sz000001", "sh600000"}));
        // Three held-back codes give three requests, and none may stay behind in the deferred
        // list, or it would be sent again later.
        QVERIFY(waitUntil([&] { return requests("InitCode").size() == 3; }));
        QVERIFY(socket().deferredCodes().isEmpty());
    }

    void syncGivesUpAfterFifteenAttempts()
    {
        storeRows({WatchStock{.code = "sh601318", .name = "中国平安"}});
        LogCapture log;
        auto page = std::make_unique<HomePage>();
        page->show();
        QVERIFY(waitUntil([&] { return log.contains("[index] 等待 relogin 超时, 使用本地缓存"); }));
        // Five times the retry pause: enough for a sixteenth attempt to show up if the page did
        // not stop.
        QTest::qWait(50);
        // The first fourteen attempts each log a waiting line. The fifteenth logs the time-out
        // instead, so the counter in the text ends at 14/15.
        QCOMPARE(log.count("[index] lastServerCodes 为空"), 14);
        QCOMPARE(log.linesStartingWith("[index] lastServerCodes").last(),
                 QString("[index] lastServerCodes 为空, 等待 relogin... (14/15)"));
        QCOMPARE(log.count("[index] 等待 relogin 超时"), 1);
        QCOMPARE(page->syncAttempts(), 15);
        QVERIFY(!page->synced());
        // After giving up, the stored rows stay in use; an unknown server list must not be taken
        // for an empty one.
        QCOMPARE(watchlist().codes(), QStringList{"sh601318"});
    }

    void closedPageRetriesNothing()
    {
        LogCapture log;
        auto page = std::make_unique<HomePage>();
        page->show();
        // At least one attempt (a loaded machine can pass a 10 ms retry between two looks).
        QVERIFY(waitUntil([&] { return page->syncAttempts() >= 1; }));
        // Each attempt logs one line, so the number of lines must stay at this count after the
        // page is destroyed. No events run between this line and the reset.
        const int attempts = page->syncAttempts();
        page.reset();
        QTest::qWait(60);
        QCOMPARE(log.count("[index] lastServerCodes 为空"), attempts);
    }

    void maskPhone_data()
    {
        // The first three characters stay, up to four after them are replaced by "****", and the
        // rest is shown. "12345678" gives "123****8", and "1234567" has nothing left to show.
        // Fewer than seven characters are returned unchanged.
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("shown");
        QTest::newRow("eleven digits") << "13812345678" << "138****5678";
        QTest::newRow("seven characters") << "1234567" << "123****";
        QTest::newRow("eight characters") << "12345678" << "123****8";
        QTest::newRow("six characters") << "123456" << "123456";
        QTest::newRow("empty") << "" << "";
    }
    void maskPhone()
    {
        QFETCH(QString, phone);
        QFETCH(QString, shown);
        // The leading :: is needed because inside the class the plain name means this test slot.
        QCOMPARE(::maskPhone(phone), shown);
    }

    void userCard_data()
    {
        QTest::addColumn<QString>("account"); // "-": absent
        QTest::addColumn<qint64>("personId"); // -1: absent
        QTest::addColumn<qint64>("yaoqin");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("invitationCode");
        // The numbers are wrapped in qint64 because Qt Test requires the type of each value to
        // match its column; a plain int would stop the run.
        QTest::newRow("nickname, may invite") << "缠论学员" << qint64(42) << qint64(1) << "缠论学员" << "0042";
        QTest::newRow("no nickname") << "-" << qint64(42) << qint64(1) << "用户42" << "0042";
        // An empty nickname is treated like a missing one. The id is padded to at least four
        // digits for the code, 42 to "0042", and longer ids are not cut.
        QTest::newRow("empty nickname, long id") << "" << qint64(12345) << qint64(1) << "用户12345" << "12345";
        QTest::newRow("no nickname, no id") << "-" << qint64(-1) << qint64(1) << "用户" << "";
        QTest::newRow("may not invite") << "x" << qint64(7) << qint64(0) << "x" << "0007";
    }
    void userCard()
    {
        QFETCH(QString, account);
        QFETCH(qint64, personId);
        QFETCH(qint64, yaoqin);
        QFETCH(QString, name);
        QFETCH(QString, invitationCode);
        UserInfo user;
        user.phone = "13812345678";
        user.maxCodeCount = 8;
        user.yaoqin = yaoqin;
        // The optional fields are left unset for the markers "-" and -1, so the card meets a truly
        // absent value and not an empty string or a zero.
        if (account != "-")
            user.account = account;
        if (personId >= 0)
            user.personId = personId;
        QCOMPARE(invitationCodeOf(user), invitationCode);

        HomeUserCard card({});
        card.setUser(user, false);
        QCOMPARE(card.nameLabel()->text(), name);
        QCOMPARE(card.phoneLabel()->text(), QString("138****5678"));
        QCOMPARE(card.quotaLabel()->text(), QString("可订阅8只"));
        // The right decides whether the line is visible, not what it holds: in the last row the
        // line is hidden while its label still carries "0007".
        QCOMPARE(card.invitationLine()->isHidden(), yaoqin != 1);
        QCOMPARE(card.invitationCodeLabel()->text(), invitationCode);
        QVERIFY(card.newBadge()->isHidden());

        // Without a user the whole card is hidden, even though the second argument is now true.
        card.setUser(std::nullopt, true);
        QVERIFY(card.isHidden());
        QCOMPARE(invitationCodeOf(std::nullopt), QString());
    }
    // ---------------------------------------------------------------- price alerts

    void alertListFromTheBell()
    {
        Timings::current().homeQuoteTrading = 30ms;
        Timings::current().homeQuoteIdle = 30ms;
        // Against these prices the "up" alert of 1000 is met by 1500, while the one of 12 is not
        // met by 10.
        m_app->quotes().setFixedAnswer(fixedQuotes({{"sh600519", 1500}, {"sz000001", 10}, {"sh600000", 8}}));
        PriceAlertStore &alerts = m_app->context().get<PriceAlertStore>();
        QCoro::waitFor(alerts.setAlert("sz000001", "up", 12));
        QCoro::waitFor(alerts.setAlert("sh600519", "up", 1000));
        QCoro::waitFor(alerts.setAlert("sh601318", "down", 5)); // not in the watchlist
        // Notified a moment ago: the check rings the bell without opening the list.
        QList<PriceAlert> stored = alerts.loadAlerts();
        stored[1].lastNotifiedAt = nowMs();
        QCoro::waitFor(alerts.saveAlerts(stored));
        openHome(richPhone);
        // The bell counts the met alert although its notice is held back; the quiet time affects
        // the opening of the dialog, not the count.
        QVERIFY(waitUntil([&] { return m_page->alertBell()->count() == 1; }));
        QCOMPARE(m_page->triggeredAlertCount(), 1);
        QVERIFY(!m_page->alertListDialog());

        QTest::mouseClick(m_page->alertBell(), Qt::LeftButton);
        AlertListDialog *dialog = m_page->alertListDialog();
        QVERIFY(dialog);
        QVERIFY(m_page->alertDialogOpen());
        QCOMPARE(dialog->title(), QString("价格预警"));
        QStringList order;
        for (const AlertListRow &row : dialog->rows())
            order.append(row.name + " " + row.alert.type + (row.triggered ? " 已触发" : ""));
        // The triggered alert comes first and the other two follow in stored order. sh601318 is on
        // no row of the watchlist, so its code stands in for the name.
        QCOMPARE(order, (QStringList{"贵州茅台 up 已触发", "平安银行 up", "sh601318 down"}));
        QCOMPARE(dialog->summaryText(), QString("1已触发2未触发共3条"));
        const auto priceText = [&](const PriceAlert &a) {
            return dialog->rowWidget(a.id)->findChild<QLabel *>("rowPrices")->text();
        };
        // Without a quote the current price is shown as 0.00. Such an alert must not count as met,
        // although 0 is below its "down" price of 5.
        QCOMPARE(priceText(stored[2]), QString("预警价 5.00  ·  现价 0.00"));
        QCOMPARE(priceText(stored[0]), QString("预警价 12.00  ·  现价 10.00"));
        QCOMPARE(dialog->rowWidget(stored[0].id)->findChild<QLabel *>("rowName")->textFormat(), Qt::PlainText);
        QVERIFY(!saveScreenshot(m_app->window().grab().toImage(), "alert_list_dialog").isEmpty());

        // Selected by hand, one row after the other.
        QVERIFY(!dialog->batchDeleteButton()->isVisible());
        QCOMPARE(dialog->selectAllButton()->text(), QString("全选"));
        QTest::mouseClick(dialog->rowWidget(stored[0].id), Qt::LeftButton);
        QTest::mouseClick(dialog->rowWidget(stored[1].id), Qt::LeftButton);
        // The number on the button is the size of the selection, and the button is hidden while
        // nothing is selected.
        QCOMPARE(dialog->batchDeleteButton()->text(), QString("删除(2)"));
        QVERIFY(dialog->batchDeleteButton()->isVisible());
        QCOMPARE(dialog->selectAllButton()->text(), QString("全选"));
        QTest::mouseClick(dialog->rowWidget(stored[2].id), Qt::LeftButton);
        // Selecting the last missing row by hand has the same effect as "select all", so the
        // button now offers the reverse.
        QCOMPARE(dialog->selectAllButton()->text(), QString("取消全选"));
        QTest::mouseClick(dialog->selectAllButton(), Qt::LeftButton);
        QVERIFY(dialog->selection().isEmpty());
        // The middle stored alert is left out on purpose: it is deleted through its own button
        // while the other two stay selected.
        QTest::mouseClick(dialog->rowWidget(stored[0].id), Qt::LeftButton);
        QTest::mouseClick(dialog->rowWidget(stored[2].id), Qt::LeftButton);

        // One row by its button (storage first, then the list), the rest as the selection.
        QTest::mouseClick(dialog->rowWidget(stored[1].id)->findChild<QToolButton *>("rowDelete"), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return dialog->alerts().size() == 2; }));
        QCOMPARE(alerts.loadAlerts().size(), 2);
        // The deleted alert was the triggered one, so that count falls from 1 to 0 and the two
        // others remain.
        QCOMPARE(dialog->summaryText(), QString("0已触发2未触发共2条"));
        QTest::mouseClick(dialog->batchDeleteButton(), Qt::LeftButton);
        // The selection survived the single deletion, so this click removes exactly the two rows
        // chosen before.
        QVERIFY(waitUntil([&] { return dialog->alerts().isEmpty(); }));
        QVERIFY(alerts.loadAlerts().isEmpty());
        QVERIFY(dialog->emptyLabel()->isVisible());
        QCOMPARE(dialog->emptyLabel()->text(), QString("暂无预警"));
        QCOMPARE(dialog->summaryText(), QString("0已触发0未触发共0条"));
        QVERIFY(!dialog->selectAllButton()->isVisible());
        QVERIFY(!dialog->batchDeleteButton()->isVisible());

        // Closing clears the flag and checks again: nothing is triggered any more.
        QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        QVERIFY(!m_page->alertDialogOpen());
        QCOMPARE(m_page->alertBell()->count(), 0);
    }

    void alertListClosesEveryWay_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("button") << QString("button");
        QTest::newRow("escape") << QString("escape");
        QTest::newRow("barrier") << QString("barrier");
    }
    void alertListClosesEveryWay()
    {
        QFETCH(QString, how);
        // With no quotes no alert can be met, so the dialog under test is the one opened from the
        // bell.
        m_app->quotes().setFixedAnswer(QByteArray());
        openHome(richPhone);
        QTest::mouseClick(m_page->alertBell(), Qt::LeftButton);
        QPointer<AlertListDialog> dialog = m_page->alertListDialog();
        QVERIFY(dialog);
        // The point (3, 3) lies in the corner of the overlay, on the barrier outside the panel. A
        // click on the panel itself is not tried here.
        if (how == "button")
            QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        else if (how == "escape")
            QTest::keyClick(dialog.data(), Qt::Key_Escape);
        else
            QTest::mouseClick(dialog.data(), Qt::LeftButton, {}, QPoint(3, 3));
        // The flag falls as soon as the dialog closes, whereas the widget is deleted later, which
        // is why the second check waits.
        QVERIFY(!m_page->alertDialogOpen());
        QVERIFY(waitUntil([&] { return !dialog; }));
    }

    // A quote crossing an alert opens "预警提醒" once and rings the bell; not
    // again within the quiet time, nor while it is open.
    void crossingQuoteOpensTheReminder()
    {
        Timings::current().homeQuoteTrading = 30ms;
        Timings::current().homeQuoteIdle = 30ms;
        m_app->quotes().setFixedAnswer(fixedQuotes({{"sh600519", 1500}, {"sz000001", 10}, {"sh600000", 8}}));
        // sh600000 is quoted at 8.00, above the alert of 7.5, so the first check after the quotes
        // arrive already meets it.
        QCoro::waitFor(m_app->context().get<PriceAlertStore>().setAlert("sh600000", "up", 7.5));
        openHome(richPhone);
        QVERIFY(waitUntil([&] { return m_page->alertListDialog() != nullptr; }));
        AlertListDialog *dialog = m_page->alertListDialog();
        QCOMPARE(dialog->title(), QString("预警提醒"));
        QCOMPARE(m_page->alertBell()->count(), 1);
        // Closed dialogs can remain children of the window until they are deleted, so they are
        // left out of the count.
        const auto openLists = [&] {
            int n = 0;
            for (AlertListDialog *d : m_app->window().findChildren<AlertListDialog *>())
                n += !d->isClosed();
            return n;
        };
        const qsizetype fetches = m_app->quotes().requestPaths().size();
        // Three more requests mean repeated checks with the alert still met and the dialog still
        // open.
        QVERIFY(waitUntil([&] { return m_app->quotes().requestPaths().size() >= fetches + 3; }));
        QCOMPARE(openLists(), 1);
        QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        // Within the quiet time the next checks open nothing.
        const qsizetype after = m_app->quotes().requestPaths().size();
        QVERIFY(waitUntil([&] { return m_app->quotes().requestPaths().size() >= after + 3; }));
        QCOMPARE(openLists(), 0);
        // The quiet time holds back the reminder only; the alert is still met, so the bell goes on
        // showing it.
        QCOMPARE(m_page->alertBell()->count(), 1);

        // Past it, the next check opens it again, once, however many checks follow while it is open.
        Timings::current().alertRenotify = 0ms;
        QVERIFY(waitUntil([&] { return openLists() == 1; }));
        const qsizetype reopened = m_app->quotes().requestPaths().size();
        QVERIFY(waitUntil([&] { return m_app->quotes().requestPaths().size() >= reopened + 3; }));
        QCOMPARE(openLists(), 1);
        QVERIFY(m_page->alertDialogOpen());
    }

    void homePageAfterLogoutStartsClosedAtZero()
    {
        Timings::current().homeQuoteTrading = 30ms;
        Timings::current().homeQuoteIdle = 30ms;
        m_app->quotes().setFixedAnswer(fixedQuotes({{"sh600519", 1500}, {"sz000001", 10}, {"sh600000", 8}}));
        QCoro::waitFor(m_app->context().get<PriceAlertStore>().setAlert("sh600000", "up", 7.5));
        openHome(richPhone);
        QVERIFY(waitUntil([&] { return m_page->alertListDialog() != nullptr; }));
        QPointer<AlertListDialog> dialog = m_page->alertListDialog();
        // Kicked out with the list open: the list goes with its page.
        m_app->context().get<UserSession>().logout();
        router().go(QStringLiteral("/login"));
        QVERIFY(waitUntil([&] { return m_page.isNull() && !dialog; }));

        // openHome() is not used because the new page must be read before the event loop runs. The
        // alert is still stored and met, so a later check could rightly raise the count again.
        login(richPhone);
        router().go(QStringLiteral("/"));
        auto *fresh = qobject_cast<HomePage *>(router().currentPage());
        QVERIFY(fresh);
        QCOMPARE(fresh->triggeredAlertCount(), 0);
        QVERIFY(!fresh->alertDialogOpen());
        QCOMPARE(fresh->alertBell()->count(), 0);
    }

    void screenshot()
    {
        Theme::apply(*qApp); // as the program looks; last, since it holds for the rest of the run
        // A fixed size before the page opens keeps the layout of the picture the same from run to
        // run.
        m_app->window().resize(420, 760);
        openHome(richPhone);
        QVERIFY(waitUntil([&] { return m_page->synced(); }));
        // Runs one refresh and waits for it to finish, so the picture contains prices and does not
        // depend on the timing of the cycle.
        QVERIFY(outcomeOf(m_page->refreshAndCheck()).ok());
        QTest::qWait(50); // the layouts of the new quotes settle
        const QImage image = m_app->window().grab().toImage();
        // The grabbed image is in device pixels: at a ratio of 2 the 420 × 760 window gives 840 ×
        // 1520.
        QCOMPARE(image.size(), m_app->window().size() * m_app->window().devicePixelRatio());
        QVERIFY(!saveScreenshot(image, QStringLiteral("home_page")).isEmpty());
    }
};

QTEST_MAIN(TestHomePage)
#include "test_home_page.moc"
