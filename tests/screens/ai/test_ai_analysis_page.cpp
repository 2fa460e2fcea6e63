/*
 * Tests the AI analysis page against the devserver, from the request through the pushed result to
 * the cached copy. The reply to a request and the analysis itself are separate messages: the
 * devserver's delay, reply and push settings let a test bring them in any order or leave one out.
 * The page moves between the idle, loading, result and error views, and tests compare both its
 * status and the view on top. Results are cached per completed stock code, so reopening the page
 * or preparing the cache decides what it shows first. Tests that need the link call logIn before
 * they request or push anything.
 */
#include "core/app/AppContext.h"
#include "core/app/Router.h"
#include "core/base/Log.h"
#include "core/base/Timings.h"
#include "core/link/SocketService.h"
#include "core/storage/StorageService.h"
#include "core/ui/PrimaryButton.h"
#include "core/ui/LineIcon.h"
#include "core/ui/ParagraphLabel.h"
#include "core/ui/Theme.h"
#include "core/ui/ToastOverlay.h"
#include "screens/ai/AiAnalysisPage.h"
#include "screens/ai/AiAnalysisResult.h"
#include "screens/ai/AiPriceLevelCard.h"
#include "tests/support/Screenshots.h"
#include "tests/support/UserScreensFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

using namespace std::chrono_literals;

namespace {

// The code has no market prefix, which the page must complete to sh600519. The name is
// percent-encoded UTF-8 for 贵州茅台 and must appear decoded in the title.
const QString maotai = QStringLiteral("/ai?code=600519&name=%E8%B4%B5%E5%B7%9E%E8%8C%85%E5%8F%B0");

// Formats with the program's own dayText, so prepared caches, pushes and expected labels share one
// form of the date.
QString today() { return aiAnalysisResult::dayText(QDate::currentDate()); }

QByteArray jsonOf(const QJsonObject &object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

} // namespace

class TestAiAnalysisPage : public QObject {
    Q_OBJECT

    std::unique_ptr<UserScreensFixture> m_fixture;
    // Borrowed from m_fixture; valid from init until cleanup destroys the fixture.
    DevServer *m_server = nullptr;

    Router &router() { return m_fixture->router(); }
    SocketService &socket() { return m_fixture->socket(); }
    // Null when the router's current page is of another type.
    AiAnalysisPage *currentPage() { return qobject_cast<AiAnalysisPage *>(router().currentPage()); }
    QString snackbar() { return ToastOverlay::of(m_fixture->window.get())->currentText(); }

    // Logging in also brings up the socket. A test that skips it runs offline, where a request
    // ends with 未连接服务器.
    void logIn()
    {
        const std::optional<QString> error = m_fixture->logIn();
        QVERIFY2(!error, qPrintable(error.value_or(QString())));
    }

    // Pushes a new page and waits for it to show. Null comes back when the route led to another
    // page, so callers check the result before relying on it.
    AiAnalysisPage *open(const QString &location = maotai)
    {
        router().push(location);
        AiAnalysisPage *page = currentPage();
        if (page)
            waitUntil([&] { return page->isVisible(); });
        return page;
    }

    // The views are told apart by pointer: the result is compared with idleView(), loadingView(),
    // resultView() or errorView().
    static QWidget *shown(AiAnalysisPage *page) { return page->body()->currentWidget(); }

    // Presses the button as a user would; false when it is not on screen.
    [[nodiscard]] static bool click(PrimaryButton *button)
    {
        if (!waitUntil([&] { return button->isVisible(); }))
            return false;
        QTest::mouseClick(button, Qt::LeftButton);
        return true;
    }

    // An "AIAnalysisResult" pushed on the client's control channel.
    void pushResult(const QByteArray &body)
    {
        // Needs an open /ws connection, so logIn has to come first. The body travels as a string
        // holding JSON, not as a nested object.
        m_server->lastConnection(QStringLiteral("/ws"))->push(pushOf(QStringLiteral("AIAnalysisResult"), QString::fromUtf8(body)));
    }

    // Everything received since init, so a retry shows up as a second entry and a reopening served
    // from the cache adds none.
    QList<NetSocketMessage> aiRequests() const
    {
        return m_server->receivedRequests(QStringLiteral("/ws"), QStringLiteral("RequestAIAnalysis"));
    }

