/*
 * Runs the whole user app against the in-process development server and drives the market
 * broadcasts screen with mouse clicks. Before each test a fresh app is started and logged in;
 * afterwards it is torn down along with the photo album channel. The tests open the screen through
 * the router, wait for its load to end, and then compare what the widgets show with what the
 * server holds or has received. Faults such as refusals, silence, late answers and stalled
 * pictures are set on the server side before the action that meets them.
 */
#include "chart/page/KLinePage.h"
#include "core/app/AppContext.h"
#include "core/app/ConnectionStateProvider.h"
#include "core/app/Router.h"
#include "core/base/Log.h"
#include "core/base/Settings.h"
#include "core/base/Timings.h"
#include "core/images/RemoteImage.h"
#include "core/link/ServerSettings.h"
#include "core/link/SocketService.h"
#include "core/session/SessionGuard.h"
#include "core/session/UserSession.h"
#include "core/storage/PlatformChannels.h"
#include "core/ui/ParagraphLabel.h"
#include "core/ui/Theme.h"
#include "core/ui/ToastOverlay.h"
#include "devserver/DevCaptcha.h"
#include "devserver/DevServer.h"
#include "devserver/QuoteHttpServer.h"
#include "screens/UserScreens.h"
#include "screens/broadcasts/BroadcastTimelineItem.h"
#include "screens/broadcasts/MarketBroadcastScreen.h"
#include "screens/home/HomePage.h"
#include "screens/home/HomeUserCard.h"
#include "screens/images/ImageGallery.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestStorage.h"
#include "tests/support/UserApp.h"
#include "tests/support/TestSupport.h"

#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

using namespace std::chrono_literals;

namespace {
const QString phone = QStringLiteral("13800000000");
} // namespace

class TestMarketBroadcasts : public QObject {
    Q_OBJECT

    std::unique_ptr<UserApp> m_app;

    // The reference belongs to the context of the current m_app and dies with it in cleanup(), so
    // it is fetched anew instead of being kept.
    Router &router() { return m_app->context().get<Router>(); }

    // A failing QVERIFY2 leaves just this helper. The caller goes on, with the test already marked
    // as failed.
    void login()
    {
        const Outcome<void> r = outcomeOf(m_app->context().get<UserSession>().login(phone, "123456", devCaptchaAnswer));
        QVERIFY2(r.ok(), qPrintable(r.error.value_or(QString())));
    }

    // Null when another kind of page is on top, which is how the tests tell that the screen
    // opened.
    MarketBroadcastScreen *top() const { return qobject_cast<MarketBroadcastScreen *>(m_app->context().get<Router>().currentPage()); }

    // Opens the broadcasts over the current page and waits for the load.
    MarketBroadcastScreen *openAndLoad()
    {
        // Null means either that no broadcasts screen came up or that its load did not end in
        // time, so callers check the result first. A load that ends in an error still returns the
        // screen.
        openMarketBroadcasts(router());
        MarketBroadcastScreen *screen = top();
        if (!screen || !waitUntil([&] { return !screen->loading(); }))
            return nullptr;
        return screen;
    }

    // Empty both when no overlay exists yet and when it shows nothing, so a wait on a text can
    // begin before the first toast.
    QString shownToast() const
    {
        auto *overlay = m_app->window().findChild<ToastOverlay *>();
        return overlay ? overlay->currentText() : QString();
    }
    bool toastShows(const QString &text) { return waitUntil([&] { return shownToast() == text; }); }
    // Counts the requests that reached the server, not the taps. Since each test has its own
    // server, the count starts at zero.
    int likes() const { return int(m_app->server().receivedRequests(QStringLiteral("/ws"), QStringLiteral("UserLikeBroadcast")).size()); }

