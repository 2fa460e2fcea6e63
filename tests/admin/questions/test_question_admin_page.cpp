/*
 * Drives the question cards with simulated input: paging and searching, opening and closing cards,
 * replying with pictures, copying, looking up the asker, deleting, and the empty and error states.
 * Tests that need the page call open, which starts the program, signs in and waits for the first
 * cards; server data and timings can be changed before that call. Most checks compare the number
 * and body of requests the server received with what the cards show. A card's index is just its
 * place in the current list, so after a reload cards are found again by question id. Timings,
 * Settings and the clipboard are shared by the whole process.
 */
#include "admin/common/AdminPagedList.h"
#include "admin/common/AdminPictureDialog.h"
#include "admin/common/AdminStateView.h"
#include "admin/common/AdminThumbnailRow.h"
#include "admin/questions/QuestionAdminPage.h"
#include "admin/questions/QuestionBubble.h"
#include "admin/questions/QuestionCard.h"
#include "admin/questions/QuestionReplyDialog.h"
#include "admin/users/UserEditor.h"
#include "core/base/Log.h"
#include "core/images/RemoteImage.h"
#include "core/images/ZoomImageView.h"
#include "core/ui/LineLimitedLabel.h"
#include "core/ui/TintedBadge.h"
#include "tests/admin/BackOfficePages.h"
#include "tests/devserver/RawChannelClient.h"
#include "tests/support/PicturePickerStub.h"
#include "tests/support/Screenshots.h"

#include <QClipboard>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleHints>
#include <QToolButton>

// The question cards as an operator uses them, against the devserver.
class TestQuestionAdminPage : public QObject {
    Q_OBJECT

    std::unique_ptr<AdminProgram> m_program;
    AdminProgram &program() { return *m_program; }
    // Turns null when the page is destroyed; one test waits for exactly that after leaving the
    // module.
    QPointer<QuestionAdminPage> m_page;
    QuestionAdminPage *page() { return m_page; }
    // Stands in for the file picker; each press of the picture button yields picksPerClick
    // pictures.
    std::unique_ptr<PicturePickerStub> m_picker;

    // Starting happens here and not in init, so that a test can change the server's data first or
    // choose a window size. The tests that need no page skip it.
    void open(QSize window = {1000, 760})
    {
        QVERIFY(program().start(window));
        m_page = openModulePage<QuestionAdminPage>(program(), QStringLiteral("admin"), QStringLiteral("admin123"),
                                                   QStringLiteral("3"));
        QVERIFY(m_page);
        // Both conditions matter: before the first request the list may not be loading yet and
        // still have no cards.
        QVERIFY(waitUntil([&] { return !page()->list()->loading() && !page()->cards().isEmpty(); }));
    }

    // Counts from the start of the program, so a test that wants the effect of one step takes the
    // number before it and compares.
    int requests(const char *action) { return program().requests(QString::fromLatin1(action)); }
    // The body of the latest request of that action; after page 2 has loaded it is the one for
    // page 2.
    QString lastBody(const char *action) { return requestBody(program(), QString::fromLatin1(action)); }
    // True also before a request has started, so waits combine it with a sign that the new request
    // was made.
    bool settled() { return !page()->list()->loading(); }

    void reload()
    {
        const int before = requests("AdminQuestionsList");
        QTest::mouseClick(page()->refreshButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return requests("AdminQuestionsList") > before && settled(); }));
    }

    // The shown card of the question; -1 when none.
    int cardOf(qint64 questionId)
    {
        for (int i = 0; i < page()->cards().size(); ++i)
            if (page()->cards()[i]->entry().questionsId == questionId)
                return i;
        // The index found is good until the next reload, which may move or replace the cards.
        return -1;
    }
    // The first shown card that passes the test.
    int cardWhere(const std::function<bool(const QuestionEntry &)> &test)
    {
        for (int i = 0; i < page()->cards().size(); ++i)
            if (test(page()->cards()[i]->entry()))
                return i;
        return -1;
    }
    // value() gives a null pointer for an index out of range, such as the -1 of a failed search,
    // where operator[] would be undefined.
    QuestionCard *card(int i) { return page()->cards().value(i); }
    // Through the window system, as a mouse does it: press, release, press, release.
    void doubleClickOnScreen(QWidget *target)
    {
        QWidget *window = program().window.get();
        QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, target->mapTo(window, target->rect().center()));
    }
    void clickHeader(int i)
    {
        QWidget *header = card(i)->header();
        // Aims 60 pixels from the right end of the header. A click on the account or phone label
        // copies its text and would not toggle the card.
        QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(header->width() - 60, header->height() / 2));
    }
    void scrollToEnd()
    {
        QScrollBar *bar = page()->scrollArea()->verticalScrollBar();
        // The range is 0 until the cards are laid out, and a value set then would be clamped to 0,
        // so no further page would be asked for.
        QVERIFY(waitUntil([&] { return bar->maximum() > 0; }));
        bar->setValue(bar->maximum());
    }
    // Empty both when no toast has been made yet and when none is showing, so tests can wait for
    // silence with it.
    QString toastText()
    {
        auto *overlay = program().window->findChild<ToastOverlay *>();
        return overlay ? overlay->currentText() : QString();
    }
    // Finds the account with the latest creation time; on a tie the earlier one in the list stays.
    // The result is null when there are no accounts.
    const DevAccount *userOnFirstPage()
    {
        // The unfiltered list shows the newest accounts first.
        const QList<DevAccount> &all = program().server->sessions().accounts().all();
        const DevAccount *newest = nullptr;
        for (const DevAccount &a : all)
            if (!newest || a.createTime > newest->createTime)
                newest = &a;
        return newest;
    }

