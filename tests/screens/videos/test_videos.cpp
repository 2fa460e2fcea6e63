/*
 * Drives the video list and the player page end to end, judging them both by their widgets' state
 * and by the requests the devserver recorded on /ws. init() starts and logs in a new app before
 * each test function and data row, and cleanup() destroys it, so request counts can be compared as
 * exact numbers. The usual path is openList(), then clicks or scrolling, then a poll with
 * waitUntil(), because replies arrive through the event loop. A fixed qWait() gives an unwanted
 * request time to show up before the test asserts that none came.
 */
#include "core/app/AppContext.h"
#include "core/app/ConnectionStateProvider.h"
#include "core/app/Router.h"
#include "core/base/Log.h"
#include "core/base/Settings.h"
#include "core/base/Timings.h"
#include "core/link/ServerSettings.h"
#include "core/session/SessionGuard.h"
#include "core/session/UserSession.h"
#include "core/storage/PlatformChannels.h"
#include "core/ui/Theme.h"
#include "core/ui/ToastOverlay.h"
#include "core/video/VideoPlayerScreen.h"
#include "devserver/DevCaptcha.h"
#include "devserver/DevServer.h"
#include "devserver/DevVideoClip.h"
#include "host/VideoPlayerPlugin.h"
#include "screens/UserScreens.h"
#include "screens/videos/VideoCard.h"
#include "screens/videos/VideoListScreen.h"
#include "tests/support/OnScreen.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestStorage.h"
#include "tests/support/UserApp.h"
#include "tests/support/TestSupport.h"

#include "core/images/RemoteImage.h"

#include <QLabel>
#include <QStackedWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QToolButton>

using namespace std::chrono_literals;

// The helpers dereference m_app, so they work only between init() and cleanup(). Pages, cards and
// labels reached through it belong to the running app and must not be kept from one test to the
// next.
class TestVideos : public QObject {
    Q_OBJECT

    std::unique_ptr<UserApp> m_app;

    // Looked up on each call, so no reference outlives the app it came from.
    Router &router() { return m_app->context().get<Router>(); }
    // Counts what has reached the server. A request still on its way is not in the number, so
    // checks that none was sent come after a wait or after some other effect has been seen.
    qsizetype requests(const QString &action) const { return m_app->server().receivedRequests("/ws", action).size(); }
    QString shownToast() const
    {
        // A window without an overlay reads as an empty text, which lets toastShows() go on
        // polling instead of failing on null.
        auto *overlay = m_app->window().findChild<ToastOverlay *>();
        return overlay ? overlay->currentText() : QString();
    }
    bool toastShows(const QString &text) { return waitUntil([&] { return shownToast() == text; }); }

    // Reads currentPage() straight after push(), so the route has to be current by then. Null
    // means another page is on top or the first load did not end in time. Callers check the result
    // themselves, because a QVERIFY in here would return only from the helper.
    VideoListScreen *openList()
    {
        router().push(QStringLiteral("/video"));
        auto *screen = qobject_cast<VideoListScreen *>(router().currentPage());
        if (!screen || !waitUntil([&] { return !screen->loading(); }))
            return nullptr;
        return screen;
    }
    // Null while any other page is on top, so it also serves as the test for whether the player is
    // open.
    VideoPlayerScreen *player() const { return qobject_cast<VideoPlayerScreen *>(m_app->context().get<Router>().currentPage()); }
    static void scrollToEnd(VideoListScreen *screen)
    {
        // The maximum is read at each call: after a page of cards has been appended, the next call
        // moves further down.
        QScrollBar *bar = screen->list()->verticalScrollBar();
        bar->setValue(bar->maximum());
    }

