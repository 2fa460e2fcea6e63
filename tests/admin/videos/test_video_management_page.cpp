/*
 * Runs the admin video page inside a whole program against an in-process development server, then
 * checks three things together: what the window shows, what requests were sent, and what the
 * server stored. init() builds a new program for each test. open() signs in and waits for the
 * first page of cards, and must come before anything that touches page(). The tests then act
 * through real widgets and wait for request counts or widget state, since replies arrive through
 * the event loop. Fake channels stand in for the file picker and video player, and a test chooses
 * the picked file by filling m_picks beforehand.
 */
#include "admin/broadcasts/BroadcastAdminPage.h"
#include "admin/common/AdminPagedList.h"
#include "admin/common/AdminStateView.h"
#include "admin/videos/AdminVideoCard.h"
#include "admin/videos/CoverPicker.h"
#include "admin/videos/VideoEditDialog.h"
#include "admin/videos/VideoManagementPage.h"
#include "admin/videos/VideoUploadDialog.h"
#include "core/base/Log.h"
#include "core/images/RemoteImage.h"
#include "core/storage/PlatformChannels.h"
#include "core/upload/VideoUpload.h"
#include "core/video/VideoPlayerScreen.h"
#include "tests/admin/BackOfficePages.h"
#include "tests/support/DisabledLook.h"
#include "tests/support/Screenshots.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>

// The back office's video list, its dialogs and the upload, driven as an
// operator would against the devserver, with a fake file picker and player.
class TestVideoManagementPage : public QObject {
    Q_OBJECT

    std::unique_ptr<AdminProgram> m_program;
    // Valid only between init() and cleanup(), which create and drop the program; it dereferences
    // without a check.
    AdminProgram &program() { return *m_program; }
    // A QPointer because the window owns the page: it turns null by itself when the page is
    // destroyed, as when another module replaces it or the window closes.
    QPointer<VideoManagementPage> m_page;
    VideoManagementPage *page() { return m_page; }
    // Lives as long as the test object, not one test, so a name written again by a later test
    // replaces the earlier file.
    QTemporaryDir m_files;
    // What the fake picker answers for each type; how often it was asked.
    QHash<QString, QString> m_picks;
    // Lets a test prove that the picker was not opened at all, which an empty answer could not
    // show.
    int m_pickerCalls = 0;
    // One entry per player call, the method, a space and the "url" argument, such as "create "
    // followed by the clip's address.
    QStringList m_playerCalls;

    // Starts the program, signs in and opens the video module. It leaves exactly one
    // AdminVideoList request behind, which is why later tests expect a count of 2 after a single
    // reload.
    void open(QSize window = {1000, 720})
    {
        QVERIFY(program().start(window));
        m_page = openModulePage<VideoManagementPage>(program(), QStringLiteral("admin"), QStringLiteral("admin123"),
                                                     QStringLiteral("2"));
        QVERIFY(m_page);
        waitIdle();
    }
    // Needs at least one card, so it suits the first load but would time out on an empty result;
    // search() has its own wait for that reason.
    void waitIdle()
    {
        QVERIFY(waitUntil([&] { return !page()->list()->loading() && !page()->cards().isEmpty(); }));
        QTest::qWait(10); // the cards' layout
    }

    // Counts from the start of the program and never resets, so tests compare with a total or with
    // a count taken just before the action.
    int requests(const char *action) { return program().requests(QString::fromLatin1(action)); }
    // Follows the latest request of that action: after scrolling through three pages the body read
    // is that of page 3.
    QString body(const char *action) { return requestBody(program(), QString::fromLatin1(action)); }
    QJsonObject bodyObject(const char *action) { return QJsonDocument::fromJson(body(action).toUtf8()).object(); }
    // The order on screen, read from the cards themselves, to be set against storedVids(), which
    // is the server's order.
    QList<qint64> shownVids()
    {
        QList<qint64> out;
        for (AdminVideoCard *card : page()->cards())
            out.append(card->vid());
        return out;
    }
    // Reads the server's list directly without a request, so it shows what was really saved. A
    // count beyond the list's end simply gives the whole list.
    QList<qint64> storedVids(int count)
    {
        QList<qint64> out;
        for (const DevVideos::Video &v : program().server->videos().videos().mid(0, count))
            out.append(v.vid);
        return out;
    }