    // The key takes the completed code, such as sz000001, not the bare 000001 of the location.
    // Waiting for the write matters: the page must find the entry when it opens.
    void storeCache(const QString &code, const QJsonObject &analysis)
    {
        QCoro::waitFor(m_fixture->sockets.storage().set(QStringLiteral("ai_cache_") + code, QVariant(analysis)));
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<UserScreensFixture>(QSize(520, 820));
        m_server = &m_fixture->server();
        // A short delay keeps most tests quick; those that must look at the loading view or close
        // the page before the result set a longer one.
        m_server->aiAnalysis().setResultDelay(30);
    }

    void cleanup() { m_fixture.reset(); }

    void requestCarriesTheServerCode()
    {
        // A freshly built Timings, not current(), so the default is checked whatever a test has
        // set for the run.
        QCOMPARE(Timings().aiAnalysisRequestTimeout, 30000ms);
        const auto offline = outcomeOf(socket().requestAIAnalysis(QStringLiteral("600519")));
        QCOMPARE(offline.error, std::optional<QString>(QStringLiteral("未连接服务器")));
        QVERIFY(aiRequests().isEmpty());

        logIn();
        LogCapture log;
        // The blank is trimmed and the prefix lower-cased, so " SH600519" goes out as sh600519,
        // both in the log and in the request's Code.
        QVERIFY(outcomeOf(socket().requestAIAnalysis(QStringLiteral(" SH600519"))).ok());
        QVERIFY(log.contains(QStringLiteral("[socket] requestAIAnalysis: sh600519")));
        QCOMPARE(aiRequests().size(), 1);
        QCOMPARE(aiRequests().first().Code, std::optional<QString>(QStringLiteral("sh600519")));
        QVERIFY(!aiRequests().first().Body || aiRequests().first().Body->isNull());
    }

    void startShowsLoadingThenTheResult()
    {
        logIn();
        // Long enough to examine the loading view and the request before the result arrives.
        m_server->aiAnalysis().setResultDelay(300);
        AiAnalysisPage *page = open();
        QVERIFY(page);
        QCOMPARE(page->titleLabel()->text(), QStringLiteral("AI分析 - 贵州茅台"));
        QCOMPARE(shown(page), page->idleView());
        QVERIFY(page->backButton()->isVisible());
        // The app bar's arrow, as on the other pages.
        QVERIFY(page->backButton()->text().isEmpty());
        // Icons cannot be compared directly, so both are drawn at 24 pixels and their images
        // compared.
        QCOMPARE(page->backButton()->icon().pixmap(24).toImage(), lineIcon(LineIcon::back, Theme::onAccent, 24).pixmap(24).toImage());

        QVERIFY(click(page->startButton()));
        // Checked straight after the click without waiting: the status changes within the click's
        // handler, before any answer.
        QCOMPARE(page->state().status, AiAnalysisStatus::loading);
        QCOMPARE(shown(page), page->loadingView());
        QVERIFY(waitUntil([&] { return !aiRequests().isEmpty(); }));
        QCOMPARE(aiRequests().first().Code, std::optional<QString>(QStringLiteral("sh600519")));

        QVERIFY(waitUntil([&] { return page->state().status == AiAnalysisStatus::done; }));
        QCOMPARE(shown(page), page->resultView());
        QCOMPARE(snackbar(), AiAnalysisPage::doneToast);

        // What the devserver analysed: the summary as one paragraph, the five levels in order.
        const QWidget *content = page->resultView()->widget();
        const auto *date = content->findChild<QLabel *>(QStringLiteral("analysisDate"));
        QVERIFY(date);
        QCOMPARE(date->text(), today());
        const auto *summary = content->findChild<ParagraphLabel *>(QStringLiteral("summaryText"));
        QVERIFY(summary);
        QVERIFY(!summary->paragraph().contains(u'\n') && !summary->paragraph().contains(u'\r'));
        QVERIFY(summary->paragraph().startsWith(QStringLiteral("贵州茅台日线")));
        // 14 × 1.6 gives 22.4, which becomes 22 whole pixels.
        QCOMPARE(summary->linePixels(), 22); // 14 px on lines of 1.6
        QStringList kinds, titles;
        // findChildren follows the order of the children in the object tree, so the lists also
        // check the sequence of the cards.
        for (const AiPriceLevelCard *card : content->findChildren<AiPriceLevelCard *>()) {
            kinds.append(card->texts().kindName);
            titles.append(card->texts().title);
        }
        QCOMPARE(kinds, (QStringList{"支撑", "压力", "买点", "卖点", "止损"}));
        QCOMPARE(titles.at(1), QStringLiteral("压力位"));
        QCOMPARE(titles.at(4), QStringLiteral("止损位"));

        // Cached under the completed code, and shown at once on reopening.
        const std::optional<QJsonObject> cached = StorageService::instance().getJson(QStringLiteral("ai_cache_sh600519"));
        QVERIFY(cached);
        QCOMPARE(cached->value("analysisDate").toString(), today());
        router().pop();
        AiAnalysisPage *again = open();
        QVERIFY(again && again != page);
        QCOMPARE(again->state().status, AiAnalysisStatus::done);
        QCOMPARE(shown(again), again->resultView());
        QCOMPARE(again->resultView()->widget()->findChildren<AiPriceLevelCard *>().size(), 5);
        // Still the one request of the first start: the reopened page took its result from the
        // cache.
        QCOMPARE(aiRequests().size(), 1);
    }