    // Window widths that give list cards and grid cards.
    static void cardKinds()
    {
        // One width on each side of the 600 limit between a single column and several.
        QTest::addColumn<int>("width");
        QTest::newRow("list card") << 480;
        QTest::newRow("grid card") << 1000;
    }

private slots:
    // A failed check in here keeps the test function from running, so the tests can take the login
    // for granted. Timings and channel are set first, to be in place when the app starts.
    void init()
    {
        Timings &t = UserApp::testTimings();
        t.toastShort = 100ms;
        t.toastLong = 100ms;
        // The channel registry is one instance for the whole process, so each test registers a new
        // plugin and cleanup() takes it out again.
        PlatformChannels::instance().registerChannel(channels::videoPlayer,
                                                     VideoPlayerPlugin::handler(std::make_shared<VideoPlayerPlugin>()));
        m_app = std::make_unique<UserApp>();
        QVERIFY(m_app->start());
        const Outcome<void> r = outcomeOf(m_app->context().get<UserSession>().login("13800000000", "123456", devCaptchaAnswer));
        QVERIFY2(r.ok(), qPrintable(r.error.value_or(QString())));
        router().go("/");
    }

    void cleanup()
    {
        // The app goes first: whatever its pages still send over the video channel while they are
        // destroyed finds the plugin registered.
        m_app.reset();
        PlatformChannels::instance().unregisterChannel(channels::videoPlayer);
    }

    void columns_data()
    {
        // The rows sit on both sides of each step. 600 still gives one column and 601 two, 899 two
        // and 900 three, 1200 three and 1201 four, so 600 and 1200 belong to the smaller count but
        // 900 to the larger.
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        for (auto [w, c] : {std::pair{600, 1}, {601, 2}, {899, 2}, {900, 3}, {1200, 3}, {1201, 4}})
            QTest::addRow("%d", w) << w << c;
    }

    void columns()
    {
        // Only the width is fetched by hand; QTEST takes the expected value from the row's
        // "columns" cell.
        QFETCH(int, width);
        QTEST(VideoListScreen::columnsForWidth(width), "columns");
    }

    // Dragging the list down past its top reloads it, as the wheel does; a drag plays nothing.
    // Before the tests that apply the theme over a shown list: the program applies it once, at
    // its start, and the scroller's drags are not dependable after a style change under a list.
    void aDragPastTheTopReloads()
    {
        Theme::apply(*qApp);
        VideoListScreen *screen = openList();
        QVERIFY(screen);
        // The one request made by opening the page is the baseline to which the drag must add
        // exactly one.
        QCOMPARE(requests("UserGetVideos"), 1);
        pullDown(screen->list()->viewport());
        // The server records a request before the client has its answer, so the count alone would
        // let the checks below run on a half finished reload.
        QVERIFY(waitUntil([&] { return requests("UserGetVideos") == 2 && !screen->loading(); }));
        // Still 20 cards on page 1: the reload replaced the list. Appending would have given 40.
        QCOMPARE(screen->cards().size(), 20);
        QCOMPARE(screen->page(), 1);
        QTest::qWait(50);
        QCOMPARE(requests("UserGetVideoUrl"), 0);
        QVERIFY(!player());
    }