    // Makes a file of exactly the given size, filled with the letter v. It returns an empty path
    // if the file can't be opened, which the fake picker then treats as nothing picked. The
    // content is no real image or video, so a picked cover can upload but not decode.
    QString writeFile(const QString &name, qint64 size)
    {
        QFile file(m_files.filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            return {};
        QByteArray chunk(64 * 1024, 'v');
        // Writes 64 KiB at a time and cuts the last piece to fit. For 3000 bytes the first piece
        // is already cut to 3000 and left drops below zero, ending the loop; for 4 MiB it runs 64
        // times.
        for (qint64 left = size; left > 0; left -= chunk.size())
            file.write(chunk.left(int(std::min<qint64>(left, chunk.size()))));
        return file.fileName();
    }

    // A point in the list's content between cards: gap 0 above the first, n below the last.
    QPoint gapPoint(int gap)
    {
        // The points lie just off the card edges: 4 pixels inside the top of the first card for
        // gap 0, 2 pixels above card n for gap n, and 3 pixels below the last card for a gap equal
        // to the card count. They are in the coordinates of the cards' parent, as drag() expects.
        const QList<AdminVideoCard *> &cards = page()->cards();
        if (gap < cards.size())
            return cards[gap]->geometry().topLeft() + QPoint(40, gap == 0 ? 4 : -2);
        return cards.last()->geometry().bottomLeft() + QPoint(40, 3);
    }
    // Presses the card's handle, moves in steps to the content point and releases.
    void drag(int from, QPoint to)
    {
        VideoDragHandle *handle = page()->card(from)->handle();
        const QPoint start = handle->rect().center();
        QWidget *content = page()->card(from)->parentWidget();
        // The target is given in the content's coordinates but the events go to the handle, so it
        // is converted through global coordinates into the handle's own.
        const QPoint end = handle->mapFromGlobal(content->mapToGlobal(to));
        // The handle holds the mouse from its press to the release, wherever the pointer goes.
        const auto send = [handle](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
            // The button that caused the event and the buttons held are separate: a move has no
            // cause but the left button held, and a release has the left button as cause and none
            // held.
            QMouseEvent event(type, at, handle->mapToGlobal(at), button, held, Qt::NoModifier);
            QCoreApplication::sendEvent(handle, &event);
        };
        send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        // Moves in quarters of the way rather than one jump, so the drag sees a pointer that
        // travels. The fourth step is exactly the end point, where the release then happens.
        for (int i = 1; i <= 4; ++i)
            send(QEvent::MouseMove, start + (end - start) * i / 4, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);
    }

    AdminVideoCard *cardWithVid(qint64 vid)
    {
        for (AdminVideoCard *card : page()->cards())
            if (card->vid() == vid)
                return card;
        return nullptr;
    }

    template<typename Dialog>
    Dialog *openDialog()
    {
        // Waits for a dialog of this type that is visible and not closing, because one just closed
        // may still be in the window's tree.
        Dialog *d = nullptr;
        waitUntil([&] {
            d = program().window->findChild<Dialog *>();
            return d && d->isVisible() && !d->isClosed();
        });
        // Checked again since the wait may have run out with d pointing at a hidden or closed
        // dialog; the caller gets null then and must verify it.
        return d && d->isVisible() && !d->isClosed() ? d : nullptr;
    }

    void search(const QString &text)
    {
        // Enters the text, presses Return and waits for one more list request to be answered. It
        // does not ask for any cards, so it also serves searches that find nothing or are refused.
        page()->searchField()->setText(text); // QTest types ASCII only
        // Taken before the key press, so that a request sent straight from it is still counted as
        // new.
        const int before = requests("AdminVideoList");
        QTest::keyClick(page()->searchField(), Qt::Key_Return);
        QVERIFY(waitUntil([&] { return requests("AdminVideoList") > before && !page()->list()->loading(); }));
        QTest::qWait(10);
    }

private slots:
    // Qt Test runs this before each test function and each data row. The program comes first
    // because the settings below take their addresses from its server.
    void init()
    {
        m_program = std::make_unique<AdminProgram>();
        Timings::current().toastShort = 150ms;
        Timings::current().toastLong = 150ms;
        // Cover addresses are built from this prefix and uploads are redirected to the same place,
        // so both stay on the local storage server.
        Settings::current().imageHostPrefix = program().server->storage().url();
        Settings::current().storageRedirect = program().server->storage().url();
        // Far longer than a test runs, so an uploaded video stays in transcoding until a test sets
        // the time to zero.
        program().server->uploads().setTranscodeTime(60s);
        m_picks.clear();
        m_pickerCalls = 0;
        m_playerCalls.clear();
        // Answers with the path stored in m_picks under the requested type, or with an empty list
        // when there is none.
        PlatformChannels::instance().registerChannel(channels::filePicker, [this](QString, QVariantMap args) -> QCoro::Task<QVariant> {
            ++m_pickerCalls;
            const QString path = m_picks.value(args.value(QStringLiteral("type")).toString());
            QVariantList files;
            // A file is handed over only when a single file was asked for by path. A request for
            // the bytes or for several files gets an empty list, so a test that waits for the
            // upload would fail.
            if (!path.isEmpty() && !args.value(QStringLiteral("withData")).toBool() && !args.value(QStringLiteral("allowMultiple")).toBool())
                files.append(QVariantMap{{QStringLiteral("name"), QFileInfo(path).fileName()}, {QStringLiteral("path"), path}});
            co_return files;
        });
        PlatformChannels::instance().registerChannel(channels::videoPlayer, [this](QString method, QVariantMap args) -> QCoro::Task<QVariant> {
            m_playerCalls.append(method + QLatin1Char(' ') + args.value(QStringLiteral("url")).toString());
            // Creating a player must return an id for the calls that follow; other methods answer
            // with an invalid QVariant.
            if (method == QLatin1String("create"))
                co_return QVariantMap{{QStringLiteral("id"), 7}};
            co_return QVariant();
        });
    }
    // The program goes first, so whatever its teardown still calls finds both channels registered
    // and the settings in place. Settings are then put back to defaults because they are global
    // and would carry this server's address into the next test.
    void cleanup()
    {
        m_program.reset();
        PlatformChannels::instance().unregisterChannel(channels::filePicker);
        PlatformChannels::instance().unregisterChannel(channels::videoPlayer);
        Settings::current() = Settings();
    }

    // Cases where multiplying by 100 in floating point falls just short: 0.29 * 100 gives
    // 28.999999999999996, which a plain floor makes 28, and 0.57 * 100 likewise gives 56. The
    // nudge must stay small enough that 0.499 remains 49, and 1.5 must be held at 100.
    void percentIsFlooredAfterASmallNudge_data()
    {
        QTest::addColumn<double>("progress");
        QTest::addColumn<int>("percent");
        QTest::newRow("0") << 0.0 << 0;
        QTest::newRow("0.29 is 29, not 28") << 0.29 << 29;
        QTest::newRow("0.57 is 57, not 56") << 0.57 << 57;
        QTest::newRow("0.499 is 49") << 0.499 << 49;
        QTest::newRow("0.99") << 0.99 << 99;
        QTest::newRow("1") << 1.0 << 100;
        QTest::newRow("out of range") << 1.5 << 100;
    }
    void percentIsFlooredAfterASmallNudge()
    {
        QFETCH(double, progress);
        // QTEST compares with the "percent" column of the current row.
        QTEST(uploadPercent(progress), "percent");
    }

    // 50 videos in pages of 20, in the server's order, each card keyed by its
    // vid; scrolled to the end the pages go in below and the loader goes away.
    void pagesInServerOrderUpToTheLast()
    {
        // The title counts all 50 videos while only 20 are loaded, so the total comes from the
        // server and not from the number of cards.
        open();
        QCOMPARE(page()->title()->text(), QStringLiteral("视频管理 (共50条)"));
        QCOMPARE(body("AdminVideoList"), QStringLiteral(R"({"page":1,"pageSize":20})"));
        QCOMPARE(shownVids(), storedVids(20));
        QCOMPARE(page()->card(0)->objectName(), QStringLiteral("video_%1").arg(page()->card(0)->vid()));
        QVERIFY(page()->loader()->isVisible());
        const DevVideos::Video &first = program().server->videos().videos().first();
        QCOMPARE(page()->card(0)->detailLabel()->text(),
                 QStringLiteral("观看: %1  |  ID: %2  |  %3").arg(first.playCount).arg(*first.videoId, first.riqi));
        // A cover on the image host loads from it; a row without one shows the video box.
        QVERIFY(page()->card(0)->cover());
        QVERIFY(!page()->card(2)->cover());
        // Covers load after the cards appear, so the state is waited for and not read at once.
        QVERIFY(waitUntil([&] { return page()->card(0)->cover()->state() == RemoteImage::State::shown; }));
        // Every cover on screen settled (shown or broken) before the picture.
        QVERIFY(waitUntil([&] {
            for (AdminVideoCard *card : page()->cards())
                if (card->cover() && card->cover()->isVisible()
                    && (card->cover()->state() == RemoteImage::State::loading || card->cover()->state() == RemoteImage::State::empty))
                    return false;
            return true;
        }));
        QVERIFY(!saveScreenshot(program().window->grab().toImage(), QStringLiteral("admin_videos")).isEmpty());

        QScrollBar *bar = page()->scrollArea()->verticalScrollBar();
        // The card count after the second page and after the third: 20 + 20 = 40, then the last 10
        // make 50.
        for (const int rows : {40, 50}) {
            QVERIFY(waitUntil([&] { return bar->maximum() > 0; }));
            // The bar's range follows the new cards a little later. Scrolled
            // again once this page is in, the list would rightly ask for the next.
            QVERIFY(waitUntil([&] {
                // Runs again at each poll, since a scroll to the end may come before the bar's
                // range has grown. It scrolls only while rows are missing and no request is under
                // way, so it does not set off the next page itself once the count is reached.
                if (page()->cards().size() < rows && !page()->list()->loading())
                    bar->setValue(bar->maximum());
                return page()->cards().size() == rows && !page()->list()->loading();
            }));
        }
        // Page 3 is the last request although 50 rows are shown: the list knew from the total that
        // there was no page 4 to ask for.
        QCOMPARE(body("AdminVideoList"), QStringLiteral(R"({"page":3,"pageSize":20})"));
        QVERIFY(!page()->loader()->isVisible());
        QCOMPARE(shownVids(), storedVids(50));
    }

    // Spaces send no "title"; a filter goes with the first page and stays with
    // the pages that extend it, whatever the field holds meanwhile.
    void titleFilterGoesWithItsPages()
    {
        open();
        // Spaces alone count as no filter, so the body is the same as for the first load.
        search(QStringLiteral("   "));
        QCOMPARE(body("AdminVideoList"), QStringLiteral(R"({"page":1,"pageSize":20})"));
        // The spaces around the text are trimmed before it is sent, while the character inside
        // stays.
        search(QStringLiteral(" 课 "));
        QCOMPARE(body("AdminVideoList"), QStringLiteral(R"({"page":1,"pageSize":20,"title":"课"})"));
        QCOMPARE(page()->cards().size(), 20);
        // Set without Return, so the field now differs from the filter in use. Page 2 must still
        // ask for the submitted one, or rows of two different searches would end up in one list.
        page()->searchField()->setText(QStringLiteral("第3"));
        QScrollBar *bar = page()->scrollArea()->verticalScrollBar();
        bar->setValue(bar->maximum());
        QVERIFY(waitUntil([&] { return page()->cards().size() == 40 && !page()->list()->loading(); }));
        QCOMPARE(body("AdminVideoList"), QStringLiteral(R"({"page":2,"pageSize":20,"title":"课"})"));
        search(QStringLiteral("第23课"));
        QCOMPARE(page()->cards().size(), 1);
        QCOMPARE(page()->title()->text(), QStringLiteral("视频管理 (共1条)"));
        search(QStringLiteral("没有这个标题"));
        // An empty result leaves no cards to wait for, so the state of the view is checked.
        QVERIFY(waitUntil([&] { return page()->body()->state() == AdminStateView::State::empty; }));
    }

    // A search the server refuses leaves the rows of the one before, and a
    // drag among them keeps their filter for the pages that extend them.
    void aDragAfterARefusedSearchKeepsTheShownFilter()
    {
        open();
        search(QStringLiteral("课"));
        QCOMPARE(page()->cards().size(), 20);
        // Hits the next list request only, which is the search that follows; the page asked for
        // after the drag gets a normal answer.
        program().server->faults().inject(QStringLiteral("AdminVideoList"), DevFaults::Reply::refused);
        search(QStringLiteral("第3"));
        QCOMPARE(page()->cards().size(), 20);
        // Read from the screen and not from storedVids(), because the shown rows are a filtered
        // part of the server's list.
        QList<qint64> order = shownVids();
        drag(2, gapPoint(0));
        order.move(2, 0);
        QCOMPARE(shownVids(), order);
        QVERIFY(waitUntil([&] { return requests("AdminReorderVideo") == 1; }));

        // Taken as a base because the refused search was counted as a request too.
        const int asked = requests("AdminVideoList");
        QScrollBar *bar = page()->scrollArea()->verticalScrollBar();
        bar->setValue(bar->maximum());
        QVERIFY(waitUntil([&] { return requests("AdminVideoList") == asked + 1 && !page()->list()->loading(); }));
        // The field still holds the refused text, so this shows that the filter of the rows on
        // screen was used.
        QCOMPARE(body("AdminVideoList"), QStringLiteral(R"({"page":2,"pageSize":20,"title":"课"})"));
        QCOMPARE(page()->cards().size(), 40);
        QCOMPARE(shownVids().mid(0, 20), order);
    }

    // The list's scroll bar looks as the back office's other lists' do: as
    // wide, its handle in the same colour.
    void theListsScrollBarHasTheBackOfficesLook()
    {
        open();
        const auto look = [](QScrollBar *bar) {
            // With the value at 0 the handle begins at the top, so the pixel at half the width and
            // 12 down falls on the handle and not on the groove.
            bar->setValue(0); // the handle at the top
            const QImage drawn = bar->grab().toImage();
            return std::pair(bar->width(), drawn.pixelColor(bar->width() / 2, 12));
        };
        QScrollBar *bar = page()->scrollArea()->verticalScrollBar();
        QVERIFY(waitUntil([&] { return bar->isVisible() && bar->maximum() > 0; }));
        // Width and colour are kept as plain values, since choosing another module below replaces
        // the page and its scroll bar.
        const auto videos = look(bar);

        auto *shell = program().page<AdminHomeScreen>();
        // The module is found by its id because its index depends on which modules are shown.
        const QList<AdminModule> modules = shell->shownModules();
        for (int i = 0; i < modules.size(); ++i)
            if (modules[i].id == QLatin1String("1"))
                shell->selectModule(i);
        auto *broadcasts = qobject_cast<BroadcastAdminPage *>(shell->modulePage());
        QVERIFY(broadcasts);
        QScrollBar *other = broadcasts->scrollArea()->verticalScrollBar();
        QVERIFY(waitUntil([&] { return other->isVisible() && other->maximum() > 0; }));
        QCOMPARE(videos, look(other));
    }

    // "flag" 1 and absent are reviewed (no review button), anything else waits.
    void reviewBadgesFollowTheFlag()
    {
        open();
        bool sawAbsent = false, sawWaiting = false;
        for (AdminVideoCard *card : page()->cards()) {
            const QJsonValue flag = card->row().value(QLatin1String("flag"));
            // A missing flag is not a number and so counts as reviewed, just as 1 does; a number
            // such as 0 is waiting.
            const bool waiting = flag.isDouble() && flag.toInteger() != 1;
            sawAbsent |= flag.isUndefined();
            sawWaiting |= waiting;
            QCOMPARE(card->badge()->text(), waiting ? QStringLiteral("待审核") : QStringLiteral("已审核"));
            QCOMPARE(card->button(QStringLiteral("审核")) != nullptr, waiting);
            QCOMPARE(card->button(QStringLiteral("已审核")) != nullptr, !waiting);
        }
        // Without both kinds among the loaded rows the loop would pass while testing only one
        // side.
        QVERIFY(sawAbsent && sawWaiting);
    }

    void aPressOnACardPlaysIt()
    {
        open();
        // The press lands on a label inside the card, so it also shows that the card's children
        // let the click through to it.
        QTest::mouseClick(page()->card(0)->detailLabel(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return program().page<VideoPlayerScreen>() != nullptr; }));
        QCOMPARE(program().page<VideoPlayerScreen>()->url(), program().server->videos().clipUrl());
        QVERIFY(waitUntil([&] { return m_playerCalls.contains("create " + program().server->videos().clipUrl()); }));
        // The address is asked for by the row's video id when the card is pressed, and the player
        // gets the one the server returned.
        QCOMPARE(requestBody(program(), QStringLiteral("UserGetVideoUrl")),
                 QStringLiteral(R"({"videoId":"%1"})").arg(*program().server->videos().videos().first().videoId));
    }