    // A failed picture counts as settled: the wait is for the end of loading, not for success. An
    // empty list is settled at once.
    static bool settled(const QList<RemoteImage *> &thumbs)
    {
        for (RemoteImage *t : thumbs)
            if (t->state() == RemoteImage::State::loading || t->state() == RemoteImage::State::empty)
                return false;
        return true;
    }

private slots:
    void init()
    {
        Timings &t = UserApp::testTimings();
        // Set before the app is built. A minute is far longer than the waits in these tests, so
        // the chart page's repeated quote requests stay out of the way.
        t.klineQuoteInterval = 60s;
        m_app = std::make_unique<UserApp>();
        QVERIFY(m_app->start());
        login();
    }

    void cleanup()
    {
        // The app goes first, while the channel is still registered. The channel registry is a
        // process-wide object that outlives the app, and a handler left in it could refer to
        // locals of a finished test.
        m_app.reset();
        PlatformChannels::instance().unregisterChannel(channels::photoAlbum);
    }

    void homeChipAndKLineButtonOpenTheBroadcasts()
    {
        router().go(QStringLiteral("/"));
        auto *home = qobject_cast<HomePage *>(router().currentPage());
        QVERIFY(home);
        auto *card = home->findChild<HomeUserCard *>();
        // The card is looked up once, before the wait. If it is missing, the condition stays false
        // and the test fails on the time-out instead of dereferencing null.
        QVERIFY(waitUntil([&] { return card && card->broadcastChip()->isVisible(); }));
        QTest::mouseClick(card->broadcastChip(), Qt::LeftButton);
        QVERIFY(top());
        QVERIFY(waitUntil([&] { return !top()->loading(); }));
        QCOMPARE(top()->items().size(), DevBroadcasts::seededCount);
        QTest::mouseClick(top()->closeButton(), Qt::LeftButton);
        // A pointer comparison: closing must return to the same home page object, not to a newly
        // built one. The chart page is checked in the same way below.
        QCOMPARE(router().currentPage(), home);

        router().push(QStringLiteral("/kline?code=sh600519&name=x"));
        auto *kline = qobject_cast<KLinePage *>(router().currentPage());
        QVERIFY(kline);
        auto *button = kline->findChild<QAbstractButton *>(QStringLiteral("broadcastButton"));
        QVERIFY(button && button->text() == QString("大盘播报"));
        QVERIFY(waitUntil([&] { return button->isVisible(); }));
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(top());
        QVERIFY(waitUntil([&] { return !top()->loading(); }));
        QTest::mouseClick(top()->closeButton(), Qt::LeftButton);
        QCOMPARE(router().currentPage(), kline);
    }

    void timelineShowsEntriesPicturesAndTheGallery()
    {
        MarketBroadcastScreen *screen = openAndLoad();
        QVERIFY(screen);
        const QList<BroadcastTimelineItem *> items = screen->items();
        QCOMPARE(items.size(), DevBroadcasts::seededCount);
        // Server order; the capitalised, escaped entry reads like the others.
        QCOMPARE(items[1]->record().id, m_app->server().broadcasts().entries()[1].id);
        QCOMPARE(items[1]->messageLabel()->paragraph(), QString("创业板日线形成底分型，短线反弹可期。"));
        // 13 × 1.5 = 19.5, rounded to 20 whole pixels.
        QCOMPARE(items[1]->messageLabel()->linePixels(), 20); // 13 px on lines of 1.5
        QCOMPARE(items[1]->shownCount(), 5);
        // An entry of pictures alone: the time and message labels are not created at all, so the
        // accessors return null. The entry after it has no pictures and therefore no strip.
        QVERIFY(!items[3]->timeLabel() && !items[3]->messageLabel() && items[3]->thumbnails().size() == 3);
        QVERIFY(!items[4]->strip());
        QVERIFY(items.last()->isLast() && !items.first()->isLast());
        QCOMPARE(screen->footerLabel()->text(), QString("Lumeron · 专业缠论分析平台"));

        // The strip of four: the missing picture shows the broken icon, the others load.
        BroadcastTimelineItem *four = items[2];
        QCOMPARE(four->thumbnails().size(), 4);
        // The first entry's pictures are waited for as well, because one of them is clicked
        // further down and the screenshot shows them.
        QVERIFY(waitUntil([&] { return settled(four->thumbnails()) && settled(items[0]->thumbnails()); }));
        QCOMPARE(four->thumbnails()[2]->state(), RemoteImage::State::failed);
        for (int i : {0, 1, 3})
            QCOMPARE(four->thumbnails()[i]->state(), RemoteImage::State::shown);
        QCOMPARE(four->thumbnails()[0]->image().width(), BroadcastTimelineItem::thumbnailSize); // decoded at its shown size

        Theme::apply(*qApp);
        // Lets the event loop handle the style change and repaint before the window is grabbed.
        QTest::qWait(20);
        QVERIFY(!saveScreenshot(m_app->window().grab().toImage(), "market_broadcasts").isEmpty());

        // The second thumbnail of an entry with two pictures: the gallery must open at index 1 of
        // 2, so it takes the tapped picture and the entry's whole set.
        QTest::mouseClick(items[0]->thumbnails()[1], Qt::LeftButton);
        auto *gallery = qobject_cast<ImageGallery *>(router().currentPage());
        QVERIFY(gallery);
        QCOMPARE(gallery->current(), 1);
        QCOMPARE(gallery->count(), 2);
        QTest::mouseClick(gallery->closeButton(), Qt::LeftButton);
        QCOMPARE(router().currentPage(), screen);
    }

