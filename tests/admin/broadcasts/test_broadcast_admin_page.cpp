/*
 * Plays an operator's mouse and key input on the broadcast page and checks both ends: what the
 * widgets show and which request bodies reached the in-process server. init() gives each test a
 * new program, server and picture picker; most tests then call openPage(), which signs in and
 * waits for the first page of cards. To reach refusals and races, tests replace or delay single
 * server handlers, then wait with waitUntil() for the state they expect. Where nothing should
 * happen, they wait a short fixed time and check that nothing changed.
 */
#include "admin/broadcasts/BroadcastAdminCard.h"
#include "admin/broadcasts/BroadcastAdminPage.h"
#include "admin/broadcasts/BroadcastComposer.h"
#include "admin/broadcasts/BroadcastRequests.h"
#include "admin/common/AdminPagedList.h"
#include "admin/common/AdminPictureDialog.h"
#include "admin/common/AdminStateView.h"
#include "admin/common/AdminThumbnailRow.h"
#include "core/base/Log.h"
#include "core/images/RemoteImage.h"
#include "core/images/ZoomImageView.h"
#include "core/ui/Theme.h"
#include "devserver/DevBroadcasts.h"
#include "devserver/DevConnection.h"
#include "devserver/DevObjectStorage.h"
#include "devserver/DevPictures.h"
#include "tests/admin/BackOfficePages.h"
#include "tests/support/PicturePickerStub.h"
#include "tests/support/Screenshots.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

// The broadcast management as an operator uses it, against the devserver.
class TestBroadcastAdminPage : public QObject {
    Q_OBJECT

    std::unique_ptr<AdminProgram> m_program;
    AdminProgram &program() { return *m_program; }
    // Becomes null by itself when the shell destroys the page, which the test that leaves the
    // module waits for; after a return to the module it must be set again.
    QPointer<BroadcastAdminPage> m_page;
    BroadcastAdminPage *page() { return m_page; }
    std::unique_ptr<PicturePickerStub> m_picker;

    DevServer &server() { return *program().server; }

    // Signs in as "admin" and opens module "1"; waits for the first page.
    void openPage(QSize window = {520, 860})
    {
        QVERIFY(program().start(window));
        m_page = openModulePage<BroadcastAdminPage>(program(), QStringLiteral("admin"), QStringLiteral("admin123"),
                                                    QStringLiteral("1"));
        QVERIFY(m_page);
        // Both conditions are needed: a list that is not loading may not have begun yet, and cards
        // alone do not tell that the load has ended.
        QVERIFY(waitUntil([&] { return !page()->list()->loading() && !page()->cards().isEmpty(); }));
    }

    AdminHomeScreen *shell() { return program().page<AdminHomeScreen>(); }
    void selectModule(const QString &id)
    {
        // Modules are selected by position, so the id is first looked up among those shown. An id
        // that is not shown leaves the selection as it was.
        const QList<AdminModule> modules = shell()->shownModules();
        for (int i = 0; i < modules.size(); ++i)
            if (modules[i].id == id)
                shell()->selectModule(i);
    }

    int requests(const char *action) { return program().requests(QString::fromLatin1(action)); }
    QString body(const char *action, int n = -1) { return requestBody(program(), QString::fromLatin1(action), n); }
    QScrollBar *scrollBar() { return page()->scrollArea()->verticalScrollBar(); }
    // As a user would once the list has grown below the current place.
    void scrollToEnd()
    {
        // Setting a scroll bar to the value it already has emits no signal, so the page would not
        // notice. Waiting for room below makes sure that the next line is a real move.
        QVERIFY(waitUntil([&] { return scrollBar()->maximum() > scrollBar()->value(); }));
        scrollBar()->setValue(scrollBar()->maximum());
    }
    BroadcastComposer *composer() { return page()->composer(); }

    // Picks through the picture button and waits until the uploads end.
    void pickPictures(qsizetype expected)
    {
        QTest::mouseClick(composer()->pictureButton(), Qt::LeftButton);
        // The count alone could be reached while the composer still reports uploading, and a click
        // on send or pictures would then meet another state. If an upload fails, the count is not
        // reached and the wait times out.
        QVERIFY(waitUntil([&] { return !composer()->uploading() && composer()->uploadedImages().size() == expected; }));
    }