    // Dragged by the handle: each move saves the whole loaded order, which the server keeps.
    void dragReordersAndSavesEachMove()
    {
        open();
        QList<qint64> order = storedVids(20);
        // Gap 0 is above the first card, so row 2 becomes row 0 and the former rows 0 and 1 move
        // down by one.
        drag(2, gapPoint(0));
        order.move(2, 0);
        QCOMPARE(shownVids(), order);
        // The screen changes on release, before the server has answered, so the new order is
        // compared first and the request waited for after.
        QVERIFY(waitUntil([&] { return requests("AdminReorderVideo") == 1; }));
        QJsonArray sent = bodyObject("AdminReorderVideo").value(QLatin1String("orderedVids")).toArray();
        QCOMPARE(sent.size(), 20);
        QCOMPARE(sent.first().toInteger(), order.first());
        QVERIFY(waitUntil([&] { return storedVids(20) == order; }));

        // One place down: dropped below the next card.
        drag(0, gapPoint(2));
        // Gaps are counted with the dragged row still in place. Taking row 0 out shifts the rest
        // up, so gap 2 becomes index 1.
        order.move(0, 1);
        QCOMPARE(shownVids(), order);
        QVERIFY(waitUntil([&] { return storedVids(20) == order; }));
        QCOMPARE(requests("AdminReorderVideo"), 2);

        // Dropped where it was: nothing moved, nothing sent.
        drag(3, gapPoint(3));
        // Gives a wrongly sent request time to show up; there is no event to wait for when nothing
        // should happen.
        QTest::qWait(30);
        QCOMPARE(shownVids(), order);
        QCOMPARE(requests("AdminReorderVideo"), 2);

        // Loads the rows from the server again, so the order shown now is the saved one and not
        // just what the page remembered.
        QTest::mouseClick(page()->refreshButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return requests("AdminVideoList") == 2 && !page()->list()->loading(); }));
        QCOMPARE(shownVids(), order);
    }

    // With the next page on its way, a drop past the loader lands last.
    void aDropPastTheLoaderLandsLast()
    {
        // The normal handler is kept in a copy before it is replaced, so that page 1 can still be
        // passed on to it.
        DevServer::Handler list = program().server->handler(QStringLiteral("AdminVideoList"));
        program().server->setHandler(QStringLiteral("AdminVideoList"), [list](DevConnection &c, const NetSocketMessage &m) {
            if (decodeBody(m.Body.value_or(QJsonValue())).toObject().value(QLatin1String("page")).toInteger() != 1)
                return; // the next pages never come
            list(c, m);
        });
        open();
        QScrollBar *bar = page()->scrollArea()->verticalScrollBar();
        bar->setValue(bar->maximum());
        // The unanswered request keeps the list loading, and with it the loader in place below the
        // cards.
        QVERIFY(waitUntil([&] { return page()->list()->loading(); }));
        QVERIFY(page()->loader()->isVisible());
        QList<qint64> order = shownVids();
        // Near the loader's bottom edge and so below the last card, a place that belongs to no gap
        // between cards.
        const QPoint pastLoader = page()->loader()->geometry().bottomLeft() + QPoint(40, -2);
        drag(17, pastLoader);
        // With 20 rows loaded the last index is 19, and row 17 goes there while the former 18 and
        // 19 move up.
        order.move(17, 19);
        QCOMPARE(shownVids(), order);
        QVERIFY(waitUntil([&] { return requests("AdminReorderVideo") == 1; }));
        QCOMPARE(bodyObject("AdminReorderVideo").value(QLatin1String("orderedVids")).toArray().last().toInteger(), order.last());
    }

    void aRefusedSaveKeepsTheOrderOnScreen()
    {
        program().server->setHandler(QStringLiteral("AdminReorderVideo"), [](DevConnection &c, const NetSocketMessage &m) {
            c.reply(m, false, QJsonValue(QStringLiteral("排序功能维护中")));
        });
        open();
        QList<qint64> order = shownVids();
        const QList<qint64> stored = storedVids(50);
        // Calls the move directly without the mouse. The second argument is a gap as in drag(), so
        // moving row 0 to gap 3 puts it at index 2.
        page()->moveRow(0, 3);
        order.move(0, 2);
        QVERIFY(program().toastShows(QStringLiteral("排序保存失败")));
        QCOMPARE(shownVids(), order);
        // The replaced handler refuses without touching the list, so the screen and the server now
        // differ on purpose.
        QCOMPARE(storedVids(50), stored);
        QCOMPARE(requests("AdminVideoList"), 1); // nothing reloaded
    }

    // Without a video id nothing is asked; a video still transcoding waits; a
    // processed one is saved reviewed with its relative cover.
    void reviewChecksTheMediaFirst()
    {
        open();
        search(QStringLiteral("第23课"));
        QVERIFY(page()->card(0)->row().value(QLatin1String("videoId")).isUndefined());
        QTest::mouseClick(page()->card(0)->button(QStringLiteral("审核")), Qt::LeftButton);
        QVERIFY(program().toastShows(QStringLiteral("该视频没有VideoId，无法审核")));
        QCOMPARE(requests("AdminGetUploadDetails"), 0);

        // An uploaded video: its media transcode for a while after the upload.
        const QString path = writeFile(QStringLiteral("lesson.mp4"), 3000);
        LogCapture quiet;
        // Uploads through the same function the dialog uses and waits for its result, which gives
        // a video id the server knows and is still transcoding.
        const Outcome<QString> id = outcomeOf(uploadVideo(program().socket(), path, [](double) {}, [](const QString &) {},
                                                          QStringLiteral("新课")));
        QVERIFY(id.ok());
        // A reference into the server's own list: the id and cover set below are what the next
        // search returns. The row is chosen for its flag 0, since only a waiting row has the
        // review button.
        DevVideos::Video &waiting = program().server->videos().videos()[7];
        QCOMPARE(waiting.flag, std::optional<qint64>(0));
        waiting.videoId = *id.value;
        waiting.cover = program().server->storage().url() + QStringLiteral("/seed/cover-1.png");
        // Searching by the title brings the changed row to card 0 and fetches it again, as the
        // card loaded by the earlier search knows nothing of the change.
        search(QStringLiteral("第%1课").arg(waiting.vid));
        QTest::mouseClick(page()->card(0)->button(QStringLiteral("审核")), Qt::LeftButton);
        QVERIFY(program().toastShows(QStringLiteral("视频正在服务器上处理 (状态: Transcoding)，请等待几分钟再审核")));
        QCOMPARE(requests("AdminAddVideo"), 0);

        // Also applies to the video uploaded above, so pressing the same button again now finds it
        // processed.
        program().server->uploads().setTranscodeTime(0ms);
        QTest::mouseClick(page()->card(0)->button(QStringLiteral("审核")), Qt::LeftButton);
        QVERIFY(program().toastShows(QStringLiteral("审核成功")));
        // The cover was stored with the storage's full address and goes back without it, as
        // "/seed/cover-1.png".
        QCOMPARE(body("AdminAddVideo"),
                 QStringLiteral(R"({"vid":%1,"title":"%2","videoId":"%3","info":"%4","img":"/seed/cover-1.png","flag":1})")
                     .arg(waiting.vid)
                     .arg(waiting.title, *id.value, waiting.info));
        // The cards are rebuilt when the list reloads after the save, so card 0 may be absent for
        // a moment and is checked first.
        QVERIFY(waitUntil([&] { return page()->card(0) && page()->card(0)->reviewed(); }));
        QCOMPARE(page()->card(0)->badge()->text(), QStringLiteral("已审核"));
    }

    // A blank title sends nothing; a new cover shows its preview; the cross clears it and "img" goes empty.
    void editDialogSavesTheWholeEntry()
    {
        open();
        // A copy and not a reference, because the save changes the server's row while its former
        // values are still needed for comparison.
        const DevVideos::Video first = program().server->videos().videos().first();
        QTest::mouseClick(page()->card(0)->button(QStringLiteral("编辑")), Qt::LeftButton);
        // A QPointer because the dialog may be deleted once the save succeeds; the check after the
        // save accepts either a null or a closed dialog.
        QPointer<VideoEditDialog> dialog = openDialog<VideoEditDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->titleField()->text(), first.title);
        // The full address on the image host is shown and kept as its relative path.
        QCOMPARE(dialog->coverPicker()->cover(), QStringLiteral("/seed/cover-%1.png").arg(first.vid % 6));
        QVERIFY(dialog->coverPicker()->preview()->isVisible());

        dialog->titleField()->setText(QStringLiteral("   "));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QVERIFY(program().toastShows(QStringLiteral("标题不能为空")));
        QCOMPARE(requests("AdminAddVideo"), 0);
        // A failed check must leave the dialog open with what was typed.
        QVERIFY(!dialog->isClosed());

        LogCapture log;
        m_picks.insert(QStringLiteral("image"), writeFile(QStringLiteral("cover.png"), 1200));
        QTest::mouseClick(dialog->coverPicker()->pickButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return dialog->coverPicker()->cover().startsWith(QStringLiteral("/upload/")); }));
        // The picked file holds no real picture, so the preview may end as broken; it is enough
        // that it stops loading.
        QVERIFY(waitUntil([&] { return dialog->coverPicker()->preview()->state() != RemoteImage::State::loading; }));
        QCOMPARE(log.count(QStringLiteral("[admin_video] cover pickImages started (edit)")), 1);
        QCOMPARE(log.count(QStringLiteral("[admin_video] cover pickImages returned 1 image(s)")), 1);
        QCOMPARE(log.count(QStringLiteral("[admin_video] cover uploading: cover.png, 1200 bytes")), 1);
        QCOMPARE(log.count(QStringLiteral("[admin_video] cover upload result: /upload/")), 1);
        // The picker holds only the relative path, and the preview puts the image host in front of
        // it to load the picture.
        QCOMPARE(dialog->coverPicker()->preview()->address(),
                 program().server->storage().url() + dialog->coverPicker()->cover());
        QVERIFY(dialog->coverPicker()->pickButton()->isEnabled());
        dialog->titleField()->setText(QStringLiteral(" 新的标题 "));
        dialog->infoField()->setPlainText(QStringLiteral("新的简介\n第二行"));
        QVERIFY(!saveScreenshot(program().window->grab().toImage(), QStringLiteral("admin_video_edit")).isEmpty());

        QTest::mouseClick(dialog->coverPicker()->clearButton(), Qt::LeftButton);
        QVERIFY(!dialog->coverPicker()->preview()->isVisible());
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        // One request from open() and one reload after the save.
        QVERIFY(waitUntil([&] { return requests("AdminVideoList") == 2 && !page()->list()->loading(); }));
        // The title is trimmed but the line break in the description stays. In this raw string the
        // \n is a backslash and a letter, which is how JSON writes the real line break entered
        // above.
        QCOMPARE(body("AdminAddVideo"),
                 QStringLiteral(R"({"vid":%1,"title":"新的标题","videoId":"%2","info":"新的简介\n第二行","img":"","flag":1})")
                     .arg(first.vid)
                     .arg(*first.videoId));
        QVERIFY(dialog.isNull() || dialog->isClosed());
        QTest::qWait(10);
        QCOMPARE(page()->card(0)->row().value(QLatin1String("title")).toString(), QStringLiteral("新的标题"));
        // An empty "img" comes back as a row without a cover, so the card shows no image at all.
        QVERIFY(!page()->card(0)->cover());
    }

    void deleteAsksAndReportsARefusal()
    {
        open();
        // Noted before the delete, since card 1 belongs to another video after the reload.
        const qint64 vid = page()->card(1)->vid();
        QTest::mouseClick(page()->card(1)->button(QStringLiteral("删除")), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return program().dialogs(QStringLiteral("确认删除")).size() == 1; }));
        OverlayDialog *ask = program().dialogs(QStringLiteral("确认删除")).first();
        QCOMPARE(ask->text(), QStringLiteral("确定删除这个视频吗？"));
        QTest::mouseClick(AdminProgram::button(ask, QStringLiteral("取消")), Qt::LeftButton);
        // Time for a request that should not come after cancelling.
        QTest::qWait(30);
        QCOMPARE(requests("AdminRemoveVideo"), 0);

        QTest::mouseClick(page()->card(1)->button(QStringLiteral("删除")), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return program().dialogs(QStringLiteral("确认删除")).size() == 1; }));
        QTest::mouseClick(AdminProgram::button(program().dialogs(QStringLiteral("确认删除")).first(), QStringLiteral("删除")),
                          Qt::LeftButton);
        QVERIFY(waitUntil([&] { return requests("AdminVideoList") == 2 && !page()->list()->loading(); }));
        QCOMPARE(body("AdminRemoveVideo"), QStringLiteral(R"({"vid":%1})").arg(vid));
        QVERIFY(!program().server->videos().find(vid));
        QCOMPARE(page()->title()->text(), QStringLiteral("视频管理 (共49条)"));

        // A refusal with no text still says what failed.
        program().server->setHandler(QStringLiteral("AdminRemoveVideo"), [](DevConnection &c, const NetSocketMessage &m) {
            c.reply(m, false);
        });
        QTest::mouseClick(page()->card(0)->button(QStringLiteral("删除")), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return program().dialogs(QStringLiteral("确认删除")).size() == 1; }));
        QTest::mouseClick(AdminProgram::button(program().dialogs(QStringLiteral("确认删除")).first(), QStringLiteral("删除")),
                          Qt::LeftButton);
        QVERIFY(program().toastShows(QStringLiteral("删除失败")));
        // Still the count from the successful delete: a refused one does not reload the list.
        QCOMPARE(requests("AdminVideoList"), 2);
    }

    // A blank title opens no picker. A 4 MiB file goes up in four parts with
    // the label of each part as the stand-in receives it; meanwhile the
    // dialog holds; the save makes a row waiting for review.
    // Picked files keep their names in the log, "%" and digits included.
    void pickedNamesStayNamesInTheLog()
    {
        open();
        QTest::mouseClick(page()->uploadButton(), Qt::LeftButton);
        VideoUploadDialog *dialog = openDialog<VideoUploadDialog>();
        QVERIFY(dialog);
        LogCapture log;
        // The name holds a place marker as QString::arg() uses it. Put into a message by one arg()
        // call and followed by another, its %2 could be filled with the size, giving IMG1200.png
        // in place of the name.
        m_picks.insert(QStringLiteral("image"), writeFile(QStringLiteral("IMG%2.png"), 1200));
        QTest::mouseClick(dialog->coverPicker()->pickButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return dialog->coverPicker()->cover().startsWith(QStringLiteral("/upload/")); }));
        QCOMPARE(log.count(QStringLiteral("[admin_video] cover uploading: IMG%2.png, 1200 bytes")), 1);

        dialog->titleField()->setText(QStringLiteral("新课程"));
        m_picks.insert(QStringLiteral("video"), writeFile(QStringLiteral("IMG%1.mp4"), 3000));
        QTest::mouseClick(dialog->uploadButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return dialog->videoId().has_value(); }, 15000));
        // The size is cut to whole kilobytes: 3000 / 1024 is 2.93, logged as 2KB.
        QCOMPARE(log.count(QStringLiteral("[VODUpload] 文件: IMG%1.mp4, 大小: 2KB")), 1);
    }

    void uploadShowsEachPartThenSavesAWaitingRow()
    {
        open();
        QTest::mouseClick(page()->uploadButton(), Qt::LeftButton);
        VideoUploadDialog *dialog = openDialog<VideoUploadDialog>();
        QVERIFY(dialog);
        // Saving needs a video id, which exists only after an upload has finished.
        QVERIFY(!dialog->saveButton()->isEnabled());
        QTest::keyClicks(dialog->titleField(), QStringLiteral("  "));
        QTest::mouseClick(dialog->uploadButton(), Qt::LeftButton);
        QVERIFY(program().toastShows(QStringLiteral("请先输入视频标题")));
        QCOMPARE(m_pickerCalls, 0);

        dialog->titleField()->setText(QStringLiteral("新课程"));
        dialog->infoField()->setPlainText(QStringLiteral("简介"));
        // 4 MiB, which goes up in four parts of 1 MiB.
        m_picks.insert(QStringLiteral("video"), writeFile(QStringLiteral("lesson.mp4"), qint64(4) << 20));
        QStringList labels;
        bool heldWhileUploading = true;
        // Runs when the storage receives a request, so the label and the controls are read in the
        // middle of the upload and not after it. With the dialog as context the connection ends
        // when the dialog does.
        connect(&program().server->storage(), &DevObjectStorage::requestStarted, dialog, [&](const QString &request) {
            // Only the parts are sent with PUT; the other requests of the upload would add labels
            // of their own.
            if (!request.startsWith(QLatin1String("PUT ")))
                return;
            labels.append(dialog->statusLabel()->text());
            // Held, and looking so: disabled by their palettes, whatever the theme colours them with.
            for (QWidget *control : std::initializer_list<QWidget *>{
                     dialog->titleField(), dialog->infoField(), dialog->uploadButton(), dialog->cancelButton(),
                     dialog->saveButton(), dialog->coverPicker()->pickButton()})
                heldWhileUploading &= looksDisabled(control);
            heldWhileUploading &= dialog->progressBar()->isVisible();
            // Done once, at the second part, when a part is already through and two are still to
            // come.
            if (labels.size() == 2) {
                QVERIFY(!saveScreenshot(program().window->grab().toImage(), QStringLiteral("admin_video_upload")).isEmpty());
                // Escape and a press outside the card change nothing.
                QTest::keyClick(dialog, Qt::Key_Escape);
                QTest::mouseClick(program().window.get(), Qt::LeftButton, {}, QPoint(5, 5));
            }
        });
        QTest::mouseClick(dialog->uploadButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return dialog->videoId().has_value(); }, 15000));
        // The part being sent is counted in the percentage: 1/4 gives 25, 2/4 gives 50, 3/4 gives
        // 75. The last would be 100 but is held at 99, as the upload isn't complete before the
        // storage has confirmed it.
        QCOMPARE(labels, QStringList({QStringLiteral("25% - 上传中: 第1/4片"), QStringLiteral("50% - 上传中: 第2/4片"),
                                      QStringLiteral("75% - 上传中: 第3/4片"), QStringLiteral("99% - 上传中: 第4/4片")}));
        QVERIFY(heldWhileUploading);
        QVERIFY(!dialog->isClosed());
        QVERIFY(dialog->doneBox()->isVisible());
        QVERIFY(dialog->titleField()->isEnabled() && dialog->cancelButton()->isEnabled() && dialog->saveButton()->isEnabled());
        // One picker call for the whole test: the attempt with the blank title had not opened it.
        QCOMPARE(m_pickerCalls, 1);

        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton); // a second press while it saves
        QVERIFY(program().toastShows(QStringLiteral("添加成功，等待审核")));
        // Two presses but one request; otherwise the video would be added twice.
        QCOMPARE(requests("AdminAddVideo"), 1);
        // A new entry carries no "vid", unlike an edited one, and flag 0 puts it among those
        // waiting for review.
        QCOMPARE(body("AdminAddVideo"), QStringLiteral(R"({"title":"新课程","videoId":"%1","info":"简介","img":"","flag":0})")
                                            .arg(program().server->uploads().videos().last().videoId));
        QVERIFY(waitUntil([&] { return requests("AdminVideoList") == 2 && !page()->list()->loading(); }));
        QTest::qWait(10);
        QCOMPARE(page()->title()->text(), QStringLiteral("视频管理 (共51条)"));
        QCOMPARE(page()->card(0)->badge()->text(), QStringLiteral("待审核"));
        QVERIFY(page()->card(0)->button(QStringLiteral("审核")));
    }

    // A refused part shows the storage's code and message only (its body
    // echoes the token), and the upload can be started again.
    void aRefusedPartFailsAndCanBeRetried()
    {
        open();
        QTest::mouseClick(page()->floatingUploadButton(), Qt::LeftButton);
        VideoUploadDialog *dialog = openDialog<VideoUploadDialog>();
        QVERIFY(dialog);
        dialog->titleField()->setText(QStringLiteral("重试"));
        // 3 MiB makes three parts, so the refused second one has a part before it and one after.
        m_picks.insert(QStringLiteral("video"), writeFile(QStringLiteral("lesson.mp4"), qint64(3) << 20));
        // Refused a single time, which lets the retry below send the same part successfully.
        program().server->storage().refusePartOnce(2);
        QTest::mouseClick(dialog->uploadButton(), Qt::LeftButton);
        QVERIFY(program().toastShows(QStringLiteral("视频上传失败")));
        const QString failure = dialog->statusLabel()->text();
        QCOMPARE(failure, QStringLiteral("上传失败: UploadPart 2 失败 (403): AccessDenied: The bucket you access does not "
                                         "belong to you."));
        // The failed attempt leaves no video id, so the save button stays disabled while the other
        // controls are given back.
        QVERIFY(!dialog->videoId());
        QVERIFY(dialog->uploadButton()->isEnabled() && dialog->cancelButton()->isEnabled());
        QVERIFY(!dialog->saveButton()->isEnabled());

        QTest::mouseClick(dialog->uploadButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return dialog->videoId().has_value(); }, 15000));
        // isVisibleTo() tells whether the label itself was hidden, apart from whether the dialog
        // around it is on screen.
        QCOMPARE(dialog->statusLabel()->isVisibleTo(dialog), false); // the success box takes its place
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return !program().window->findChild<VideoUploadDialog *>(); }));
        // The video is on the server by now, but cancelling the dialog adds no row for it.
        QCOMPARE(requests("AdminAddVideo"), 0);
    }

    // The window goes away while a part is on its way.
    void closingTheWindowMidUploadIsClean()
    {
        open();
        QTest::mouseClick(page()->uploadButton(), Qt::LeftButton);
        VideoUploadDialog *dialog = openDialog<VideoUploadDialog>();
        QVERIFY(dialog);
        dialog->titleField()->setText(QStringLiteral("关窗"));
        m_picks.insert(QStringLiteral("video"), writeFile(QStringLiteral("lesson.mp4"), qint64(3) << 20));
        bool closed = false;
        connect(&program().server->storage(), &DevObjectStorage::requestStarted, this, [&](const QString &request) {
            // Acts on the second part, when the upload is well under way, and the flag keeps the
            // window from being closed a second time.
            if (request.contains(QLatin1String("partNumber=2")) && !closed) {
                closed = true;
                // Put off to the event loop, so the window isn't destroyed from within the
                // storage's signal. Only the window goes; the server stays up to answer what is
                // still on its way.
                QTimer::singleShot(0, this, [this] { program().window.reset(); });
            }
        });
        QTest::mouseClick(dialog->uploadButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return closed && !program().window; }, 15000));
        QTest::qWait(200); // the parts after the close run to their end with nothing to show them on
    }
};

// Supplies main() with the application object widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestVideoManagementPage)
#include "test_video_management_page.moc"