    // What the window shows, not a fresh rendering: a strip that paints nothing keeps what was there before.
    void stripsShowTheCardBehindLoadingPictures()
    {
        m_app->server().storage().setStalled(true); // the pictures never come
        m_app->server().faults().setLateDelay(300);  // the page's spinner turns a while
        // The faults have to be in place before the screen opens, since opening sends the request.
        // The answer then comes after about 300 ms.
        m_app->server().faults().inject(QStringLiteral("GetMarketBroadcast"), DevFaults::Reply::late);
        openMarketBroadcasts(router());
        MarketBroadcastScreen *screen = top();
        QVERIFY(screen);
        // Half the delay: the loading state is on screen for a while before the list replaces it,
        // so old pixels exist that an unpainted strip would leave behind.
        QTest::qWait(150);
        QVERIFY(waitUntil([&] { return !screen->loading(); }));
        QTest::qWait(100);
        // Reads the pixels from the screen. QWidget::grab() would render the widgets again and so
        // hide an area that was never painted.
        const QImage shown = m_app->window().screen()->grabWindow(m_app->window().winId()).toImage();
        int strips = 0;
        for (BroadcastTimelineItem *item : screen->items()) {
            QWidget *strip = item->strip();
            if (!strip)
                continue;
            // Behind the thumbnails and after the last one: the card.
            QRegion behind(QRect(strip->mapTo(&m_app->window(), QPoint()), strip->size()));
            for (RemoteImage *thumb : item->thumbnails())
                behind -= QRect(thumb->mapTo(&m_app->window(), QPoint()), thumb->size());
            // Parts of a strip scrolled out of view have no pixels in the image, so the region is
            // cut to the list's viewport.
            behind &= QRect(screen->list()->viewport()->mapTo(&m_app->window(), QPoint()), screen->list()->viewport()->size());
            strips += behind.isEmpty() ? 0 : 1;
            // A region is walked as rectangles that do not overlap. QRect::right() and bottom()
            // are the last pixels inside, hence the <= in both loops.
            for (const QRect &r : behind)
                for (int y = r.top(); y <= r.bottom(); ++y)
                    for (int x = r.left(); x <= r.right(); ++x)
                        QVERIFY2(shown.pixelColor(x, y) == Theme::card,
                                 qPrintable(QStringLiteral("%1 at %2,%3").arg(shown.pixelColor(x, y).name()).arg(x).arg(y)));
        }
        // Without this the loops could pass by having checked nothing, for example if the list
        // were empty or its strips out of view.
        QVERIFY(strips >= 2);
    }