    void scrollingLoadsPagesUntilAShortOne()
    {
        // The seeded list has 45 videos, which arrive as pages of 20, 20 and 5. The page of 5 is
        // not full, so hasMore() turns false and the last scroll to the end must leave the count
        // at three requests.
        VideoListScreen *screen = openList();
        QVERIFY(screen);
        QCOMPARE(screen->cards().size(), 20);
        QCOMPARE(screen->columns(), 1);
        QVERIFY(!screen->cards()[0]->isGrid());
        QCOMPARE(screen->cards()[0]->playCountLabel()->text(), QString::number(m_app->server().videos().videos()[0].playCount) + "次播放");
        // A relative cover is completed; the one without a cover shows the placeholder.
        QVERIFY(m_app->server().videos().videos()[1].cover->startsWith("/seed/"));
        QCOMPARE(screen->cards()[1]->cover()->address(), m_app->server().storage().url() + *m_app->server().videos().videos()[1].cover);
        QVERIFY(!screen->cards()[2]->cover());
        scrollToEnd(screen);
        QVERIFY(waitUntil([&] { return screen->page() == 2 && !screen->loadingMore(); }));
        const int kept = screen->list()->verticalScrollBar()->value();
        QCOMPARE(screen->cards().size(), 40);
        QCOMPARE(screen->list()->verticalScrollBar()->value(), kept); // the place stays
        scrollToEnd(screen);
        QVERIFY(waitUntil([&] { return screen->page() == 3 && !screen->loadingMore(); }));
        QCOMPARE(screen->cards().size(), 45);
        QVERIFY(!screen->hasMore());
        scrollToEnd(screen);
        QTest::qWait(50);
        QCOMPARE(requests("UserGetVideos"), 3);

        // 1000 lies between 900 and 1200, hence three columns. The cards already loaded change to
        // the grid form without the page being opened again.
        m_app->window().resize(1000, 800);
        QVERIFY(waitUntil([&] { return screen->columns() == 3 && screen->cards()[0]->isGrid(); }));
        screen->list()->verticalScrollBar()->setValue(0);
        Theme::apply(*qApp);
        // Time for the new style and any covers still loading to reach the widgets before the
        // picture is taken.
        QTest::qWait(300);
        QVERIFY(!saveScreenshot(m_app->window().grab().toImage(), "video_grid").isEmpty());
    }

    void aShortFirstPageNeverAsksAgain()
    {
        // Answers every request with the same 19 entries, one fewer than a full page. The list has
        // to stop because of that length alone; asking for a second page would show as a second
        // request.
        m_app->server().setHandler("UserGetVideos", [](DevConnection &c, const NetSocketMessage &m) {
            OrderedJsonArray list;
            for (int i = 1; i <= 19; ++i)
                list.append(OrderedJson().add(u"vid", i).add(u"title", QStringLiteral("v%1").arg(i)).add(u"videoid", "x"));
            // The list travels as JSON text inside a string value, not as a JSON array.
            c.reply(m, true, QJsonValue(QString::fromUtf8(list.toJson())));
        });
        VideoListScreen *screen = openList();
        QVERIFY(screen);
        QCOMPARE(screen->cards().size(), 19);
        QVERIFY(!screen->hasMore());
        scrollToEnd(screen);
        QTest::qWait(50);
        QCOMPARE(requests("UserGetVideos"), 1);
    }

    void likesCountOnTheServerAndTapsOnThemDoNotPlay()
    {
        VideoListScreen *screen = openList();
        QVERIFY(screen);
        VideoCard *card = screen->cards()[0];
        // Two clicks are two likes, neither toggled nor merged: from 7 the label has to reach 9.
        // The number is copied first because the item may change with the likes.
        const qint64 before = card->item().good;
        QTest::mouseClick(card->likeGroup(), Qt::LeftButton);
        QTest::mouseClick(card->likeGroup(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return requests("UserLikeVideo") == 2 && card->likeGroup()->text() == QString::number(before + 2); }));
        QCOMPARE(requests("UserGetVideoUrl"), 0);