    // True once no thumbnail is waiting any longer. A failed one counts as settled, so callers
    // that need the picture itself check for the shown state as well.
    static bool settled(const QList<RemoteImage *> &thumbs)
    {
        for (RemoteImage *t : thumbs)
            if (t->state() == RemoteImage::State::loading || t->state() == RemoteImage::State::empty)
                return false;
        return true;
    }

    // Wraps a handler so that its answers go out after the delay.
    void delayHandler(const QString &action, int ms)
    {
        // The handler in place is copied and called later by its replacement. The wait comes
        // before the handler runs, so the server's data also changes only after the delay, not
        // just the answer.
        DevServer::Handler inner = server().handler(action);
        server().setHandler(action, [inner, ms](DevConnection &c, const NetSocketMessage &m) {
            // The timer may fire after the connection has closed; the QPointer is null then and
            // the request is dropped. The message is captured by value because the reference ends
            // with this call.
            QPointer<DevConnection> connection(&c);
            QTimer::singleShot(ms, [connection, inner, m] {
                if (connection)
                    inner(*connection, m);
            });
        });
    }

    // The number is the card's place in the list, from 0, and must be below the count of cards
    // shown.
    QString footerOf(int card) { return page()->cards()[card]->footerLabel()->text(); }

private slots:
    void init()
    {
        m_program = std::make_unique<AdminProgram>();
        // Picture addresses are stored as paths and completed with this prefix, so it has to point
        // at the test server's storage before a page shows any thumbnails.
        Settings::current().imageHostPrefix = server().storage().url();
        // One click on the picture button picks three files unless a test lowers picksPerClick.
        m_picker = std::make_unique<PicturePickerStub>(QStringLiteral("pick"), 3);
    }
    void cleanup()
    {
        // The program goes first, while the picker its composer may still use exists. Settings are
        // restored last, which also undoes the server address that AdminProgram's constructor
        // stored and its destructor leaves.
        m_program.reset();
        m_picker.reset();
        Settings::current() = Settings();
    }