    void likeOnceThenReopenedShowsTheServersLike()
    {
        MarketBroadcastScreen *screen = openAndLoad();
        QVERIFY(screen);
        BroadcastTimelineItem *item = screen->items()[0];
        QCOMPARE(item->shownCount(), 12);
        QVERIFY(!item->liked());
        QTest::mouseClick(item->likePill(), Qt::LeftButton);
        // The click is handled before mouseClick returns, while the answer needs the event loop,
        // so the in-flight state can be read here without a wait.
        QVERIFY(item->likeInFlight());
        QVERIFY(item->likeSpinner()->isVisible());
        // Sent while the first like is under way. The count of one request below shows that this
        // tap was ignored.
        QTest::mouseClick(item->likePill(), Qt::LeftButton); // a quick second tap
        QVERIFY(waitUntil([&] { return item->liked() && !item->likeInFlight(); }));
        QCOMPARE(item->heartColour(), QColor(0xEF, 0x44, 0x44));
        QCOMPARE(item->countLabel()->text(), QString("13"));
        QCOMPARE(likes(), 1);
        QTest::mouseClick(item->likePill(), Qt::LeftButton);
        // Time for a wrongly sent request to reach the server, since its absence cannot be waited
        // for. From here on the heart is red and another tap must do nothing.
        QTest::qWait(50);
        QCOMPARE(likes(), 1);

        QTest::mouseClick(screen->closeButton(), Qt::LeftButton);
        // This is a new screen, so the item is fetched again; the old pointer belongs to the
        // closed page. The like must now come from the loaded record, not from the earlier tap.
        screen = openAndLoad();
        QVERIFY(screen);
        item = screen->items()[0];
        QVERIFY(item->record().hasLiked && item->liked());
        QCOMPARE(item->countLabel()->text(), QString("13"));
        QTest::mouseClick(item->likePill(), Qt::LeftButton);
        QTest::qWait(50);
        QCOMPARE(likes(), 1);
    }

    void refusedLikeShowsTheFixedText()
    {
        MarketBroadcastScreen *screen = openAndLoad();
        QVERIFY(screen);
        LogCapture log;
        // Replaces the server's own answer with a refusal. Its text must reach the log but not the
        // user, who sees the fixed sentence.
        m_app->server().setHandler(QStringLiteral("UserLikeBroadcast"), [](DevConnection &c, const NetSocketMessage &m) {
            c.reply(m, false, QJsonValue(QStringLiteral("服务器内部说明")));
        });
        BroadcastTimelineItem *item = screen->items()[1];
        QTest::mouseClick(item->likePill(), Qt::LeftButton);
        QVERIFY(toastShows("点赞失败，请稍后重试"));
        QVERIFY(!item->liked() && !item->likeInFlight());
        QCOMPARE(log.count("[api] likeBroadcast error: 服务器内部说明"), 1);
    }