    // Codes whose first digit names no market: the request, the result and the cache agree on one code.
    void codesOfNoKnownMarketGetTheirResult_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("sent");
        QTest::newRow("5, a fund") << "510300" << "sh510300";
        QTest::newRow("9, a B share") << "900901" << "sh900901";
    }
    void codesOfNoKnownMarketGetTheirResult()
    {
        QFETCH(QString, code);
        QFETCH(QString, sent);
        logIn();
        AiAnalysisPage *page = open(QStringLiteral("/ai?code=") + code + QStringLiteral("&name=x"));
        QVERIFY(page);
        QVERIFY(click(page->startButton()));
        // Waits for loading to end rather than for the result, so an error view ends the wait at
        // once and the comparison below reports it.
        QVERIFY(waitUntil([&] { return shown(page) != page->loadingView(); }, 3000));
        QCOMPARE(shown(page), page->resultView());
        const auto *summary = page->resultView()->widget()->findChild<QLabel *>(QStringLiteral("summaryText"));
        QVERIFY(summary && summary->isVisible());
        QCOMPARE(aiRequests().size(), 1);
        QCOMPARE(aiRequests().first().Code, std::optional<QString>(sent));

        // Reopened the same day: the cached result at once.
        router().pop();
        AiAnalysisPage *again = open(QStringLiteral("/ai?code=") + code + QStringLiteral("&name=x"));
        QVERIFY(again && again != page);
        QCOMPARE(shown(again), again->resultView());
        QCOMPARE(aiRequests().size(), 1);
    }