    // 50 broadcasts in pages of 20: scrolled to the end, pages 2 and 3 go in
    // below the cards already shown; then the progress row goes.
    void scrollingLoadsThePagesUpToTheEnd()
    {
        openPage();
        QCOMPARE(page()->title()->text(), QStringLiteral("大盘播报管理 (共50条)"));
        QCOMPARE(page()->cards().size(), 20);
        QCOMPARE(body("AdminQuotesList"), QStringLiteral(R"({"page":1,"pageSize":20})"));
        QVERIFY(page()->moreRow()->isVisible());
        // The server's entries and the cards are in the same order, so entry 0 is what card 0 must
        // show.
        const DevBroadcasts::Entry &first = server().broadcasts().entries().first();
        BroadcastAdminCard *card = page()->cards().first();
        QCOMPARE(card->quotesId(), first.id);
        QCOMPARE(card->messageLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(card->footerLabel()->text(), QStringLiteral("点赞: 12  |  ") + first.createTime);
        QCOMPARE(card->pictures()->thumbnails().size(), 2);
        // The thumbnail's address is the storage prefix followed by the path kept in the entry.
        QCOMPARE(card->pictures()->thumbnails()[0]->address(), server().storage().url() + first.pictures[0]);
        // The strip of four with its missing picture, and a card without pictures.
        BroadcastAdminCard *four = page()->cards()[2];
        QVERIFY(waitUntil([&] { return settled(four->pictures()->thumbnails()) && settled(card->pictures()->thumbnails()); }));
        // The third of the four pictures cannot be loaded. Its failure must stay with that one
        // thumbnail, which is why the first is checked as shown beside it.
        QCOMPARE(four->pictures()->thumbnails()[2]->state(), RemoteImage::State::failed);
        QCOMPARE(four->pictures()->thumbnails()[0]->state(), RemoteImage::State::shown);
        QCOMPARE(four->pictures()->thumbnails()[0]->image().size(), QSize(60, 60)); // decoded at its shown size
        QVERIFY(!page()->cards()[4]->pictures());
        // The screenshot below shows these cards too, so their pictures must have settled before
        // it is taken.
        QVERIFY(waitUntil([&] { return settled(page()->cards()[1]->pictures()->thumbnails()) && settled(page()->cards()[3]->pictures()->thumbnails()); }));
        Theme::apply(*qApp);
        QTest::qWait(20);
        QVERIFY(!saveScreenshot(program().window->grab().toImage(), QStringLiteral("admin_broadcasts")).isEmpty());

        // Watches the card object itself: if adding a page rebuilt the list, this pointer would be
        // null or differ from the new first card.
        QPointer<BroadcastAdminCard> firstCard(card);
        scrollToEnd();
        // Taken after the jump to the end and before page 2 is in. The same value afterwards shows
        // that cards added below do not move what the user is looking at.
        const int position = scrollBar()->value();
        QVERIFY(waitUntil([&] { return page()->cards().size() == 40; }));
        QCOMPARE(body("AdminQuotesList"), QStringLiteral(R"({"page":2,"pageSize":20})"));
        QVERIFY(firstCard && page()->cards().first() == firstCard);
        QCOMPARE(scrollBar()->value(), position);

        scrollToEnd();
        QVERIFY(waitUntil([&] { return page()->cards().size() == 50; }));
        QCOMPARE(body("AdminQuotesList"), QStringLiteral(R"({"page":3,"pageSize":20})"));
        // 20 + 20 + 10 cards make up the total of 50, so there is no further page to announce.
        QVERIFY(waitUntil([&] { return !page()->moreRow()->isVisible(); }));
        scrollToEnd();
        // Gives a wrongly sent fourth request time to arrive before the count is checked.
        QTest::qWait(30);
        QCOMPARE(requests("AdminQuotesList"), 3);
        QVERIFY(firstCard);
    }

    // A total beyond any count (a server's count gone wrong) shows as the
    // largest one, never wrapped round to a negative count.
    void aTotalBeyondAnyCountShowsTheLargest()
    {
        // Must be set before the page opens, since the title takes the total from the list's
        // answer. 1e300 is far above 9223372036854775807, the largest 64-bit signed integer, so it
        // has to be clamped before the conversion.
        server().broadcasts().setClaimedTotal(1e300);
        openPage();
        QCOMPARE(page()->title()->text(), QStringLiteral("大盘播报管理 (共9223372036854775807条)"));
        // The claimed total touches only the title; the cards are still those the first page
        // really carried.
        QCOMPARE(page()->cards().size(), 20);
    }

    void aRefusedPageIsAskedForAgain()
    {
        openPage();
        DevServer::Handler inner = server().handler(QStringLiteral("AdminQuotesList"));
        bool refuse = true;
        // The flag is captured by reference, so clearing it further down changes the handler
        // already installed. The earlier handler is captured by value and still answers every
        // other request.
        server().setHandler(QStringLiteral("AdminQuotesList"), [&, inner](DevConnection &c, const NetSocketMessage &m) {
            if (refuse && m.Body.value_or(QJsonValue()).toString().contains(QLatin1String("\"page\":2"))) {
                c.reply(m, false, QJsonValue(QStringLiteral("服务繁忙")));
                return;
            }
            inner(c, m);
        });
        scrollToEnd();
        // The request count rises when the server receives the request; only the end of loading
        // tells that the refusal has been handled.
        QVERIFY(waitUntil([&] { return requests("AdminQuotesList") == 2 && !page()->list()->loading(); }));
        QCOMPARE(page()->cards().size(), 20);
        // The page number moves on only with a successful answer. It stays 1 here, so the next
        // attempt asks for page 2 again instead of skipping to 3.
        QCOMPARE(page()->list()->page(), 1);
        QVERIFY(page()->moreRow()->isVisible());
        QCOMPARE(page()->body()->state(), AdminStateView::State::content); // silent
        refuse = false;
        // The bar is still at its maximum, where going to the end would change nothing. Moving up
        // 50 first makes the second jump a new scroll that asks again.
        scrollBar()->setValue(scrollBar()->value() - 50);
        scrollToEnd();
        QVERIFY(waitUntil([&] { return page()->cards().size() == 40; }));
        // Index 2 is the third request: page 1, the refused page 2, then page 2 once more.
        QCOMPARE(body("AdminQuotesList", 2), QStringLiteral(R"({"page":2,"pageSize":20})"));
    }

    void notConnectedShowsTheErrorAndRetryLoads()
    {
        openPage();
        program().socket().markDisconnected();
        // Leaving the module and coming back makes a new page, whose first load now meets the lost
        // connection.
        selectModule(QStringLiteral("4"));
        selectModule(QStringLiteral("1"));
        // The page from before the switch is gone, so the pointer is taken from the shell again.
        m_page = qobject_cast<BroadcastAdminPage *>(shell()->modulePage());
        QVERIFY(page());
        QVERIFY(waitUntil([&] { return page()->body()->state() == AdminStateView::State::error; }));
        QCOMPARE(page()->body()->errorLabel()->text(), QStringLiteral("未连接"));
        QCOMPARE(page()->body()->retryButton()->text(), QStringLiteral("重试"));
        // Like and send say so too.
        composer()->input()->insertPlainText(QStringLiteral("盘后点评"));
        QTest::mouseClick(composer()->sendButton(), Qt::LeftButton);
        QVERIFY(program().toastShows(QStringLiteral("未连接")));

        // The order matters: the connection has to stand before the operator can be signed in on
        // it, and the list request needs both.
        QVERIFY(QCoro::waitFor(program().socket().ensureConnected()));
        QCoro::waitFor(program().socket().adminReLogin());
        QTest::mouseClick(page()->body()->retryButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return page()->cards().size() == 20; }));
        QCOMPARE(page()->body()->state(), AdminStateView::State::content);
    }

    // Three pictures, the second removed: the broadcast carries the other two
    // in order, comes first in the list and the composer empties.
    void sendWithPicturesPutsTheNewCardFirst()
    {
        openPage();
        // Created before the pictures are picked, so that it catches the lines checked below.
        LogCapture log;
        pickPictures(3);
        const QStringList uploaded = composer()->uploadedImages();
        // Uploads are kept as paths without a host, the same form in which the broadcast later
        // carries them.
        QVERIFY(uploaded[0].startsWith('/'));
        QVERIFY(composer()->strip()->isVisible());
        QVERIFY(waitUntil([&] { return settled(composer()->stripRow()->thumbnails()); }));
        for (RemoteImage *thumb : composer()->stripRow()->thumbnails())
            QCOMPARE(thumb->state(), RemoteImage::State::shown);
        QCOMPARE(log.count("[admin_broadcast] pickImages started"), 1);
        QCOMPARE(log.count("[admin_broadcast] pickImages returned 3 image(s)"), 1);
        QCOMPARE(log.count(QStringLiteral("[admin_broadcast] uploading[1]: pick2.png, ")), 1);
        QCOMPARE(log.count(QStringLiteral("[admin_broadcast] upload[2] result: ") + uploaded[2]), 1);
        // Removing index 1 must take away the second address and its thumbnail together and leave
        // 0 and 2 in order.
        QTest::mouseClick(composer()->stripRow()->removeButtons()[1], Qt::LeftButton);
        QCOMPARE(composer()->uploadedImages(), (QStringList{uploaded[0], uploaded[2]}));
        QCOMPARE(composer()->stripRow()->thumbnails().size(), 2);

        // Keeps the send under way for 200 ms, long enough to check the spinner and to try sending
        // again.
        delayHandler(QStringLiteral("AdminAddQuotes"), 200);
        composer()->input()->insertPlainText(QStringLiteral("  午后<b>放量</b>"));
        // Shift with Enter puts in a line break and does not send, unlike Enter alone further
        // down.
        QTest::keyClick(composer()->input(), Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(composer()->input()->toPlainText(), QStringLiteral("  午后<b>放量</b>\n"));
        composer()->input()->insertPlainText(QStringLiteral("突破 "));
        QTest::mouseClick(composer()->sendButton(), Qt::LeftButton);
        QVERIFY(composer()->sending());
        QVERIFY(composer()->sendSpinner()->isVisible());
        // Neither the keyboard nor the button starts a second one meanwhile.
        QTest::keyClick(composer()->input(), Qt::Key_Return);
        QTest::mouseClick(composer()->sendButton(), Qt::LeftButton);
        QVERIFY(program().toastShows(QStringLiteral("播报成功")));
        QCOMPARE(requests("AdminAddQuotes"), 1);
        // The typed text has two spaces in front and one behind; only these outer ones are cut.
        // The line break inside stays and appears in the JSON as \n, the tags go out as typed, and
        // the two addresses are joined by a bar.
        QCOMPARE(body("AdminAddQuotes"), QStringLiteral(R"({"message":"午后<b>放量</b>\n突破","imgs":"%1|%2","flag":1})")
                                             .arg(uploaded[0], uploaded[2]));
        // The new total, 50 + 1, comes from a fresh answer of the server, so seeing it means that
        // the list has been reloaded and card 0 is the new one.
        QVERIFY(waitUntil([&] { return page()->title()->text() == QStringLiteral("大盘播报管理 (共51条)"); }));
        BroadcastAdminCard *card = page()->cards().first();
        QCOMPARE(card->messageLabel()->text(), QStringLiteral("午后<b>放量</b>\n突破"));
        QCOMPARE(card->pictures()->addresses(), (QStringList{uploaded[0], uploaded[2]}));
        QVERIFY(composer()->input()->toPlainText().isEmpty());
        QVERIFY(composer()->uploadedImages().isEmpty());
        QVERIFY(!composer()->strip()->isVisible());
        QVERIFY(!composer()->sending());

        // Without pictures "imgs" is the empty text; Enter sends.
        composer()->input()->insertPlainText(QStringLiteral("收盘"));
        QTest::keyClick(composer()->input(), Qt::Key_Return);
        QVERIFY(waitUntil([&] { return requests("AdminAddQuotes") == 2; }));
        QCOMPARE(body("AdminAddQuotes"), QStringLiteral(R"({"message":"收盘","imgs":"","flag":1})"));
    }

    void blankTextWithPicturesIsRefused()
    {
        openPage();
        m_picker->picksPerClick = 1;
        pickPictures(1);
        // Spaces alone count as no text, even with a picture attached. The refusal comes before
        // any request and keeps the picture for another try.
        composer()->input()->insertPlainText(QStringLiteral("   "));
        QTest::mouseClick(composer()->sendButton(), Qt::LeftButton);
        QVERIFY(program().toastShows(QStringLiteral("请输入播报内容")));
        QCOMPARE(requests("AdminAddQuotes"), 0);
        QCOMPARE(composer()->uploadedImages().size(), 1);
    }

    void anUploadFailingAtPictureTwoKeepsPictureOne()
    {
        openPage();
        LogCapture log;
        DevServer::Handler inner = server().handler(QStringLiteral("GetOssUploadPolicy"));
        int asked = 0;
        // The policy is asked for once per picture, so the counter tells which upload is being
        // refused.
        server().setHandler(QStringLiteral("GetOssUploadPolicy"), [&, inner](DevConnection &c, const NetSocketMessage &m) {
            if (++asked == 2) {
                c.reply(m, false, QJsonValue(QStringLiteral("存储服务维护中")));
                return;
            }
            inner(c, m);
        });
        // Clicked directly, because pickPictures() waits for the full count and this run ends with
        // one picture.
        QTest::mouseClick(composer()->pictureButton(), Qt::LeftButton);
        // Checked without waiting: the click itself must have put the composer into uploading, or
        // a quick second click could start another run.
        QVERIFY(composer()->uploading());
        QVERIFY(!composer()->pictureButton()->isEnabled());
        QVERIFY(composer()->pictureSpinner()->isVisible());
        QTest::mouseClick(composer()->pictureButton(), Qt::LeftButton); // pressed again while uploading: nothing
        QVERIFY(program().toastShows(QStringLiteral("上传失败: 存储服务维护中")));
        QVERIFY(waitUntil([&] { return !composer()->uploading(); }));
        QCOMPARE(composer()->uploadedImages().size(), 1);
        // The first picture passes, the second is refused and ends the run, so a third request
        // would mean that the loop went on after the error.
        QCOMPARE(asked, 2); // the third is not uploaded
        QCOMPARE(log.count("[admin_broadcast] pickImages started"), 1);
        QCOMPARE(log.count("[admin_broadcast] upload error: 存储服务维护中"), 1);
        QVERIFY(composer()->pictureButton()->isEnabled());
    }

    // An upload still running when its broadcast went out stays out of the next one.
    void anUploadEndingAfterTheSendDoesNotJoinTheNextDraft()
    {
        openPage();
        m_picker->picksPerClick = 2;
        DevServer::Handler inner = server().handler(QStringLiteral("GetOssUploadPolicy"));
        int asked = 0;
        server().setHandler(QStringLiteral("GetOssUploadPolicy"), [&, inner](DevConnection &c, const NetSocketMessage &m) {
            // Just the second picture is held back, by 400 ms. The first goes through at once, so
            // the draft has one finished and one running upload.
            if (++asked != 2) {
                inner(c, m);
                return;
            }
            QPointer<DevConnection> connection(&c);
            QTimer::singleShot(400, [connection, inner, m] {
                if (connection)
                    inner(*connection, m);
            });
        });
        QTest::mouseClick(composer()->pictureButton(), Qt::LeftButton);
        // Waiting for the second request as well makes sure that its upload is really under way
        // when the broadcast is sent.
        QVERIFY(waitUntil([&] { return composer()->uploadedImages().size() == 1 && asked == 2; }));
        const QString first = composer()->uploadedImages().first();
        composer()->input()->insertPlainText(QStringLiteral("先发一条"));
        QTest::mouseClick(composer()->sendButton(), Qt::LeftButton);
        QVERIFY(program().toastShows(QStringLiteral("播报成功")));
        QCOMPARE(body("AdminAddQuotes"), QStringLiteral(R"({"message":"先发一条","imgs":"%1","flag":1})").arg(first));
        // Confirms the overlap the test is about: the send has finished while the second upload is
        // still running. The checks after it would prove nothing otherwise.
        QVERIFY(composer()->uploading());
        QVERIFY(waitUntil([&] { return !composer()->uploading(); }));
        // The late address has arrived by now and must have been dropped, since the draft it
        // belonged to is gone.
        QVERIFY(composer()->uploadedImages().isEmpty());
        QVERIFY(!composer()->strip()->isVisible());
    }

    // Each press asks the server; its counts are shown. The answer updates
    // the entry of its id wherever the list has it by then.
    void likesShowTheServersCounts()
    {
        openPage();
        const qint64 id = page()->cards()[0]->quotesId();
        const QString time = server().broadcasts().entries()[0].createTime;
        // Pressed twice without waiting for the first answer. The entry starts at 12 likes, and
        // each request adds one on the server: 13, then 14.
        QTest::mouseClick(page()->cards()[0]->likeButton(), Qt::LeftButton);
        QTest::mouseClick(page()->cards()[0]->likeButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return footerOf(0) == QStringLiteral("点赞: 14  |  ") + time; }));
        QCOMPARE(requests("AdminLikeBroadcast"), 2);
        QCOMPARE(body("AdminLikeBroadcast"), QStringLiteral(R"({"quotesId":%1})").arg(id));

        // Answered after a reload that moved the entry one place down.
        delayHandler(QStringLiteral("AdminLikeBroadcast"), 300);
        QTest::mouseClick(page()->cards()[0]->likeButton(), Qt::LeftButton);
        // The new entry goes in at the top, which moves the liked one from place 0 to place 1 in
        // the reload that overtakes the like.
        server().broadcasts().add(QStringLiteral("插队的一条"), {});
        QTest::mouseClick(page()->refreshButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return page()->cards().size() == 20 && page()->cards()[1]->quotesId() == id; }));
        // The delayed handler has not run yet, so the reload still brings 14. The later change to
        // 15 can therefore come only from the like's own answer.
        QCOMPARE(footerOf(1), QStringLiteral("点赞: 14  |  ") + time);
        QVERIFY(waitUntil([&] { return footerOf(1) == QStringLiteral("点赞: 15  |  ") + time; }));
        // An answer applied by the old place instead of the id would have changed this new entry
        // at the top.
        QVERIFY(footerOf(0).startsWith(QStringLiteral("点赞: 0  |  ")));
    }

    void likeAnswersWithoutACountOrForAGoneEntryChangeNothing()
    {
        openPage();
        const QString before = footerOf(1);
        server().setHandler(QStringLiteral("AdminLikeBroadcast"), [](DevConnection &c, const NetSocketMessage &m) {
            // The count is text here, not a number. The answer counts as a success but gives
            // nothing to show, so the footer must stay.
            c.reply(m, true, QJsonValue(QStringLiteral(R"({"good":"很多"})")));
        });
        QTest::mouseClick(page()->cards()[1]->likeButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return requests("AdminLikeBroadcast") == 1; }));
        QTest::qWait(50);
        QCOMPARE(footerOf(1), before);

        // Removed from the list before the answer came.
        server().setHandler(QStringLiteral("AdminLikeBroadcast"), [](DevConnection &c, const NetSocketMessage &m) {
            QPointer<DevConnection> connection(&c);
            QTimer::singleShot(300, [connection, m] {
                if (connection)
                    connection->reply(m, true, QJsonValue(QStringLiteral(R"({"good":99})")));
            });
        });
        const qint64 id = page()->cards()[1]->quotesId();
        QTest::mouseClick(page()->cards()[1]->likeButton(), Qt::LeftButton);
        // Removed through the socket and not through the page, so the page learns of it only with
        // the refresh, while the like is still unanswered.
        QVERIFY(QCoro::waitFor(removeBroadcast(program().socket(), id)).isString());
        QTest::mouseClick(page()->refreshButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return !page()->list()->loading() && page()->cards()[1]->quotesId() != id; }));
        // Longer than the 300 ms of the like's answer, so the answer has come before the cards are
        // searched for its count.
        QTest::qWait(400);
        for (BroadcastAdminCard *card : page()->cards())
            QVERIFY(!card->footerLabel()->text().startsWith(QStringLiteral("点赞: 99")));

        // Left for another module before the answers, a count and a refusal:
        // nothing is touched, nothing is said, the module shown goes on.
        const qint64 counted = page()->cards()[0]->quotesId();
        // The timers below write to this variable by reference, so the test must not end before
        // both have run; waiting for 2 sees to that.
        int answered = 0;
        server().setHandler(QStringLiteral("AdminLikeBroadcast"), [&answered, counted](DevConnection &c, const NetSocketMessage &m) {
            // One handler gives both kinds of answer: the card whose id was noted gets a count,
            // the other card a refusal.
            const bool count = decodeBody(m.Body.value_or(QJsonValue())).toObject().value(QLatin1String("quotesId")).toInteger() == counted;
            QPointer<DevConnection> connection(&c);
            QTimer::singleShot(300, [connection, m, count, &answered] {
                if (!connection)
                    return;
                if (count)
                    connection->reply(m, true, QJsonValue(QStringLiteral(R"({"good":99})")));
                else
                    connection->reply(m, false, QJsonValue(QStringLiteral("点赞太频繁")));
                ++answered;
            });
        });
        QTest::mouseClick(page()->cards()[0]->likeButton(), Qt::LeftButton);
        QTest::mouseClick(page()->cards()[1]->likeButton(), Qt::LeftButton);
        // One like from the first part, one from the second and these two. Once all four have
        // arrived, leaving the page cannot keep them from being sent.
        QVERIFY(waitUntil([&] { return requests("AdminLikeBroadcast") == 4; }));
        selectModule(QStringLiteral("4"));
        // The page must really be destroyed before the answers come 300 ms later; a page that was
        // only hidden could still handle them.
        QVERIFY(waitUntil([&] { return page() == nullptr; }));
        QVERIFY(waitUntil([&] { return answered == 2; }));
        QTest::qWait(100); // the answers reach the program
        // An empty text means that no toast is shown: the refusal's message must not turn up over
        // a module that did not ask.
        QCOMPARE(ToastOverlay::of(program().window.get())->currentText(), QString());
        QCOMPARE(shell()->modulePage()->property(adminModuleIdProperty).toString(), QStringLiteral("4"));
        QVERIFY(shell()->modulePage()->isVisible());
    }

    void deleteAsksFirst()
    {
        openPage();
        const qint64 id = page()->cards()[0]->quotesId();
        QTest::mouseClick(page()->cards()[0]->deleteButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return program().dialogs(QStringLiteral("确认删除")).size() == 1; }));
        OverlayDialog *dialog = program().dialogs(QStringLiteral("确认删除")).first();
        QTest::mouseClick(AdminProgram::button(dialog, QStringLiteral("取消")), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return program().dialogs(QStringLiteral("确认删除")).isEmpty(); }));
        // Cancelling leaves nothing to wait for, so a wrongly sent removal gets a moment to reach
        // the server.
        QTest::qWait(30);
        QCOMPARE(requests("AdminRemoveQuotes"), 0);

        QTest::mouseClick(page()->cards()[0]->deleteButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return program().dialogs(QStringLiteral("确认删除")).size() == 1; }));
        // The second click opens a new dialog; the pointer from before belongs to the cancelled
        // one.
        dialog = program().dialogs(QStringLiteral("确认删除")).first();
        QTest::mouseClick(AdminProgram::button(dialog, QStringLiteral("删除")), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return page()->title()->text() == QStringLiteral("大盘播报管理 (共49条)"); }));
        QCOMPARE(body("AdminRemoveQuotes"), QStringLiteral(R"({"quotesId":%1})").arg(id));
        QVERIFY(page()->cards()[0]->quotesId() != id);
        // One request for the opening and one for the reload after the removal.
        QCOMPARE(requests("AdminQuotesList"), 2);

        // A refusal is shown.
        server().setHandler(QStringLiteral("AdminRemoveQuotes"), [](DevConnection &c, const NetSocketMessage &m) {
            // The refusal carries no text of its own, so the page has to fall back on its general
            // message.
            c.reply(m, false, QJsonValue());
        });
        QTest::mouseClick(page()->cards()[0]->deleteButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return program().dialogs(QStringLiteral("确认删除")).size() == 1; }));
        QTest::mouseClick(AdminProgram::button(program().dialogs(QStringLiteral("确认删除")).first(), QStringLiteral("删除")),
                          Qt::LeftButton);
        QVERIFY(program().toastShows(QStringLiteral("删除失败")));
    }

    void aThumbnailOpensThePictureDialog()
    {
        openPage();
        BroadcastAdminCard *four = page()->cards()[2];
        QVERIFY(waitUntil([&] { return settled(four->pictures()->thumbnails()); }));
        QTest::mouseClick(four->pictures()->thumbnails()[0], Qt::LeftButton);
        // Read right after the click, without waiting: the dialog exists as soon as the press has
        // been handled.
        auto *dialog = program().window->findChild<AdminPictureDialog *>();
        QVERIFY(dialog);
        QCOMPARE(dialog->view()->address(), server().storage().url() + server().broadcasts().entries()[2].pictures[0]);
        QVERIFY(waitUntil([&] { return dialog->view()->state() == ZoomImageView::State::shown; }));
        // Turns null when the dialog is deleted. Waiting for that keeps the next findChild() from
        // finding the old dialog instead of the new one.
        QPointer<AdminPictureDialog> open(dialog);
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(waitUntil([&] { return open.isNull(); }));

        // The third picture is the one that fails in the card's strip too; here the failure has to
        // appear as text in the dialog.
        QTest::mouseClick(four->pictures()->thumbnails()[2], Qt::LeftButton);
        dialog = program().window->findChild<AdminPictureDialog *>();
        QVERIFY(dialog);
        QVERIFY(waitUntil([&] { return dialog->failureLabel()->isVisible(); }));
        QCOMPARE(dialog->failureLabel()->text(), QStringLiteral("图片加载失败"));
    }

    // Two cards showing one picture: one download at the stand-in.
    void onePictureOnTwoCardsIsFetchedOnce()
    {
        // The picture and both entries are put in before the page opens, so they are part of its
        // first load and stand at places 0 and 1.
        server().storage().putObject(QStringLiteral("seed/shared.png"), devChartPicture(3, QColor("#21A0F3")));
        server().broadcasts().add(QStringLiteral("第一条"), {QStringLiteral("/seed/shared.png")});
        server().broadcasts().add(QStringLiteral("第二条"), {QStringLiteral("/seed/shared.png")});
        openPage();
        QList<RemoteImage *> both{page()->cards()[0]->pictures()->thumbnails()[0], page()->cards()[1]->pictures()->thumbnails()[0]};
        QVERIFY(waitUntil([&] { return settled(both); }));
        QCOMPARE(both[0]->state(), RemoteImage::State::shown);
        QCOMPARE(both[1]->state(), RemoteImage::State::shown);
        // Both thumbnails are shown by now, so a single GET means that they shared one download.
        QCOMPARE(server().storage().requests().count(QStringLiteral("GET /seed/shared.png")), 1);
    }

    // A relative address that would not complete onto the image host loads nothing.
    void anAddressOffTheImageHostShowsTheBrokenIcon()
    {
        // Starts the program without signing in or opening the page, so no other picture is
        // requested and the check for an empty request list can hold.
        QVERIFY(program().start());
        // The prefix has no scheme, so joined with "/a.png" it gives no absolute address. The row
        // must then keep an empty address and fail at once.
        Settings::current().imageHostPrefix = QStringLiteral("img.example.cn");
        AdminThumbnailRow row({BroadcastAdminCard::thumbnailSize, 4, 6, 16, true, false});
        row.setAddresses({QStringLiteral("/a.png")});
        row.show();
        QCOMPARE(row.thumbnails()[0]->address(), QString());
        QCOMPARE(row.thumbnails()[0]->state(), RemoteImage::State::failed);
        QTest::qWait(30);
        QVERIFY(server().storage().requests().isEmpty());
    }
};

// Supplies main() with the application object that widgets need; init() and cleanup() run around
// each test. The include after it is required because the Q_OBJECT class is declared in a source
// file.
QTEST_MAIN(TestBroadcastAdminPage)
#include "test_broadcast_admin_page.moc"