    void failedLoadsShowTheErrorViewAndRetryLoads()
    {
        // Refused by the server: a failed load, not an empty list.
        m_app->server().broadcasts().setRefused(true);
        MarketBroadcastScreen *screen = openAndLoad();
        QVERIFY(screen);
        QVERIFY(screen->errorLabel()->isVisible());
        QCOMPARE(screen->errorLabel()->text(), QString("加载失败，请稍后重试"));
        m_app->server().broadcasts().setRefused(false);
        QTest::mouseClick(screen->retryButton(), Qt::LeftButton);
        // The entry count is part of the condition because "not loading" alone also holds for the
        // error view that was there before the retry.
        QVERIFY(waitUntil([&] { return !screen->loading() && screen->items().size() == DevBroadcasts::seededCount; }));
        QVERIFY(screen->list()->isVisible());

        // No answer within the time-out (a link that went quiet).
        Timings::current().broadcastFetchTimeout = 200ms;
        // The link stays open but nothing is answered, so the 200 ms time-out set above ends the
        // load. That is well within the time openAndLoad() waits.
        m_app->server().setSilent(true);
        QTest::mouseClick(screen->closeButton(), Qt::LeftButton);
        screen = openAndLoad();
        QVERIFY(screen);
        QCOMPARE(screen->errorLabel()->text(), QString("加载失败，请稍后重试"));
        m_app->server().setSilent(false);
        QTest::mouseClick(screen->retryButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return !screen->loading() && screen->items().size() == DevBroadcasts::seededCount; }));

        // Not connected: nothing is sent.
        const qsizetype sent = m_app->server().receivedRequests("/ws", "GetMarketBroadcast").size();
        m_app->context().get<SocketService>().markDisconnected();
        QTest::mouseClick(screen->closeButton(), Qt::LeftButton);
        screen = openAndLoad();
        QVERIFY(screen);
        QVERIFY(screen->errorLabel()->isVisible());
        QCOMPARE(m_app->server().receivedRequests("/ws", "GetMarketBroadcast").size(), sent);
    }

    void screenshotGoesIntoTheAlbum()
    {
        QByteArray saved;
        QString savedName;
        // The handler writes into the locals by reference. It is replaced further down, before
        // they go out of scope.
        PlatformChannels::instance().registerChannel(channels::photoAlbum, [&](QString method, QVariantMap args) -> QCoro::Task<QVariant> {
            // An unexpected method name turns into a failure toast, so the wait for the success
            // text below would also catch a wrong call.
            if (method != "saveImage")
                throw AppError("unknown method");
            saved = args.value("bytes").toByteArray();
            savedName = args.value("name").toString();
            co_return QStringLiteral("/album/") + savedName + ".png";
        });
        MarketBroadcastScreen *screen = openAndLoad();
        QVERIFY(screen);
        // Loaded first, so that the picture is taken with its thumbnails and not with their
        // placeholders.
        QVERIFY(waitUntil([&] { return settled(screen->items()[0]->thumbnails()); }));
        QTest::mouseClick(screen->screenshotButton(), Qt::LeftButton);
        // Checked without a wait: the progress text must be up as soon as the click has been
        // handled, before the picture is made.
        QCOMPARE(shownToast(), QString("正在生成截图..."));
        QVERIFY(toastShows("已保存到相册，可以立即去分享了"));
        QVERIFY(QRegularExpression("^market_broadcast_\\d{13}$").match(savedName).hasMatch());
        QImage png;
        QVERIFY(png.loadFromData(saved, "PNG"));
        // The region is rendered at three times its logical size: 400 × 700 would give a PNG of
        // 1200 × 2100.
        QCOMPARE(png.size(), screen->screenshotRegion()->size() * 3);
        QVERIFY(!saveScreenshot(png, "market_broadcasts_album").isEmpty());

        // A failing album, then none at all.
        PlatformChannels::instance().registerChannel(channels::photoAlbum, [](QString, QVariantMap) -> QCoro::Task<QVariant> {
            // The co_return after the throw is never reached, but it makes the lambda a coroutine.
            // The exception is then delivered through the task when it is awaited, as from a real
            // channel.
            throw AppError("相册不可用");
            co_return QVariant();
        });
        QTest::mouseClick(screen->screenshotButton(), Qt::LeftButton);
        QVERIFY(toastShows("截图失败: 相册不可用"));
        PlatformChannels::instance().unregisterChannel(channels::photoAlbum);
        QTest::mouseClick(screen->screenshotButton(), Qt::LeftButton);
        // The wording for a missing channel is left open. It must differ from the previous toast,
        // or the wait would succeed on the text still showing.
        QVERIFY(waitUntil([&] { return shownToast().startsWith("截图失败: ") && shownToast() != "截图失败: 相册不可用"; }));
    }
};

QTEST_MAIN(TestMarketBroadcasts)
#include "test_market_broadcasts.moc"