    void yesterdaysCacheShowsIdle_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<bool>("withError");
        QTest::addColumn<bool>("done");
        // Of the three rows only this one may show a result: the entry must be of the current day
        // and carry no error. Its empty list of price levels does not matter.
        QTest::newRow("today") << today() << false << true;
        QTest::newRow("yesterday") << aiAnalysisResult::dayText(QDate::currentDate().addDays(-1)) << false << false;
        QTest::newRow("today with error") << today() << true << false;
    }
    void yesterdaysCacheShowsIdle()
    {
        QFETCH(QString, date);
        QFETCH(bool, withError);
        QJsonObject analysis{{"code", "sz000001"}, {"summary", "旧的"}, {"analysisDate", date}, {"priceLevels", QJsonArray()}};
        if (withError)
            analysis.insert("error", "x");
        storeCache(QStringLiteral("sz000001"), analysis);
        AiAnalysisPage *page = open(QStringLiteral("/ai?code=000001&name=x"));
        QVERIFY(page);
        QFETCH(bool, done);
        // The cast gives both branches of the conditional the common type QWidget *, which shown()
        // returns.
        QCOMPARE(shown(page), done ? static_cast<QWidget *>(page->resultView()) : page->idleView());
    }

    void pushesOfOtherStocksLeaveItLoading()
    {
        logIn();
        // The devserver still answers the request but pushes no analysis, so the page sees only
        // the results pushed below.
        m_server->aiAnalysis().setPushResult(false);
        AiAnalysisPage *page = open(QStringLiteral("/ai?code=%20SH600519&name=m"));
        QVERIFY(click(page->startButton()));
        QVERIFY(waitUntil([&] { return !aiRequests().isEmpty(); }));
        pushResult(jsonOf({{"code", "sz000001"}, {"summary", "s"}, {"analysisDate", today()}}));
        pushResult(jsonOf({{"code", "600519"}, {"summary", "bare code"}}));
        // The cache entry for the bare code shows that this push, and the one sent before it on
        // the same connection, have been handled. Only then does a page that is still loading
        // prove that it ignored both; 600519 does not match sh600519.
        QVERIFY(waitUntil([&] { return StorageService::instance().getJson(QStringLiteral("ai_cache_600519")).has_value(); }));
        QCOMPARE(page->state().status, AiAnalysisStatus::loading);
        // The prefix as the user typed it, lower-cased, matches the server's.
        pushResult(jsonOf({{"code", "sh600519"}, {"summary", "ok"}}));
        QVERIFY(waitUntil([&] { return page->state().status == AiAnalysisStatus::done; }));
    }

    void errorPushThenRetry()
    {
        logIn();
        AiAnalysisPage *page = open(QStringLiteral("/ai?code=830799&name=%E8%89%BE%E8%9E%8D"));
        QVERIFY(click(page->startButton()));
        QVERIFY(waitUntil([&] { return page->state().status == AiAnalysisStatus::error; }));
        QCOMPARE(shown(page), page->errorView());
        QCOMPARE(page->errorLabel()->text(), DevAiAnalysis::unsupportedText);
        // The error text comes from the server, so it must be shown as it is and not read as rich
        // text.
        QCOMPARE(page->errorLabel()->textFormat(), Qt::PlainText);
        // A failure leaves no cache entry, so opening the page again would not bring the error
        // back.
        QVERIFY(!StorageService::instance().getJson(QStringLiteral("ai_cache_bj830799")));

        QVERIFY(click(page->retryButton()));
        // The loading view in between matters: the retry ends in the same error, and without this
        // check the old state could pass for the new one.
        QCOMPARE(shown(page), page->loadingView());
        QVERIFY(waitUntil([&] { return aiRequests().size() == 2; }));
        QVERIFY(waitUntil([&] { return page->state().status == AiAnalysisStatus::error; }));
    }

    void failedStarts_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<int>("reply");
        QTest::addColumn<QString>("error");
        // Without a connection nothing is sent, so the reply setting of this row has no effect.
        QTest::newRow("not connected") << false << int(DevAiAnalysis::Reply::success) << "未连接服务器";
        QTest::newRow("no reply") << true << int(DevAiAnalysis::Reply::none) << "request timeout: RequestAIAnalysis";
        QTest::newRow("Success false") << true << int(DevAiAnalysis::Reply::refusal) << DevAiAnalysis::refusalText;
    }
    void failedStarts()
    {
        QFETCH(bool, connected);
        QFETCH(int, reply);
        if (connected)
            logIn();
        // Shortened so that the row without a reply reaches its time-out quickly.
        Timings::current().aiAnalysisRequestTimeout = 200ms;
        // The column holds the enum as an int, which QFETCH can read without registering a type,
        // and it is cast back here.
        m_server->aiAnalysis().setReply(DevAiAnalysis::Reply(reply));
        m_server->aiAnalysis().setPushResult(false);
        AiAnalysisPage *page = open();
        QVERIFY(click(page->startButton()));
        QVERIFY(waitUntil([&] { return page->state().status == AiAnalysisStatus::error; }));
        QTEST(page->errorLabel()->text(), "error");
        // The push below needs a connection, which this row does not have.
        if (!connected)
            return;
        // A result that comes after all still shows.
        pushResult(jsonOf({{"code", "sh600519"}, {"summary", "late"}, {"analysisDate", today()}}));
        QVERIFY(waitUntil([&] { return page->state().status == AiAnalysisStatus::done; }));
    }

    void lateTimeoutsChangeNothing()
    {
        logIn();
        Timings::current().aiAnalysisRequestTimeout = 300ms;
        // The request stays unanswered until its 300 ms are over, while the result is still pushed
        // after the short delay: the page is done with its request still pending.
        m_server->aiAnalysis().setReply(DevAiAnalysis::Reply::none);
        m_server->aiAnalysis().setResultDelay(20);
        LogCapture log;

        // The result comes before the request times out; the time-out then ends nothing.
        AiAnalysisPage *page = open();
        QVERIFY(click(page->startButton()));
        QVERIFY(waitUntil([&] { return page->state().status == AiAnalysisStatus::done; }));
        // The log line marks the moment when the time-out has fired; checking the status earlier
        // would prove nothing.
        QVERIFY(waitUntil([&] { return log.contains(QStringLiteral("[ai] late failure: request timeout")); }));
        QCOMPARE(page->state().status, AiAnalysisStatus::done);
        QCOMPARE(shown(page), page->resultView());

        // An error push ends the first wait; the retry's wait outlives the first start's time-out.
        router().pop();
        // The first half left a result of today in the cache; with it the new page would open as
        // done and have no start to press.
        QCoro::waitFor(m_fixture->sockets.storage().remove(QStringLiteral("ai_cache_sh600519")));
        m_server->aiAnalysis().setPushResult(false);
        Timings::current().aiAnalysisRequestTimeout = 600ms;
        // Otherwise the wait for the late failure below would be met by the line from the first
        // half.
        log.clear();
        page = open();
        QCOMPARE(shown(page), page->idleView());
        QVERIFY(click(page->startButton()));
        // Ends the first wait with an error but leaves its request running, so its time-out is
        // still to come.
        pushResult(jsonOf({{"code", "sh600519"}, {"error", "忙"}}));
        QVERIFY(waitUntil([&] { return page->state().status == AiAnalysisStatus::error; }));
        QTest::qWait(300); // the two time-outs well apart
        QVERIFY(click(page->retryButton()));
        QCOMPARE(page->state().status, AiAnalysisStatus::loading);
        // The first start times out 600 ms after its click, the retry about 300 ms later, at
        // roughly 900 ms. When this line appears the retry still has about 300 ms left, so the
        // page must go on loading; the error that follows is the retry's own.
        QVERIFY(waitUntil([&] { return log.contains(QStringLiteral("[ai] late failure: request timeout")); }));
        QCOMPARE(page->state().status, AiAnalysisStatus::loading);
        QVERIFY(waitUntil([&] { return page->state().status == AiAnalysisStatus::error; }));
        QCOMPARE(page->errorLabel()->text(), QStringLiteral("request timeout: RequestAIAnalysis"));
    }

    void pushAfterThePageClosedTouchesNothing()
    {
        logIn();
        m_server->aiAnalysis().setResultDelay(150);
        AiAnalysisPage *page = open();
        QVERIFY(click(page->startButton()));
        QVERIFY(waitUntil([&] { return !aiRequests().isEmpty(); }));
        // Turns null when the page is really deleted; pop() alone does not show that.
        QPointer<AiAnalysisPage> closed(page);
        router().pop();
        QVERIFY(waitUntil([&] { return closed.isNull(); }));
        LogCapture log;
        // The result is cached although no page is open. Its entry also shows that the push has
        // been handled, so the two checks below are not made too early.
        QVERIFY(waitUntil([&] { return StorageService::instance().getJson(QStringLiteral("ai_cache_sh600519")).has_value(); }));
        QVERIFY(!log.contains(QStringLiteral("AI回调异常")));
        QCOMPARE(snackbar(), QString());
    }

    // Last: the theme holds for the rest of the run.
    void screenshotsAsTheProgramLooks()
    {
        // The theme applies to the whole application, and Qt Test runs the slots in the order they
        // are declared, so this one stays at the end.
        Theme::apply(*qApp);
        logIn();
        // The loading picture is taken straight after the click, well before the result can
        // replace it.
        m_server->aiAnalysis().setResultDelay(100);
        AiAnalysisPage *page = open();
        QVERIFY(!saveScreenshot(m_fixture->window->grab().toImage(), QStringLiteral("ai_page_idle")).isEmpty());
        QVERIFY(click(page->startButton()));
        QVERIFY(!saveScreenshot(m_fixture->window->grab().toImage(), QStringLiteral("ai_page_loading")).isEmpty());
        QVERIFY(waitUntil([&] { return page->state().status == AiAnalysisStatus::done; }));
        QVERIFY(!saveScreenshot(m_fixture->window->grab().toImage(), QStringLiteral("ai_page_done")).isEmpty());
        router().pop();
        // This code already has its prefix; the devserver does not support it, which brings up the
        // error view for the last picture.
        page = open(QStringLiteral("/ai?code=bj830799&name=%E8%89%BE%E8%9E%8D%E8%BD%AF%E4%BB%B6"));
        QVERIFY(click(page->startButton()));
        QVERIFY(waitUntil([&] { return page->state().status == AiAnalysisStatus::error; }));
        QVERIFY(!saveScreenshot(m_fixture->window->grab().toImage(), QStringLiteral("ai_page_error")).isEmpty());
    }
};

QTEST_MAIN(TestAiAnalysisPage)
#include "test_ai_analysis_page.moc"