        // No video id: a message, no request.
        QTest::mouseClick(screen->cards()[4], Qt::LeftButton);
        QVERIFY(toastShows("视频信息无效"));
        QCOMPARE(requests("UserGetVideoUrl"), 0);
    }

    void aCardPlaysTheClipWithPauseAndSeek()
    {
        VideoListScreen *screen = openList();
        QVERIFY(screen);
        // Copied before the clicks, since the server raises the counter in place.
        const qint64 plays = m_app->server().videos().videos()[0].playCount;
        QTest::mouseClick(screen->cards()[0], Qt::LeftButton);
        QTest::mouseClick(screen->cards()[0], Qt::LeftButton); // while the address is on its way
        QVERIFY(waitUntil([&] { return player() != nullptr; }));
        // The second click must be swallowed on both counts: one request sent, and one play added
        // rather than two.
        QCOMPARE(requests("UserGetVideoUrl"), 1);
        QCOMPARE(m_app->server().videos().videos()[0].playCount, plays + 1);
        VideoPlayerScreen *page = player();
        // Waits for either outcome, so a failed start is reported at once with its error text
        // instead of as a timeout.
        QVERIFY(waitUntil([&] { return page->initialised() || page->hasError(); }, 15000));
        QVERIFY2(!page->hasError(), qPrintable(page->errorText()));
        // A position past half a second shows that the clip is running, not merely opened.
        QVERIFY(waitUntil([&] { return page->value().value("positionMs").toLongLong() > 500; }, 10000));
        // Seconds are padded to two digits, so a clip of 8 seconds reads "00:08". This form holds
        // for clips shorter than a minute.
        QCOMPARE(page->durationLabel()->text(), QString("00:%1").arg(DevVideoClip::seconds, 2, 10, QChar('0')));
        QVERIFY(qAbs(page->aspectRatio() - 16.0 / 9) < 0.01);
        QVERIFY(page->value().value("playing").toBool());
        Theme::apply(*qApp);
        QVERIFY(!saveScreenshot(m_app->window().grab().toImage(), "video_player").isEmpty());

        QTest::mouseClick(page->playButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return !page->value().value("playing").toBool(); }));
        QSlider *slider = page->slider();
        // Pressing, moving and releasing through these calls emits the same slider signals as a
        // drag by hand. The slider counts seconds, so 5 becomes 5000 ms. The video was paused
        // above, so the position stays there and the label can be compared exactly.
        slider->setSliderDown(true);
        slider->setSliderPosition(5);
        slider->setSliderDown(false);
        QVERIFY(waitUntil([&] { return page->value().value("positionMs").toLongLong() >= 5000; }, 10000));
        QCOMPARE(page->positionLabel()->text(), QString("00:05"));

        // A tap on the picture hides the controls, another shows them.
        QTest::mouseClick(page->videoView(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!page->showControls() && !page->controls()->isVisible());
        QTest::mouseClick(page->videoView(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(page->showControls());
        QTest::mouseClick(page->backButton(), Qt::LeftButton);
        // Going back uncovers the very list object opened at the start, not a new one.
        QCOMPARE(router().currentPage(), screen);
    }

    void thePlayersTitleIsWholeWhileThereIsRoom()
    {
        VideoListScreen *screen = openList();
        QVERIFY(screen);
        const QString title = QStringLiteral("第50课 三类买卖点详解");
        QCOMPARE(screen->cards()[0]->item().title, title);
        QTest::mouseClick(screen->cards()[0], Qt::LeftButton);
        // Label widths mean something only after the page has been shown and laid out, hence the
        // wait for visibility too.
        QVERIFY(waitUntil([&] { return player() && player()->isVisible(); }));
        // At its first layout, before any resize of the window.
        QLabel *shown = player()->titleLabel();
        // First shows that the whole title fits, so the next line may demand the uncut text.
        QVERIFY(shown->fontMetrics().horizontalAdvance(title) <= shown->width());
        QCOMPARE(shown->text(), title);
        QCOMPARE(shownTextLines(shown), 1);

        // Without room it is cut on its one line.
        const QString url = player()->url();
        openVideoPlayer(router(), url, QStringLiteral("第51课 ") + QStringLiteral("区间套定位与背驰，").repeated(6));
        QVERIFY(waitUntil([&] { return player()->isVisible(); }));
        // Fetched again: player() is now the second page, and the old pointer is the first page's
        // label.
        shown = player()->titleLabel();
        // The ellipsis is part of the label's text, so the cut can be measured with the same font
        // metrics as the whole title.
        QVERIFY(shown->text().endsWith(u'…'));
        QVERIFY(shown->fontMetrics().horizontalAdvance(shown->text()) <= shown->width());
        QCOMPARE(shownTextLines(shown), 1);
    }

    // A long title takes two lines and ends in an ellipsis, on list and grid cards.
    void longTitlesTakeTwoLines_data() { cardKinds(); }
    void longTitlesTakeTwoLines()
    {
        QFETCH(int, width);
        const QString title = QStringLiteral("第50课 ") + QStringLiteral("区间套定位与背驰，").repeated(12);
        // Changed on the server before the list is opened, because the cards take their titles
        // from the reply.
        m_app->server().videos().videos()[0].title = title;
        m_app->window().resize(width, 800);
        VideoListScreen *screen = openList();
        QVERIFY(screen);
        VideoCard *card = screen->cards()[0];
        QCOMPARE(card->isGrid(), width > 600);
        QLabel *label = card->titleLabel();
        QVERIFY(waitUntil([&] { return label->isVisible() && label->width() > 0; }));
        // The card breaks the title itself with a newline, so the text can be split into the lines
        // that were meant.
        const QStringList lines = label->text().split(u'\n');
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[1].endsWith(u'…'), qPrintable(label->text()));
        QVERIFY(title.startsWith(lines[0]));
        // A line wider than the label would be wrapped again or clipped, and two lines in the text
        // would no longer be two on the screen.
        for (const QString &line : lines)
            QVERIFY(label->fontMetrics().horizontalAdvance(line) <= label->width());
        QCOMPARE(shownTextLines(label), 2);
        QVERIFY(label->height() >= 2 * label->fontMetrics().lineSpacing());
    }

    // The cover's top corners are the card's rounded ones: the page shows there.
    void theCoverFollowsTheCardsCorners_data() { cardKinds(); }
    void theCoverFollowsTheCardsCorners()
    {
        QFETCH(int, width);
        m_app->window().resize(width, 800);
        VideoListScreen *screen = openList();
        QVERIFY(screen);
        VideoCard *card = screen->cards()[0];
        QVERIFY(card->cover());
        // The corners matter only once the picture is drawn; until then the card could pass
        // without it.
        QVERIFY(waitUntil([&] { return card->cover()->state() == RemoteImage::State::shown; }));
        QTest::qWait(50);
        QImage shown = shownPixels(card);
        const QImage page = shownPixels(screen->list()->viewport());
        // Puts the card's origin into the viewport's coordinates, the ones used to read the page
        // picture.
        const QPoint cardAt = card->mapTo(screen->list()->viewport(), QPoint(0, 0));
        // Left of the card, at its top: the page behind it.
        const QColor behind = page.pixelColor(cardAt.x() - 4, cardAt.y() + 1);
        // Adds up the differences of the three channels, to forgive the blending along a rounded
        // edge. Differences of 8, 8 and 7 make 23 and count as near; 8, 8 and 8 make 24 and do
        // not.
        const auto near = [](QColor a, QColor b) {
            return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) < 24;
        };
        // One pixel inside each top corner: in a card 200 wide, x is 1 and 198.
        for (QPoint corner : {QPoint(1, 1), QPoint(shown.width() - 2, 1)})
            QVERIFY2(near(shown.pixelColor(corner), behind), qPrintable(shown.pixelColor(corner).name()));
        // The picture itself reaches the top edge between the corners.
        QVERIFY(!near(shown.pixelColor(shown.width() / 2, 1), behind));
    }

    // A server that sends no "vid": a tap plays the tapped card's video.
    void aCardWithoutAVidPlaysItsOwnVideo()
    {
        // Sends the first three seeded videos with no "vid", so that field cannot tell them apart.
        // videoId is dereferenced, which holds for these three; the fifth one has no id.
        m_app->server().setHandler("UserGetVideos", [this](DevConnection &c, const NetSocketMessage &m) {
            OrderedJsonArray list;
            for (const DevVideos::Video &v : m_app->server().videos().videos().mid(0, 3))
                list.append(OrderedJson().add(u"title", v.title).add(u"videoid", *v.videoId).add(u"cs", v.playCount));
            c.reply(m, true, QJsonValue(QString::fromUtf8(list.toJson())));
        });
        VideoListScreen *screen = openList();
        QVERIFY(screen);
        QCOMPARE(screen->cards().size(), 3);
        QTest::mouseClick(screen->cards()[0], Qt::LeftButton);
        QVERIFY(waitUntil([&] { return player() != nullptr; }));
        const QList<NetSocketMessage> asked = m_app->server().receivedRequests("/ws", "UserGetVideoUrl");
        QCOMPARE(asked.size(), 1);
        // The request must name the first video's own id, and the title below must match it.
        QVERIFY2(asked[0].Body->toString().contains("dev-video-50"), qPrintable(asked[0].Body->toString()));
        QCOMPARE(player()->titleLabel()->text(), QStringLiteral("第50课 三类买卖点详解"));
    }

    void aMissingVideoShowsTheErrorViewAndRetryMakesANewPlayer()
    {
        // Created before the player opens, so that its first log lines are caught.
        LogCapture log;
        const QString missing = m_app->server().storage().objectUrl("seed/none.avi") + "?auth_key=secret";
        openVideoPlayer(router(), missing, QStringLiteral("缺失"));
        VideoPlayerScreen *page = player();
        QVERIFY(page);
        QVERIFY(waitUntil([&] { return page->hasError(); }, 15000));
        // Copied now, because the retry gives the page another player.
        const std::optional<qint64> first = page->playerId();
        QVERIFY(first);
        QVERIFY(page->errorView()->isVisible());
        QVERIFY(page->errorUrlLabel()->text().startsWith("URL: "));
        QVERIFY(!log.contains("secret"));
        QCOMPARE(log.count("[VideoPlayer] 初始化失败: "), 1);
        QTest::mouseClick(page->retryButton(), Qt::LeftButton);
        // The error has to be cleared at once. Were it still set, the wait below would be
        // satisfied by the first failure.
        QVERIFY(!page->hasError());
        QVERIFY(waitUntil([&] { return page->hasError(); }, 15000));
        // A different id shows that retry made a new player rather than reusing the failed one.
        QVERIFY(page->playerId() && *page->playerId() != *first);
    }

    // An address the server sent with a stray half of a surrogate pair still
    // reaches the log without its signed query.
    void aSignedAddressIsNeverLoggedWhole()
    {
        LogCapture log;
        // A lone surrogate has no valid UTF-8 form, so removing the query must not depend on the
        // address converting well.
        const QString url = m_app->server().storage().objectUrl("seed/none.avi") + QChar(0xD800)
                            + "?auth_key=1700000000-0-0-0123456789abcdef";
        openVideoPlayer(router(), url, QStringLiteral("签名"));
        VideoPlayerScreen *page = player();
        QVERIFY(page);
        QVERIFY(waitUntil([&] { return page->hasError(); }, 15000));
        // Shows that the address line was written at all; otherwise the search below could pass on
        // an empty log.
        QVERIFY(log.count("[VideoPlayer] videoUrl = ") == 1);
        for (const QString &line : log.lines())
            QVERIFY2(!line.contains("auth_key") && !line.contains("0123456789abcdef"), qPrintable(line));
    }

    void anAddressThatIsNoWebAddressPlaysNothing()
    {
        openVideoPlayer(router(), QStringLiteral("file:///tmp/clip.avi"), QStringLiteral("本地"));
        VideoPlayerScreen *page = player();
        QVERIFY(page);
        QVERIFY(waitUntil([&] { return page->hasError(); }));
        // No id means the address was refused before any player was made, unlike a missing video,
        // which fails with a player in hand.
        QVERIFY(!page->playerId());
        QCOMPARE(page->errorUrlLabel()->text(), QString("URL: file:///tmp/clip.avi"));
    }
};

// Supplies main() and the application object. The moc file is included after it because the
// Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestVideos)
#include "test_videos.moc"