private slots:
    void init()
    {
        m_program = std::make_unique<AdminProgram>();
        Timings::current().toastLong = 300ms;
        // Picture addresses are joined to this prefix, so seeded paths such as
        // "/seed/question-1.png" are fetched from the devserver's storage. The server already
        // exists here, before the program has been started.
        Settings::current().imageHostPrefix = program().server->storage().url();
        // Two pictures per press unless a test changes picksPerClick.
        m_picker = std::make_unique<PicturePickerStub>(QStringLiteral("pick"), 2);
    }
    void cleanup()
    {
        // The program goes first, so nothing in it can still call the picker stub when that is
        // destroyed.
        m_program.reset();
        m_picker.reset();
        // Settings outlive the program, so the defaults are put back; otherwise the next test
        // would begin with this server's image prefix.
        Settings::current() = Settings();
    }

    // Qt Test runs badgeRule once for each row added here.
    void badgeRule_data()
    {
        QTest::addColumn<qint64>("sfdf");
        QTest::addColumn<qint64>("newCount1");
        QTest::addColumn<QString>("text"); // empty: no badge
        QTest::addColumn<bool>("red");
        QTest::newRow("unanswered with new messages") << 0ll << 3ll << "未回(3)" << true;
        QTest::newRow("unanswered") << 0ll << 0ll << "未回" << true;
        QTest::newRow("answered, new messages") << 1ll << 2ll << "2条新消息" << false;
        QTest::newRow("answered") << 1ll << 0ll << "" << false;
        // Only the states 0 and 1 can give a badge; in state 2 even 5 new messages show none.
        QTest::newRow("other state") << 2ll << 5ll << "" << false;
    }
    void badgeRule()
    {
        QFETCH(qint64, sfdf);
        QFETCH(qint64, newCount1);
        QFETCH(QString, text);
        QFETCH(bool, red);
        const std::optional<QuestionBadge> badge = questionBadge(sfdf, newCount1);
        // An empty expected text means that no badge may exist. In those rows the block below is
        // skipped, so their value for red is not looked at.
        QCOMPARE(badge.has_value(), !text.isEmpty());
        if (badge) {
            QCOMPARE(badge->text, text);
            QCOMPARE(badge->unanswered, red);
        }
    }

    // Absent keys take their defaults; numbers may come as text; only flag 1 is an operator's.
    void entriesReadLeniently()
    {
        const QJsonObject entry = QJsonDocument::fromJson(
            R"({"questionsId":"7","phone":13700000001,"replys":[{"content":"a","flag":1},{"flag":2},{"imgs":"/x.png"}]})").object();
        const QuestionEntry q = QuestionEntry::fromJson(entry);
        // The id came as the text "7" and is read as a number; the phone goes the other way, from
        // a number to text.
        QCOMPARE(q.questionsId, 7);
        QCOMPARE(q.phone, QString("13700000001"));
        // With no title in the entry this fixed text takes its place, and the card further down
        // shows the same.
        QCOMPARE(q.title, QString("(无内容)"));
        QCOMPARE(q.personId, 0);
        QCOMPARE(q.replys.size(), 3);
        QVERIFY(q.replys[0].fromOperator());
        QVERIFY(!q.replys[1].fromOperator());
        QVERIFY(!q.replys[2].fromOperator());
        QCOMPARE(q.replys[2].imgs, QString("/x.png"));
        // A card can be built from the JSON alone, without page or server. The missing sfdf and
        // newCount1 count as 0, which by the badge rule gives the unanswered badge without a
        // number.
        QuestionCard card(entry);
        QCOMPARE(card.titleLabel()->fullText(), QString("(无内容)"));
        QVERIFY(card.badge() && card.badge()->text() == QString("未回"));
    }

    // A picture address that would not stay on the image host shows the broken picture, loading nothing.
    void pictureOffTheImageHostShowsBroken()
    {
        Settings::current().imageHostPrefix = QStringLiteral("https:/");
        QuestionCard card(QJsonDocument::fromJson(R"({"replys":[{"content":"a","imgs":"/evil.example/a.png"}]})").object());
        card.resize(600, 300);
        card.show();
        card.setExpanded(true);
        RemoteImage *thumb = card.bubbles()[0]->thumbnails()[0];
        // The address stays empty instead of holding the joined one, and the thumbnail still has
        // to end in the failed state and not wait for ever.
        QCOMPARE(thumb->address(), QString());
        QVERIFY(waitUntil([&] { return thumb->state() == RemoteImage::State::failed; }));
        QCOMPARE(program().server->storage().requests().size(), 0);
    }

    // 50 questions in pages of 20; load more appends below the open card and
    // keeps it open; a search sends its trimmed text, and the pages after it
    // keep that text however the field changes meanwhile.
    void pagesSearchesAndLoadMoreKeepsItsSearchText()
    {
        open();
        QCOMPARE(page()->title()->text(), QStringLiteral("留言管理 (共50条)"));
        QCOMPARE(lastBody("AdminQuestionsList"), QStringLiteral(R"({"page":1,"pageSize":20,"searchValue":""})"));
        QCOMPARE(page()->cards().size(), 20);
        QCOMPARE(page()->searchField()->placeholderText(), QStringLiteral("搜索用户/手机号"));
        QCOMPARE(page()->refreshButton()->toolTip(), QStringLiteral("刷新"));
        // The footer spins because 20 of the 50 questions are loaded and more can follow.
        QVERIFY(page()->footerShowsSpinner());

        // Picks a card with at least two messages and a picture, so that the open card has bubbles
        // and thumbnails to load.
        const int open = cardWhere([](const QuestionEntry &e) {
            return e.replys.size() >= 2 && std::any_of(e.replys.begin(), e.replys.end(), [](const QuestionReply &r) {
                       return !r.imgs.isEmpty();
                   });
        });
        QVERIFY(open >= 0);
        clickHeader(open);
        QCOMPARE(page()->expandedIndex(), std::optional<int>(open));
        QVERIFY(card(open)->body()->isVisible());
        // Waits until each thumbnail of the card is shown. Pictures arriving later would be
        // missing from the screenshot below.
        QVERIFY(waitUntil([&] {
            for (QuestionBubble *b : card(open)->bubbles())
                for (RemoteImage *t : b->thumbnails())
                    if (t->state() != RemoteImage::State::shown)
                        return false;
            return true;
        }));
        // Lets the fade finish, so the picture shows the card at full opacity.
        QTest::qWait(QuestionCard::animationMs + 50);
        QVERIFY(!saveScreenshot(program().window->grab().toImage(), QStringLiteral("admin_questions")).isEmpty());

        // Turns null if the card is destroyed. Together with the comparison after loading, this
        // proves that page 2 was appended and the existing cards were not rebuilt.
        QPointer<QuestionCard> first = card(0);
        scrollToEnd();
        // Taken before page 2 arrives; the appended cards must leave the view where it was.
        const int position = page()->scrollArea()->verticalScrollBar()->value();
        QVERIFY(waitUntil([&] { return page()->cards().size() == 40 && settled(); }));
        QCOMPARE(lastBody("AdminQuestionsList"), QStringLiteral(R"({"page":2,"pageSize":20,"searchValue":""})"));
        QVERIFY(first && first == card(0));
        QCOMPARE(page()->scrollArea()->verticalScrollBar()->value(), position);
        QCOMPARE(page()->expandedIndex(), std::optional<int>(open));
        QVERIFY(card(open)->isExpanded());

        QTest::keyClicks(page()->searchField(), QStringLiteral("  1370000 "));
        QTest::keyClick(page()->searchField(), Qt::Key_Return);
        // settled() may hold before the search has begun, so the wait also asks for the new text
        // in the latest request.
        QVERIFY(waitUntil([&] { return lastBody("AdminQuestionsList").contains("1370000") && settled(); }));
        QCOMPARE(lastBody("AdminQuestionsList"), QStringLiteral(R"({"page":1,"pageSize":20,"searchValue":"1370000"})"));
        // A new search starts with every card closed, unlike loading a further page.
        QCOMPARE(page()->expandedIndex(), std::nullopt);
        const qint64 total = page()->list()->totalCount();
        // The steps below need a second page, so more than 20 must match; fewer than 50 shows that
        // the search did filter.
        QVERIFY(total > 20 && total < 50);
        for (QuestionCard *c : page()->cards())
            QVERIFY(c->entry().phone.contains("1370000") || c->entry().account.contains("1370000"));

        // Edited, not submitted: the next page still belongs to the search shown.
        page()->searchField()->setText(QStringLiteral("趋势"));
        scrollToEnd();
        // The size of the second page depends on how many questions match, so any growth beyond 20
        // will do.
        QVERIFY(waitUntil([&] { return page()->cards().size() > 20 && settled(); }));
        QCOMPARE(lastBody("AdminQuestionsList"), QStringLiteral(R"({"page":2,"pageSize":20,"searchValue":"1370000"})"));
    }

    // A card fades in when it opens and fades out when it closes, by the
    // header or by opening another.
    void cardsFadeInAndOut()
    {
        open();
        // Gives no value when the body has no opacity effect. That is the state at rest: the
        // effect is there for the fade and is removed after it.
        const auto opacity = [](QuestionCard *c) -> std::optional<qreal> {
            auto *fade = qobject_cast<QGraphicsOpacityEffect *>(c->body()->graphicsEffect());
            return fade ? std::optional<qreal>(fade->opacity()) : std::nullopt;
        };
        // Succeeds only if a value strictly between 0 and 1 is seen, so a card that jumps straight
        // to its final state fails.
        const auto fading = [&](QuestionCard *c) {
            return waitUntil([&] {
                const std::optional<qreal> o = opacity(c);
                return c->body()->isVisible() && o && *o > 0.0 && *o < 1.0;
            });
        };
        clickHeader(0);
        QVERIFY(fading(card(0)));
        QVERIFY(waitUntil([&] { return !opacity(card(0)); }));
        QVERIFY(card(0)->body()->isVisible());

        clickHeader(0);
        // The card counts as closed at once, while its body stays visible until the fade is over.
        QCOMPARE(page()->expandedIndex(), std::nullopt);
        QVERIFY(fading(card(0)));
        QVERIFY(waitUntil([&] { return !card(0)->body()->isVisible(); }));

        clickHeader(0);
        QVERIFY(waitUntil([&] { return !opacity(card(0)); }));
        // Opening card 1 closes card 0, and both fades run at the same time; the two checks that
        // follow must both catch theirs within it.
        clickHeader(1);
        QVERIFY(fading(card(0)));
        QVERIFY(fading(card(1)));
        QVERIFY(waitUntil([&] { return !card(0)->body()->isVisible() && !opacity(card(1)); }));
        QVERIFY(card(1)->body()->isVisible());
        // Reopened before the fade ends: it stays open.
        clickHeader(1);
        // The first click starts the closing fade and this one reverses it. The wait after it is
        // longer than a whole fade, so a closing that still ran to its end would have hidden the
        // body by then.
        clickHeader(1);
        QTest::qWait(QuestionCard::animationMs + 50);
        QVERIFY(card(1)->body()->isVisible());
        // Either the effect has been removed or it stands at full opacity; a value between would
        // mean a fade that stopped halfway.
        QVERIFY(!opacity(card(1)) || *opacity(card(1)) == 1.0);
    }

    // The operator's messages on the left after "管", the user's on the right.
    void bubblesTakeTheirSides()
    {
        open();
        // Looks for exactly one message of the user followed by one of the operator, so that
        // bubble 0 and bubble 1 are known to be theirs.
        const int i = cardWhere([](const QuestionEntry &e) {
            return e.replys.size() == 2 && !e.replys[0].fromOperator() && e.replys[1].fromOperator();
        });
        QVERIFY(i >= 0);
        clickHeader(i);
        const QList<QuestionBubble *> &bubbles = card(i)->bubbles();
        QCOMPARE(bubbles.size(), 2);
        // Positions mean nothing until the opened body has been laid out, which a width above 0
        // shows.
        QVERIFY(waitUntil([&] { return bubbles[1]->bubble()->width() > 0; }));
        QuestionBubble *user = bubbles[0];
        QuestionBubble *admin = bubbles[1];
        QVERIFY(!user->adminBadge());
        QVERIFY(admin->adminBadge() && admin->adminBadge()->text() == QString("管"));
        QVERIFY(admin->adminBadge()->isVisible());
        QVERIFY(admin->bubble()->x() < user->bubble()->x());
        // The user's bubble must reach to within a few pixels of the right end of its row, not
        // merely lie further right than the other.
        QVERIFY(user->bubble()->geometry().right() > user->width() - 4);
        // Message text comes from users; plain text keeps markup in it from being interpreted.
        QCOMPARE(admin->contentLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(admin->thumbnails().size(), 1);
    }

    // Two pictures, two presses of "发送": one reply with "a,b"; the badge goes
    // and the user hears of it.
    void replyWithTwoPicturesClearsTheBadgeAndTellsTheUser()
    {
        open();
        // The asker needs an account and a phone, because the test logs in as that user on a
        // second connection; the question must be unanswered so that there is a badge to lose.
        const int i = cardWhere([](const QuestionEntry &e) { return e.sfdf == 0 && e.personId != 0 && !e.phone.isEmpty(); });
        QVERIFY(i >= 0);
        // A copy, not a reference: the reload after the reply may replace the card it comes from.
        const QuestionEntry entry = card(i)->entry();
        QVERIFY(card(i)->badge() && card(i)->badge()->colour() == QColor(0xEF, 0x44, 0x44));
        // Connected and logged in before the reply is sent, so that the push has someone to reach.
        RawChannelClient user;
        QVERIFY(user.open(*program().server, "/ws"));
        const auto login = user.request("Login", std::nullopt,
                                        QString(R"({"UserPhone":"%1","UserPass":"123456","ImageCode":"%2"})").arg(entry.phone, devCaptchaAnswer));
        QVERIFY(login && login->Success == true);

        clickHeader(i);
        QTest::mouseClick(card(i)->replyButton(), Qt::LeftButton);
        auto *dialog = program().window->findChild<QuestionReplyDialog *>();
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->title(), QStringLiteral("回复: ") + entry.account);
        QCOMPARE(dialog->pictureButton()->text(), QStringLiteral("选择图片 (0张)"));

        LogCapture log;
        QTest::mouseClick(dialog->pictureButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return dialog->uploadedImages().size() == 2 && !dialog->isUploading(); }));
        // The order of the lines shows that the pictures go up one after another: the result of
        // picture 0 comes before the start of picture 1. The start lines hold details that vary,
        // so they are taken from the log itself; a missing one reads as empty and fails the
        // comparison.
        QCOMPARE(log.linesStartingWith("[admin_msg] "),
                 (QStringList{"[admin_msg] pickImages started", "[admin_msg] pickImages returned 2 image(s)",
                              log.linesStartingWith("[admin_msg] uploading[0]: pick").value(0),
                              "[admin_msg] upload[0] result: " + dialog->uploadedImages()[0],
                              log.linesStartingWith("[admin_msg] uploading[1]: pick").value(0),
                              "[admin_msg] upload[1] result: " + dialog->uploadedImages()[1],
                              "[admin_msg] all uploads done, 2 url(s)"}));
        QVERIFY(log.linesStartingWith("[admin_msg] uploading[0]: pick").value(0).endsWith(" bytes"));
        QCOMPARE(dialog->pictureButton()->text(), QStringLiteral("选择图片 (2张)"));
        // An uploaded address is not enough: the thumbnails have to be fetched back from the
        // storage as well.
        QVERIFY(waitUntil([&] {
            const auto thumbs = dialog->thumbnailRow()->thumbnails();
            return thumbs.size() == 2 && thumbs[0]->state() == RemoteImage::State::shown
                && thumbs[1]->state() == RemoteImage::State::shown;
        }));
        QVERIFY(dialog->removeButton(1));

        // Pictures alone cannot be sent.
        QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);
        QVERIFY(program().toastShows(QStringLiteral("请输入内容")));
        QCOMPARE(requests("AdminReplyQuestion"), 0);

        // Typed with blanks at both ends; the request below carries the text without them.
        dialog->input()->insertPlainText(QStringLiteral("  请看附图 "));
        // The refusal's toast has to be gone first, or it would be in the screenshot.
        QVERIFY(waitUntil([&] { return toastText().isEmpty(); }));
        QVERIFY(!saveScreenshot(program().window->grab().toImage(), QStringLiteral("admin_question_reply")).isEmpty());
        // Read before sending, because a successful reply closes the dialog.
        const QStringList addresses = dialog->uploadedImages();
        const int lists = requests("AdminQuestionsList");
        QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);
        if (dialog)
            QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);
        QVERIFY(program().toastShows(QStringLiteral("回复成功")));
        QCOMPARE(requests("AdminReplyQuestion"), 1);
        QCOMPARE(lastBody("AdminReplyQuestion"), QString(R"({"questionsId":%1,"content":"请看附图","imgs":"%2"})")
                                                     .arg(entry.questionsId)
                                                     .arg(addresses.join(',')));
        // A closed dialog may still exist for a moment before it is deleted, so either state
        // passes.
        QVERIFY(program().window->findChildren<QuestionReplyDialog *>().isEmpty()
                || program().window->findChild<QuestionReplyDialog *>()->isClosed());
        // One reply causes exactly one reload, in spite of the two presses.
        QVERIFY(waitUntil([&] { return requests("AdminQuestionsList") == lists + 1 && settled(); }));
        // Searched by id, since the reload may have put the question in another place.
        const int again = cardOf(entry.questionsId);
        QVERIFY(again >= 0);
        QVERIFY(!card(again)->badge());
        QCOMPARE(card(again)->entry().replys.last().imgs, addresses.join(','));
        // The push travels over the second connection and has no fixed order with the reload, so
        // it is waited for separately.
        QVERIFY(waitUntil([&] { return !user.pushes("NewReplyNotification").isEmpty(); }));
    }

    // An upload failing at picture 2 keeps picture 1; a removed picture is not
    // sent; a refused reply keeps the dialog as it was; "取消" sends nothing more.
    void failuresKeepTheDraftAndCancelSendsNothing()
    {
        open();
        clickHeader(0);
        QTest::mouseClick(card(0)->replyButton(), Qt::LeftButton);
        // Guarded, because the dialog is deleted after it closes, and the end of the test waits
        // for this pointer to turn null.
        QPointer<QuestionReplyDialog> dialog = program().window->findChild<QuestionReplyDialog *>();
        // Keeps the normal handler, so that the replacement can pass on the requests it does not
        // refuse.
        DevServer::Handler policy = program().server->handler("GetOssUploadPolicy");
        int policies = 0;
        program().server->setHandler("GetOssUploadPolicy", [&](DevConnection &c, const NetSocketMessage &m) {
            // Each picture asks for its own upload policy. The first pick makes requests 1 and 2,
            // of which the second fails; the next pick makes 3 and 4, which succeed.
            if (++policies == 2)
                c.reply(m, false, QJsonValue(QStringLiteral("存储不可用")));
            else
                policy(c, m);
        });
        LogCapture log;
        QTest::mouseClick(dialog->pictureButton(), Qt::LeftButton);
        QVERIFY(program().toastShows(QStringLiteral("上传失败: 存储不可用")));
        QVERIFY(waitUntil([&] { return !dialog->isUploading(); }));
        QCOMPARE(dialog->uploadedImages().size(), 1);
        QCOMPARE(log.count("[admin_msg] upload error: "), 1);
        // The closing log line belongs to a complete run; after a failed picture it must not
        // appear.
        QCOMPARE(log.count("[admin_msg] all uploads done"), 0);
        QVERIFY(dialog->pictureButton()->isEnabled());

        QTest::mouseClick(dialog->pictureButton(), Qt::LeftButton);
        // The picture kept from the failed run and two new ones make three.
        QVERIFY(waitUntil([&] { return dialog->uploadedImages().size() == 3 && !dialog->isUploading(); }));
        const QStringList all = dialog->uploadedImages();
        QTest::mouseClick(dialog->removeButton(1), Qt::LeftButton);
        // Indexes move up after a removal: with two pictures left there is no button 2 any more.
        // The middle one of three is removed, so the first and the last must remain in order.
        QVERIFY(waitUntil([&] { return !dialog->removeButton(2); }));
        QCOMPARE(dialog->uploadedImages(), (QStringList{all[0], all[2]}));
        QCOMPARE(dialog->pictureButton()->text(), QStringLiteral("选择图片 (2张)"));

        program().server->setHandler("AdminReplyQuestion", [](DevConnection &c, const NetSocketMessage &m) {
            c.reply(m, false, QJsonValue(QStringLiteral("服务器忙")));
        });
        dialog->input()->insertPlainText(QStringLiteral("稍后再看"));
        QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);
        QVERIFY(program().toastShows(QStringLiteral("服务器忙")));
        // The toast may show before the dialog leaves its sending state, so that is waited for
        // before the draft is checked.
        QVERIFY(waitUntil([&] { return !dialog->isSending(); }));
        QCOMPARE(lastBody("AdminReplyQuestion"),
                 QString(R"({"questionsId":%1,"content":"稍后再看","imgs":"%2,%3"})").arg(card(0)->entry().questionsId).arg(all[0], all[2]));
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->input()->toPlainText(), QStringLiteral("稍后再看"));
        // The two pictures left after the removal are still attached, so the operator could press
        // send again without uploading anew.
        QCOMPARE(dialog->uploadedImages().size(), 2);

        QTest::mouseClick(AdminProgram::button(dialog, "取消"), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return !dialog; }));
        // The one request is the refused reply; cancelling added none.
        QCOMPARE(requests("AdminReplyQuestion"), 1);
    }

    // Many pictures in a low window: the content scrolls to the last of them
    // while the dialog's buttons stay on screen.
    void manyPicturesScrollAndTheButtonsStayOnScreen()
    {
        // A window only 560 high, so that 24 pictures cannot fit without scrolling.
        open({1000, 560});
        clickHeader(0);
        QTest::mouseClick(card(0)->replyButton(), Qt::LeftButton);
        QPointer<QuestionReplyDialog> dialog = program().window->findChild<QuestionReplyDialog *>();
        QVERIFY(dialog);
        // The number can still be changed here, since the stub uses it when the picture button is
        // pressed.
        m_picker->picksPerClick = 24;
        QTest::mouseClick(dialog->pictureButton(), Qt::LeftButton);
        // Given a limit of its own, because 24 uploads that run one after another take longer than
        // two.
        QVERIFY(waitUntil([&] { return dialog->uploadedImages().size() == 24 && !dialog->isUploading(); }, 15000));
        QTest::qWait(20); // the dialog's layout

        QWidget *window = program().window.get();
        // isVisible() is true even for a widget scrolled out of sight, so its rectangle must also
        // lie wholly inside the window.
        const auto onScreen = [window](QWidget *w) {
            return w->isVisible() && window->rect().contains(QRect(w->mapTo(window, QPoint()), w->size()));
        };
        QVERIFY(onScreen(AdminProgram::button(dialog, "取消")));
        QVERIFY(onScreen(dialog->sendButton()));
        QScrollArea *scroll = nullptr;
        // Climbs from the thumbnails to the nearest scroll area around them and stops at the
        // dialog, so a scroll area of the page behind cannot be taken by mistake.
        for (QWidget *w = dialog->thumbnailRow(); w && w != dialog && !scroll; w = w->parentWidget())
            scroll = qobject_cast<QScrollArea *>(w);
        QVERIFY(scroll);
        QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        QTest::qWait(10);
        // The buttons count from 0, so 23 belongs to the last of 24 pictures.
        QToolButton *last = dialog->removeButton(23);
        QVERIFY(last);
        QVERIFY(onScreen(last));
        // A widget can lie within the window and still be cut off by the scroll area, so it is
        // compared with the viewport too.
        QVERIFY(scroll->viewport()->rect().contains(QRect(last->mapTo(scroll->viewport(), QPoint()), last->size())));
        // Checked again after scrolling: the send button must not move away with the content.
        QVERIFY(onScreen(dialog->sendButton()));
        QVERIFY(!saveScreenshot(window->grab().toImage(), QStringLiteral("admin_question_reply_many")).isEmpty());
    }

    // A click copies without toggling; an empty phone copies nothing and says nothing.
    void copyingTheAccountAndThePhone()
    {
        open();
        const int i = cardWhere([](const QuestionEntry &e) { return !e.account.isEmpty() && !e.phone.isEmpty(); });
        QTest::mouseClick(card(i)->accountLabel(), Qt::LeftButton);
        QVERIFY(program().toastShows(QStringLiteral("已复制: ") + card(i)->entry().account));
        QCOMPARE(QGuiApplication::clipboard()->text(), card(i)->entry().account);
        // The click on the label was not passed on to the header, so no card has opened.
        QCOMPARE(page()->expandedIndex(), std::nullopt);
        QTest::mouseClick(card(i)->phoneLabel(), Qt::LeftButton);
        QVERIFY(program().toastShows(QStringLiteral("已复制: ") + card(i)->entry().phone));
        QCOMPARE(QGuiApplication::clipboard()->text(), card(i)->entry().phone);

        // Empty phones are at the far end of the list.
        QScrollBar *bar = page()->scrollArea()->verticalScrollBar();
        // Each pass goes to the current end, which asks for the next page and moves the end down
        // again: 20, 40, then 50 cards, until nothing more is left.
        QVERIFY(waitUntil([&] {
            bar->setValue(bar->maximum());
            return !page()->list()->hasMore() && settled();
        }));
        QCOMPARE(page()->cards().size(), 50);
        const int empty = cardWhere([](const QuestionEntry &e) { return e.phone.isEmpty(); });
        QVERIFY(empty >= 0);
        // The toast of the earlier copy must be gone, or it would be taken for one caused by the
        // next click.
        QVERIFY(waitUntil([&] { return toastText().isEmpty(); }));
        QTest::mouseClick(card(empty)->phoneLabel(), Qt::LeftButton);
        // A click may be held back until it can no longer become a double click, so silence proves
        // something only after that interval.
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
        QVERIFY(toastText().isEmpty());
        // The clipboard still holds the phone copied before; the empty one did not overwrite it.
        QCOMPARE(QGuiApplication::clipboard()->text(), card(i)->entry().phone);
        QCOMPARE(page()->expandedIndex(), std::nullopt);
    }

    void userLookup_data()
    {
        QTest::addColumn<QString>("phone");   // "*" the asker's own
        QTest::addColumn<QString>("personOf"); // the phone of the account whose id the question holds; "" for 0
        QTest::addColumn<QString>("opens");    // the phone of the user whose editor opens; "" for none
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("sjh"); // the phone filter sent; "-" for no request
        QTest::newRow("matching row") << "13700000030" << "13700000030" << "13700000030" << "" << "13700000030";
        QTest::newRow("no user id") << "13700000030" << "" << "" << "无法获取用户信息" << "-";
        // "1370000001" is only the beginning of a number and matches several users, among them
        // 13700000010 to 13700000019. The row with the asker's id must be chosen, not the first
        // one.
        QTest::newRow("asker not first of many") << "1370000001" << "13700000015" << "13700000015" << "" << "1370000001";
        // Without a phone the request carries no filter, so the asker can be found only on the
        // first page of all users; hence the newest account.
        QTest::newRow("empty phone") << "" << "newest" << "newest" << "" << "";
        QTest::newRow("no rows") << "19999999999" << "13700000030" << "" << "未找到用户信息" << "19999999999";
        // The phone finds a user, but the question holds the id of another one. No row fits both,
        // so no editor opens.
        QTest::newRow("another user's phone") << "13700000030" << "13700000031" << "" << "未找到用户信息" << "13700000030";
    }
    // A double click on the account opens the editor of the row whose id is
    // the asker's only, and copies nothing.
    void userLookup()
    {
        QFETCH(QString, phone);
        QFETCH(QString, personOf);
        QFETCH(QString, opens);
        QFETCH(QString, toast);
        QFETCH(QString, sjh);
        DevAccounts &accounts = program().server->sessions().accounts();
        // "newest" cannot be written as a number in the table, since it depends on the server's
        // accounts; it is replaced here, before the question is changed.
        const auto resolve = [&](const QString &p) { return p == "newest" ? userOnFirstPage()->phone : p; };
        // A reference into the server's own list: the changes below are what the page receives,
        // which is why they are made before open().
        DevMessages::Question &q = program().server->messages().all().first();
        q.phone = resolve(phone);
        q.personId = personOf.isEmpty() ? 0 : accounts.byPhone(resolve(personOf))->personId;
        q.account = QStringLiteral("提问的人");
        // Ten minutes in the future puts this question ahead of the others, where the double click
        // can reach it without scrolling.
        q.created = QDateTime::currentDateTime().addSecs(600); // the first card
        open();
        const int i = cardOf(q.id);
        QCOMPARE(i, 0);
        const int before = requests("AdminPersonList");
        // A known text to compare with at the end: if the double click also copied the account,
        // this would be gone.
        QGuiApplication::clipboard()->setText(QStringLiteral("held before"));
        doubleClickOnScreen(card(i)->accountLabel());
        if (!toast.isEmpty())
            QVERIFY(program().toastShows(toast));
        if (sjh == "-") {
            // Nothing is expected to happen, so there is no condition to wait for; the pause gives
            // a stray request time to arrive.
            QTest::qWait(30);
            QCOMPARE(requests("AdminPersonList"), before);
        } else {
            QVERIFY(waitUntil([&] { return requests("AdminPersonList") == before + 1; }));
            QCOMPARE(lastBody("AdminPersonList"),
                     sjh.isEmpty() ? QString(R"({"page":1,"pageSize":20})") : QString(R"({"page":1,"pageSize":20,"sjh":"%1"})").arg(sjh));
        }
        if (opens.isEmpty()) {
            QTest::qWait(30);
            QVERIFY(!program().window->findChild<UserEditorDialog *>());
        } else {
            QVERIFY(waitUntil([&] { return program().window->findChild<UserEditorDialog *>(); }));
            // The editor is identified by the person id, because a phone filter alone may match
            // several users.
            QCOMPARE(program().window->findChild<UserEditorDialog *>()->edits().personId, accounts.byPhone(resolve(opens))->personId);
        }
        QCOMPARE(page()->expandedIndex(), std::nullopt);
        // A copy delayed by the double-click interval would have happened by now.
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("held before"));
        QVERIFY(!toastText().startsWith(QStringLiteral("已复制")));
    }

    void refusedLookupSaysSo()
    {
        open();
        program().server->setHandler("AdminPersonList", [](DevConnection &c, const NetSocketMessage &m) {
            c.reply(m, false, QJsonValue(QStringLiteral("服务器忙")));
        });
        const int i = cardWhere([](const QuestionEntry &e) { return e.personId != 0; });
        QTest::mouseDClick(card(i)->phoneLabel(), Qt::LeftButton);
        // The operator sees this fixed text; the server's own message is not what the test expects
        // here.
        QVERIFY(program().toastShows(QStringLiteral("获取用户信息失败")));
    }

    // A user's message reloads page 1 and closes the card; once the module is left, nothing.
    void userMessageReloadsWhileThePageLives()
    {
        open();
        clickHeader(2);
        QCOMPARE(page()->expandedIndex(), std::optional<int>(2));
        const int before = requests("AdminQuestionsList");
        // The message goes to a question other than the open one, so the reload does not depend on
        // which card is open.
        const qint64 id = card(5)->entry().questionsId;
        QVERIFY(program().server->messages().addUserMessage(id, QStringLiteral("又来一条")));
        QVERIFY(waitUntil([&] { return requests("AdminQuestionsList") == before + 1 && settled(); }));
        QCOMPARE(lastBody("AdminQuestionsList"), QStringLiteral(R"({"page":1,"pageSize":20,"searchValue":""})"));
        QCOMPARE(page()->expandedIndex(), std::nullopt);
        QVERIFY(!card(2)->isExpanded());
        // Found again by id, since the new message may have changed the order of the list.
        QCOMPARE(card(cardOf(id))->entry().replys.last().content, QStringLiteral("又来一条"));

        auto *shell = program().page<AdminHomeScreen>();
        const QList<AdminModule> modules = shell->shownModules();
        // The shell selects by position in the list of shown modules, so the position of module
        // "5" is looked up first.
        for (int m = 0; m < modules.size(); ++m)
            if (modules[m].id == "5")
                shell->selectModule(m);
        // Leaving the module destroys the page, and with it the card list that reacted to the
        // message.
        QVERIFY(waitUntil([&] { return !m_page; }));
        const int after = requests("AdminQuestionsList");
        QVERIFY(program().server->messages().addUserMessage(id, QStringLiteral("没人看了")));
        // Time for a request that must not come.
        QTest::qWait(100);
        QCOMPARE(requests("AdminQuestionsList"), after);
    }

    void deleteAsksFirst()
    {
        open();
        clickHeader(0);
        const qint64 id = card(0)->entry().questionsId;
        QTest::mouseClick(card(0)->deleteButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return !program().dialogs("确认删除").isEmpty(); }));
        OverlayDialog *confirm = program().dialogs("确认删除").first();
        QCOMPARE(confirm->text(), QStringLiteral("确定删除这条留言吗？"));
        QTest::mouseClick(AdminProgram::button(confirm, "取消"), Qt::LeftButton);
        QTest::qWait(30);
        // Cancelling the question leaves the server untouched, and the card can be deleted by a
        // second attempt.
        QCOMPARE(requests("AdminDeleteQuestion"), 0);

        QTest::mouseClick(card(0)->deleteButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return !program().dialogs("确认删除").isEmpty(); }));
        QTest::mouseClick(AdminProgram::button(program().dialogs("确认删除").first(), "删除"), Qt::LeftButton);
        // 50 less the deleted one; the title changes after the server has answered, so it is
        // waited for.
        QVERIFY(waitUntil([&] { return page()->title()->text() == QStringLiteral("留言管理 (共49条)"); }));
        QCOMPARE(lastBody("AdminDeleteQuestion"), QString(R"({"questionsId":%1})").arg(id));
        QCOMPARE(cardOf(id), -1);
        QCOMPARE(page()->expandedIndex(), std::nullopt);
    }

    // Two cards with one picture: one download; a thumbnail opens the picture dialog.
    void onePictureIsFetchedOnceForTwoCards()
    {
        open();
        QList<int> withPicture;
        // A card may hold the picture in more than one message; the contains check keeps it from
        // being listed twice, as two different cards are needed below.
        for (int i = 0; i < page()->cards().size(); ++i)
            for (const QuestionReply &r : card(i)->entry().replys)
                if (r.imgs == "/seed/question-1.png" && !withPicture.contains(i))
                    withPicture.append(i);
        QVERIFY(withPicture.size() >= 2);
        // Compares the end of the address, because the thumbnail holds it with the image prefix in
        // front.
        const auto shown = [&](int i) {
            for (QuestionBubble *b : card(i)->bubbles())
                for (RemoteImage *t : b->thumbnails())
                    if (t->address().endsWith("/seed/question-1.png") && t->state() == RemoteImage::State::shown)
                        return true;
            return false;
        };
        clickHeader(withPicture[0]);
        QVERIFY(waitUntil([&] { return shown(withPicture[0]); }));
        // This closes the first card, and the second one must still show the picture although no
        // new download is made.
        clickHeader(withPicture[1]);
        QVERIFY(waitUntil([&] { return shown(withPicture[1]); }));
        // The storage records each request it gets, so a second fetch by the other card would make
        // this 2.
        QCOMPARE(program().server->storage().requests().filter("GET /seed/question-1.png").size(), 1);

        RemoteImage *thumb = card(withPicture[1])->bubbles()[0]->thumbnails()[0];
        QTest::mouseClick(thumb, Qt::LeftButton);
        auto *dialog = program().window->findChild<AdminPictureDialog *>();
        QVERIFY(dialog);
        // The dialog appears at once, but its picture is ready later.
        QVERIFY(waitUntil([&] { return dialog->view()->state() == ZoomImageView::State::shown; }));
    }

    // No match: "暂无留言"; the link down: "未连接" with "重试", which asks
    // again: still down, it fails again; the link back, the server answers.
    void emptyAndNotConnectedStates()
    {
        Timings::current().watchdogInterval = 200ms; // the link comes back soon once it may
        open();
        page()->searchField()->insert(QStringLiteral("没有这个人"));
        QTest::keyClick(page()->searchField(), Qt::Key_Return);
        QVERIFY(waitUntil([&] { return page()->body()->state() == AdminStateView::State::empty; }));
        QCOMPARE(page()->body()->emptyLabel()->text(), QStringLiteral("暂无留言"));
        QCOMPARE(page()->title()->text(), QStringLiteral("留言管理 (共0条)"));

        // New connections are refused before the open ones are closed; the other way round the
        // client could reconnect in between.
        QVERIFY(program().server->setRefuseConnections(true));
        for (DevConnection *c : program().server->connections())
            c->close(1000, QStringLiteral("bye"));
        QVERIFY(waitUntil([&] { return !program().socket().connected(); }));
        QTest::mouseClick(page()->refreshButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return page()->body()->state() == AdminStateView::State::error; }));
        QCOMPARE(page()->body()->errorLabel()->text(), QStringLiteral("未连接"));
        QCOMPARE(page()->body()->retryButton()->text(), QStringLiteral("重试"));
        QTest::mouseClick(page()->body()->retryButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return settled() && page()->body()->state() == AdminStateView::State::error; }));
        QCOMPARE(page()->body()->errorLabel()->text(), QStringLiteral("未连接"));

        // Counted before the server accepts again, so that the re-login cannot slip in ahead of
        // the count.
        const int relogins = requests("AdminReLogin");
        QVERIFY(program().server->setRefuseConnections(false));
        // A connection alone is not enough: the server must know the operator again before it
        // answers module requests.
        QVERIFY(waitUntil([&] { return program().socket().connected() && requests("AdminReLogin") > relogins; }));
        QTest::qWait(50); // the re-login's answer
        QCOMPARE(page()->body()->state(), AdminStateView::State::error); // nothing reloads by itself
        const int asked = requests("AdminQuestionsList");
        QTest::mouseClick(page()->body()->retryButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return settled() && page()->body()->state() == AdminStateView::State::empty; }));
        // The single new request comes from the retry button, not from the reconnection.
        QCOMPARE(requests("AdminQuestionsList"), asked + 1);
        // The retry repeats the search that failed, with its text, and does not fall back to the
        // full list.
        QCOMPARE(lastBody("AdminQuestionsList"), QStringLiteral(R"({"page":1,"pageSize":20,"searchValue":"没有这个人"})"));
    }
};

// Supplies main for this test; the class has Q_OBJECT in a source file, so its .moc is included
// right after.
QTEST_MAIN(TestQuestionAdminPage)
#include "test_question_admin_page.moc"
