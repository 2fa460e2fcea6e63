/*
 * Drives the message page in a real window against a local development server, checking both the
 * widgets and the requests that the server recorded. init builds a new picture picker stub and a
 * new app before each test, and the small helpers above the slots log in, open the page, pick
 * pictures and read toasts through them. Replies and uploads arrive through the event loop, so
 * checks on their results wait for a state before comparing. A test that needs a special answer
 * sets its handler or fault before the request that should meet it. The last tests build bubbles
 * directly from JSON, without opening the page.
 */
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
#include "core/ui/EmptyState.h"
#include "core/ui/LineIcon.h"
#include "core/ui/ParagraphLabel.h"
#include "core/ui/Theme.h"
#include "core/ui/ToastOverlay.h"
#include "devserver/DevCaptcha.h"
#include "devserver/DevServer.h"
#include "devserver/QuoteHttpServer.h"
#include "screens/UserScreens.h"
#include "screens/home/HomePage.h"
#include "screens/home/HomeUserCard.h"
#include "screens/home/NewBadge.h"
#include "screens/images/ImageViewer.h"
#include "core/images/ZoomImageView.h"
#include "screens/messages/MessageBubble.h"
#include "core/ui/ThumbnailStrip.h"
#include "screens/messages/MessagesScreen.h"
#include "tests/support/PicturePickerStub.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestStorage.h"
#include "tests/support/UserApp.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

using namespace std::chrono_literals;

namespace {
const QString seededPhone = QStringLiteral("13800000000"); // has a conversation with pictures
const QString newPhone = QStringLiteral("13900000000");    // has none
} // namespace

class TestMessagesScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<UserApp> m_app;
    // Must exist before the picture button is clicked. Tests change its picksPerClick, or replace
    // it altogether, while the app is already running.
    std::unique_ptr<PicturePickerStub> m_picker;

    Router &router() { return m_app->context().get<Router>(); }

    void login(const QString &phone)
    {
        // A failed QVERIFY2 returns from this helper alone: the test is marked as failed, but the
        // caller still runs on to its next line.
        const Outcome<void> r = outcomeOf(m_app->context().get<UserSession>().login(phone, "123456", devCaptchaAnswer));
        QVERIFY2(r.ok(), qPrintable(r.error.value_or(QString())));
    }

    // Logs in, opens "/message" and waits for its first load.
    MessagesScreen *openMessages(const QString &phone)
    {
        login(phone);
        router().go(QStringLiteral("/message"));
        auto *screen = qobject_cast<MessagesScreen *>(router().currentPage());
        // The result is null in two cases: another page is current, so the cast failed, or the
        // load did not end in time. Callers therefore check the pointer before they use it.
        if (screen && !waitUntil([&] { return !screen->loading(); }))
            return nullptr;
        return screen;
    }

    QString shownToast() const
    {
        // The overlay is looked up anew on each call. While the window has none, the text is
        // empty, so toastShows can start polling before the first toast exists.
        auto *overlay = m_app->window().findChild<ToastOverlay *>();
        return overlay ? overlay->currentText() : QString();
    }
    bool toastShows(const QString &text) { return waitUntil([&] { return shownToast() == text; }); }

    // Reads the server's own record, not the page's state, which lets a test prove that something
    // was not sent or was sent exactly once.
    QList<NetSocketMessage> requests(const QString &action) const
    {
        return m_app->server().receivedRequests(QStringLiteral("/ws"), action);
    }
    // The body travels as a string holding JSON, not as a JSON object, so tests compare it as
    // text. A missing body gives an empty string.
    static QString bodyText(const NetSocketMessage &m) { return m.Body.value_or(QJsonValue()).toString(); }

    // Picks through the picture button and waits for the uploads.
    void pickPictures(MessagesScreen *screen, qsizetype expected)
    {
        QTest::mouseClick(screen->pictureButton(), Qt::LeftButton);
        // expected is the total in the strip after the click, not the number added by it. The
        // uploads are awaited first and the thumbnails afterwards, since those still have to load
        // their pictures.
        QVERIFY(waitUntil([&] { return !screen->uploading() && screen->uploadedImages().size() == expected; }));
        QVERIFY(waitUntil([&] {
            for (RemoteImage *thumb : screen->stripThumbnails())
                if (thumb->state() != RemoteImage::State::shown)
                    return false;
            // The count is compared after the loop because an empty strip passes the loop at once;
            // without it the wait could end before the thumbnails exist.
            return screen->stripThumbnails().size() == expected;
        }));
    }

    // Also true for a bubble without thumbnails, so callers compare the number of thumbnails
    // first.
    static bool thumbnailsShown(const MessageBubble *bubble)
    {
        for (RemoteImage *thumb : bubble->thumbnails())
            if (thumb->state() != RemoteImage::State::shown)
                return false;
        return true;
    }

private slots:
    void init()
    {
        Timings &t = UserApp::testTimings();
        // Set before the app is built, so whatever the page reads from the timings already has the
        // short value.
        t.messageScroll = 30ms;

        // File names are the prefix plus a number counted from 1: this stub hands out shot1.png
        // and shot2.png on one click.
        m_picker = std::make_unique<PicturePickerStub>(QStringLiteral("shot"), 2, QSize(800, 600));

        m_app = std::make_unique<UserApp>();
        QVERIFY(m_app->start());
    }

    void cleanup()
    {
        // The app goes first, so that no page is left that could still use the stub. Left to the
        // member order, the stub would be destroyed before the app, since members go in reverse
        // order of declaration.
        m_app.reset();
        m_picker.reset();
    }

    // Follows one conversation through its two requests: the first text opens a question with
    // UserSendMessage, and the next goes out as UserSendReply with that question's id. The last
    // line of the test proves that the follow-up did not open a second question.
    void firstSendOpensAQuestionThenFollowUpsCarryPictures()
    {
        LogCapture log;
        MessagesScreen *screen = openMessages(newPhone);
        QVERIFY(screen);
        QVERIFY(screen->emptyState()->isVisible());
        QCOMPARE(screen->emptyState()->messageLabel()->text(), QString("您还没有留言"));
        QCOMPARE(screen->input()->placeholderText(), QString("请描述您的问题..."));
        QVERIFY(!screen->strip()->isVisible());

        // The spaces around the text are deliberate: the body checked below holds the text without
        // them.
        screen->input()->insert(QStringLiteral("  第一个问题 "));
        QTest::mouseClick(screen->sendButton(), Qt::LeftButton);
        QVERIFY(toastShows("发送成功"));
        QCOMPARE(requests("UserSendMessage").size(), 1);
        QCOMPARE(bodyText(requests("UserSendMessage").first()), QString(R"({"content":"第一个问题","imgs":""})"));
        // The toast alone is not enough to go on. The list must also have loaded again with the
        // new bubble, because the next lines dereference questionId unchecked and expect the
        // placeholder for follow-ups.
        QVERIFY(waitUntil([&] { return !screen->loading() && !screen->sending() && screen->bubbles().size() == 1; }));
        QVERIFY(screen->input()->text().isEmpty());
        const qint64 id = *screen->questionId();
        QCOMPARE(screen->input()->placeholderText(), QString("输入追问内容..."));

        // Two pictures into the strip, then with the follow-up into its bubble.
        pickPictures(screen, 2);
        QVERIFY(screen->strip()->isVisible());
        // Compares the whole list, so a repeated or additional line with this prefix would fail as
        // well.
        QCOMPARE(log.linesStartingWith("[user_msg] pickImages"),
                 (QStringList{"[user_msg] pickImages started", "[user_msg] pickImages returned 2 image(s)"}));
        // The log counts uploads from 0 while the stub numbers its files from 1, so shot1.png
        // belongs to index 0.
        QCOMPARE(log.count("[user_msg] uploading[0]: shot1.png, "), 1);
        QCOMPARE(log.count("[user_msg] upload[1] result: /upload/"), 1);
        // Copied before sending, because a successful send empties the strip and the addresses
        // would be gone when the request is compared.
        const QStringList addresses = screen->uploadedImages();
        screen->input()->insert(QStringLiteral("追问"));
        QTest::keyClick(screen->input(), Qt::Key_Return);
        QVERIFY(waitUntil([&] { return requests("UserSendReply").size() == 1; }));
        // The addresses travel as one string joined by commas. With id 7 and the addresses
        // /upload/a.png and /upload/b.png, imgs is "/upload/a.png,/upload/b.png". As this compares
        // text, the order of the keys counts too.
        QCOMPARE(bodyText(requests("UserSendReply").first()),
                 QStringLiteral(R"({"questionsId":%1,"content":"追问","imgs":"%2"})").arg(id).arg(addresses.join(',')));
        QVERIFY(waitUntil([&] { return !screen->sending() && screen->bubbles().size() == 2; }));
        QVERIFY(screen->uploadedImages().isEmpty());
        QVERIFY(!screen->strip()->isVisible());
        MessageBubble *last = screen->bubbles().last();
        QCOMPARE(last->roleLabel()->text(), QString("我"));
        QCOMPARE(last->thumbnails().size(), 2);
        QVERIFY(waitUntil([&] { return thumbnailsShown(last); }));
        QCOMPARE(requests("UserSendMessage").size(), 1);
    }

    // Picked files keep their names in the log, "%" and digits included.
    void pickedNamesStayNamesInTheLog()
    {
        // Released first because make_unique runs before the assignment: without this line the new
        // stub would be created while the old one is still alive.
        m_picker.reset();
        m_picker = std::make_unique<PicturePickerStub>(QStringLiteral("IMG%"), 2, QSize(80, 60));
        MessagesScreen *screen = openMessages(seededPhone);
        QVERIFY(screen);
        LogCapture log;
        pickPictures(screen, 2);
        const QStringList lines = log.linesStartingWith(QStringLiteral("[user_msg] uploading["));
        QCOMPARE(lines.size(), 2);
        for (int i = 0; i < 2; ++i) {
            // Joined with + rather than arg(), because the names are IMG%1.png and IMG%2.png: a
            // chained arg() would take the %1 or %2 inside a name for a placeholder and replace
            // it.
            const QString start = QStringLiteral("[user_msg] uploading[") + QString::number(i) + QStringLiteral("]: IMG%")
                                  + QString::number(i + 1) + QStringLiteral(".png, ");
            QVERIFY2(lines[i].startsWith(start) && lines[i].endsWith(QStringLiteral(" bytes")), qPrintable(lines[i]));
        }
    }

    void seededConversationShowsBothSidesAndOpensPictures()
    {
        MessagesScreen *screen = openMessages(seededPhone);
        QVERIFY(screen);
        QCOMPARE(screen->bubbles().size(), 2);
        MessageBubble *own = screen->bubbles()[0];
        MessageBubble *answer = screen->bubbles()[1];
        QCOMPARE(own->roleLabel()->text(), QString("我"));
        QCOMPARE(answer->roleLabel()->text(), QString("管理员"));
        // Both positions are mapped to the page, since x() alone is relative to each widget's own
        // parent. The operator's bubble has to start further left than the user's.
        QVERIFY(answer->bubble()->mapTo(screen, QPoint()).x() < own->bubble()->mapTo(screen, QPoint()).x());
        QCOMPARE(own->thumbnails().size(), 2);
        QCOMPARE(answer->thumbnails().size(), 1);
        QVERIFY(waitUntil([&] { return thumbnailsShown(own) && thumbnailsShown(answer); }));
        // The label is null when a reply has no readable date, so the pointer is tested before its
        // text.
        QVERIFY(own->timeLabel() && own->timeLabel()->text().contains(':'));
        // Scrolled to the newest.
        QScrollBar *bar = screen->list()->verticalScrollBar();
        // Waited for rather than compared at once, because the scroll may still be under way when
        // the load has ended.
        QVERIFY(waitUntil([&] { return bar->value() == bar->maximum(); }));

        pickPictures(screen, 2);
        Theme::apply(*qApp); // as the program looks
        // Gives the event loop time to lay out and repaint with the new theme before the window is
        // grabbed.
        QTest::qWait(20);
        QVERIFY(!saveScreenshot(m_app->window().grab().toImage(), "messages_screen").isEmpty());

        // A thumbnail opens the picture full size; Escape closes it.
        QTest::mouseClick(own->thumbnails()[1], Qt::LeftButton);
        auto *viewer = m_app->window().findChild<ImageViewer *>();
        QVERIFY(viewer && viewer->isVisible());
        // The second thumbnail was clicked, so its address shows that the viewer starts at the
        // clicked picture and not at the first one.
        QCOMPARE(viewer->view()->address(), m_app->server().storage().url() + "/seed/question-2.png");
        QVERIFY(waitUntil([&] { return viewer->view()->state() == ZoomImageView::State::shown; }));
        // A QPointer becomes null when its object is destroyed, so the wait below proves that the
        // viewer is deleted and not just hidden. The plain viewer pointer must not be used after
        // that.
        QPointer<ImageViewer> open(viewer);
        QTest::keyClick(viewer, Qt::Key_Escape);
        QVERIFY(waitUntil([&] { return open.isNull(); }));

        // Back home by the app bar's arrow, as on the other pages.
        QVERIFY(screen->backButton()->text().isEmpty());
        // QIcon has no equality operator, so both icons are rendered at 24 px and compared as
        // images.
        QCOMPARE(screen->backButton()->icon().pixmap(24).toImage(), lineIcon(LineIcon::back, Theme::onAccent, 24).pixmap(24).toImage());
        QTest::mouseClick(screen->backButton(), Qt::LeftButton);
        QVERIFY(qobject_cast<HomePage *>(router().currentPage()));
    }

    // Pictures alone do not make a message: three spaces count as no content, so the send is
    // refused on the page, no request goes out and both pictures stay in the strip.
    void spacesOnlyKeepThePictures()
    {
        MessagesScreen *screen = openMessages(newPhone);
        QVERIFY(screen);
        pickPictures(screen, 2);
        screen->input()->insert(QStringLiteral("   "));
        QTest::mouseClick(screen->sendButton(), Qt::LeftButton);
        QVERIFY(toastShows("请输入内容"));
        QCOMPARE(screen->uploadedImages().size(), 2);
        QVERIFY(requests("UserSendMessage").isEmpty());

        // A badge takes one picture out.
        QTest::mouseClick(screen->stripBadges().first(), Qt::LeftButton);
        QCOMPARE(screen->uploadedImages().size(), 1);
    }

    // A bubble grows with its text and wraps only at 72 % of the window, on lines of 1.5 × 14 px.
    void bubblesAreAsWideAsTheirText()
    {
        const QString shortText = QStringLiteral("请问这只股票明天还能拿吗"); // 12 characters
        const QString longText = QStringLiteral("缠论里中枢是至少三段次级别走势的重叠部分，离开中枢后回抽不进入中枢区间，"
                                                "就构成第三类买点，需要配合成交量一起确认。");
        MessagesScreen *screen = openMessages(newPhone);
        QVERIFY(screen);
        screen->input()->insert(shortText);
        QTest::mouseClick(screen->sendButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return !screen->sending() && screen->bubbles().size() == 1; }));
        DevMessages &messages = m_app->server().messages();
        // The other three messages are written straight into the server's store. This gives a
        // short pair and a long pair, each with the user's side first, and the refresh then loads
        // all four.
        DevMessages::Question *question = messages.byId(*screen->questionId());
        QVERIFY(question);
        messages.addOperatorReply(*question, shortText, QString());
        messages.addUserMessage(question->id, longText);
        messages.addOperatorReply(*question, longText, QString());
        QTest::mouseClick(screen->refreshButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return !screen->loading() && screen->bubbles().size() == 4; }));
        QTest::qWait(20);

        // The product is cut to a whole number: for a window of 480 px and a share of 0.72 it is
        // 345.6, so widest becomes 345. The check on the long texts therefore allows a difference
        // of 1 px.
        const int widest = int(m_app->window().width() * MessageBubble::maxWidthShare);
        const QStringList sides{"我", "管理员", "我", "管理员"};
        for (int i = 0; i < 4; ++i) {
            const MessageBubble *bubble = screen->bubbles()[i];
            const QWidget *content = bubble->contentLabel();
            QCOMPARE(bubble->roleLabel()->text(), sides[i]);
            // The bubble adds 24 px to the width of its text, both sides taken together.
            QCOMPARE(bubble->bubble()->width(), content->width() + 24);
            // A line is 1.5 × 14 = 21 px high, so a remainder would mean that the height does not
            // fit a whole number of lines.
            QCOMPARE(content->height() % 21, 0);
            if (i < 2) {
                QCOMPARE(content->height(), 21); // one line
                QVERIFY2(bubble->bubble()->width() < widest, qPrintable(QString::number(bubble->bubble()->width())));
            } else {
                // At least three lines, or 63 px: this makes sure that the text really wrapped
                // before the bubble's width is compared with the limit.
                QVERIFY(content->height() >= 3 * 21);
                QVERIFY2(qAbs(bubble->bubble()->width() - widest) <= 1, qPrintable(QString::number(bubble->bubble()->width())));
            }
        }
    }

    void manyPicturesScrollWithinTheComposer()
    {
        MessagesScreen *screen = openMessages(newPhone);
        QVERIFY(screen);
        QMainWindow &window = m_app->window();
        // Measured before picking, since the point is that twenty thumbnails in a row must not
        // raise the minimum width and so push the window wider than its 480 px.
        const int minimumBefore = window.minimumSizeHint().width();
        m_picker->picksPerClick = 20;
        pickPictures(screen, 20);
        QTest::qWait(20);
        QCOMPARE(window.minimumSizeHint().width(), minimumBefore);
        QCOMPARE(window.width(), 480);
        ThumbnailStrip *strip = screen->strip();
        QVERIFY(strip->mapTo(&window, QPoint(strip->width(), 0)).x() <= window.width());

        // A sideways swipe brings the last picture into view, whole.
        const QRect view(strip->mapTo(&window, QPoint()), strip->size());
        RemoteImage *last = screen->stripThumbnails().last();
        const auto lastRect = [&] { return QRect(last->mapTo(&window, QPoint()), last->size()); };
        // A precondition for the swipe: if the last picture were visible from the start, the loop
        // would not run and the final check would prove nothing about scrolling.
        QVERIFY(!view.contains(lastRect()));
        // Each pass sends one wheel step to the side, and a negative x delta moves towards the end
        // of the strip. The limit of 40 lets the test fail instead of hanging when the strip does
        // not move.
        for (int i = 0; i < 40 && !view.contains(lastRect()); ++i) {
            QWheelEvent swipe(QPointF(10, 10), QPointF(strip->mapToGlobal(QPoint(10, 10))), QPoint(), QPoint(-120, 0),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            // sendEvent delivers the event before it returns, so the loop condition already sees
            // the new position.
            QApplication::sendEvent(strip->viewport(), &swipe);
        }
        QVERIFY(view.contains(lastRect()));
    }

    void enterDuringADelayedSendSendsOnce()
    {
        m_app->server().setHandler("UserSendMessage", [](DevConnection &c, const NetSocketMessage &m) {
            // The answer is sent 300 ms later, when the connection may already be gone. The
            // QPointer is then null and no reply is tried. The message is captured by copy,
            // because the reference ends with the handler.
            QPointer<DevConnection> connection(&c);
            QTimer::singleShot(300, [connection, m] {
                if (connection)
                    connection->reply(m, true, QJsonValue(QStringLiteral("留言成功")));
            });
        });
        MessagesScreen *screen = openMessages(newPhone);
        QVERIFY(screen);
        screen->input()->insert(QStringLiteral("问题"));
        QTest::keyClick(screen->input(), Qt::Key_Return);
        QVERIFY(waitUntil([&] { return screen->sending(); }));
        QVERIFY(!screen->sendButton()->isEnabled());
        // Sent while the first request is still waiting for its answer. The disabled button does
        // not cover the Enter key, so this way in needs its own check.
        QTest::keyClick(screen->input(), Qt::Key_Return);
        QVERIFY(toastShows("发送成功"));
        QVERIFY(waitUntil([&] { return !screen->sending(); }));
        QCOMPARE(requests("UserSendMessage").size(), 1);
    }

    void failedSendKeepsTheDraft()
    {
        // The server's reason is expected in the log, while the user sees a general text. The
        // draft and the uploaded picture must survive, so that the user can simply send again.
        m_app->server().setHandler("UserSendMessage", [](DevConnection &c, const NetSocketMessage &m) {
            c.reply(m, false, QJsonValue(QStringLiteral("服务器繁忙")));
        });
        LogCapture log;
        MessagesScreen *screen = openMessages(newPhone);
        QVERIFY(screen);
        m_picker->picksPerClick = 1;
        pickPictures(screen, 1);
        screen->input()->insert(QStringLiteral("草稿"));
        QTest::mouseClick(screen->sendButton(), Qt::LeftButton);
        QVERIFY(toastShows("发送失败，请稍后重试"));
        QVERIFY(waitUntil([&] { return !screen->sending(); }));
        QCOMPARE(screen->input()->text(), QString("草稿"));
        QCOMPARE(screen->uploadedImages().size(), 1);
        QCOMPARE(log.count("[api] sendMessage error: 服务器繁忙"), 1);
    }

    // While the conversation is not known a send would open a second question: it fails, and says so.
    void sendBeforeTheConversationIsKnown_data()
    {
        QTest::addColumn<QString>("when");
        QTest::newRow("while it loads") << "loading";
        QTest::newRow("after a failed load") << "failed";
        QTest::newRow("not connected") << "offline";
    }
    void sendBeforeTheConversationIsKnown()
    {
        QFETCH(QString, when);
        login(seededPhone);
        if (when == "loading") {
            // The late answer keeps the page in its loading state while both sends below are
            // tried.
            m_app->server().faults().setLateDelay(2000);
            m_app->server().faults().inject(QStringLiteral("UserGetMessages"), DevFaults::Reply::late);
        } else if (when == "failed") {
            m_app->server().setHandler("UserGetMessages", [](DevConnection &c, const NetSocketMessage &m) {
                c.reply(m, false, QJsonValue(QStringLiteral("数据库错误")));
            });
        } else {
            m_app->context().get<SocketService>().markDisconnected();
        }
        // openMessages is not used here because it waits for the load to end, which would defeat
        // the loading case.
        router().go(QStringLiteral("/message"));
        auto *screen = qobject_cast<MessagesScreen *>(router().currentPage());
        QVERIFY(screen);
        // In the loading case no error is shown yet, so there is nothing to wait for. The other
        // two cases must have reached their failed state first.
        if (when != "loading")
            QVERIFY(waitUntil([&] { return screen->errorLabel()->isVisible(); }));
        QVERIFY(waitUntil([&] { return screen->sendButton()->isVisible(); }));
        screen->input()->insert(QStringLiteral("新问题")); // as an input method commits it

        QTest::mouseClick(screen->sendButton(), Qt::LeftButton);
        QVERIFY(toastShows("发送失败，请稍后重试"));
        QCOMPARE(screen->input()->text(), QString("新问题"));
        QTest::keyClick(screen->input(), Qt::Key_Return); // and by Enter
        QVERIFY(toastShows("发送失败，请稍后重试"));
        QCOMPARE(screen->input()->text(), QString("新问题"));
        QVERIFY(requests("UserSendMessage").isEmpty());
        QVERIFY(requests("UserSendReply").isEmpty());
    }

    void failedLoadShowsRetryAndBlocksSending()
    {
        m_app->server().setHandler("UserGetMessages", [](DevConnection &c, const NetSocketMessage &m) {
            c.reply(m, false, QJsonValue(QStringLiteral("数据库错误")));
        });
        MessagesScreen *screen = openMessages(seededPhone);
        QVERIFY(screen);
        QVERIFY(screen->errorLabel()->isVisible());
        QCOMPARE(screen->errorLabel()->text(), QString("加载失败，请稍后重试"));
        // A send now would open a second question.
        screen->input()->insert(QStringLiteral("问题"));
        QTest::keyClick(screen->input(), Qt::Key_Return);
        // A request that should not happen cannot be waited for, so the test gives it 50 ms to
        // appear and then checks that there is none.
        QTest::qWait(50);
        QVERIFY(requests("UserSendMessage").isEmpty());

        // Puts the normal handlers back in place of the failing one, so that the retry receives
        // the two seeded messages.
        m_app->server().installDefaultHandlers();
        QTest::mouseClick(screen->retryButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return !screen->loading() && screen->bubbles().size() == 2; }));
        QVERIFY(screen->sendButton()->isEnabled());
    }

    void operatorReplyLightsTheHomePage()
    {
        // Shortens the operator's delay, so that the automatic answer arrives while the message
        // page is still open.
        m_app->server().messages().setOperatorDelay(50);
        login(seededPhone);
        router().go("/");
        auto *home = qobject_cast<HomePage *>(router().currentPage());
        QVERIFY(home);
        QVERIFY(!home->hasNewReply());
        QTest::mouseClick(home->userCard()->messageLink(), Qt::LeftButton);
        auto *screen = qobject_cast<MessagesScreen *>(router().currentPage());
        QVERIFY(screen);
        QVERIFY(waitUntil([&] { return !screen->loading(); }));
        screen->input()->insert(QStringLiteral("这只股票还能拿吗"));
        QTest::keyClick(screen->input(), Qt::Key_Return);
        QVERIFY(waitUntil([&] { return home->hasNewReply(); }));

        // The home page stayed beneath the message page, so the pointer taken earlier is still
        // valid and pop() returns to that same object.
        router().pop();
        QCOMPARE(router().currentPage(), home);
        QVERIFY(home->userCard()->findChild<NewBadge *>());
        QTest::mouseClick(home->userCard()->messageLink(), Qt::LeftButton);
        // Opening the messages clears the mark at once; this is checked before the new page has
        // finished loading.
        QVERIFY(!home->hasNewReply());
        screen = qobject_cast<MessagesScreen *>(router().currentPage());
        QVERIFY(screen);
        // Four bubbles: the two seeded ones, the question sent above and the operator's answer to
        // it.
        QVERIFY(waitUntil([&] { return !screen->loading() && screen->bubbles().size() == 4; }));
        MessageBubble *reply = screen->bubbles().last();
        QCOMPARE(reply->roleLabel()->text(), QString("管理员"));
        QVERIFY(reply->contentLabel()->paragraph().contains("这只股票还能拿吗"));
        QCOMPARE(reply->thumbnails().size(), 1);
    }

    // Flag 1 alone marks the operator. Other values, and a missing flag, put the bubble on the
    // user's side.
    void bubbleSideFollowsTheFlag_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("role");
        QTest::newRow("flag 1") << R"({"flag":1,"content":"a"})" << "管理员";
        QTest::newRow("flag 0") << R"({"flag":0,"content":"a"})" << "我";
        QTest::newRow("flag 2") << R"({"flag":2,"content":"a"})" << "我";
        QTest::newRow("no flag") << R"({"content":"a"})" << "我";
    }
    void bubbleSideFollowsTheFlag()
    {
        QFETCH(QString, json);
        QFETCH(QString, role);
        MessageBubble bubble(MessageReply::fromJson(QJsonDocument::fromJson(json.toUtf8()).object()), {});
        QCOMPARE(bubble.roleLabel()->text(), role);
    }

    void picturesOfABubble()
    {
        // The picture list is split at commas, trimmed and freed of blank parts, so these three
        // parts give two pictures. A path gets the storage address in front, while a full address
        // stays as it is. Without content there is no text label at all.
        const MessageReply reply = MessageReply::fromJson(
            QJsonDocument::fromJson("{\"flag\":1,\"imgs\":\"  /a/b.png , ,https://x.cn/c.png\"}").object());
        MessageBubble bubble(reply, {});
        QCOMPARE(bubble.thumbnails().size(), 2);
        QCOMPARE(bubble.thumbnails()[0]->address(), m_app->server().storage().url() + "/a/b.png");
        QCOMPARE(bubble.thumbnails()[1]->address(), QString("https://x.cn/c.png"));
        QVERIFY(!bubble.contentLabel());
    }

    void timeLine_data()
    {
        QTest::addColumn<QString>("replyDate");
        QTest::addColumn<QString>("shown");
        // The year and the seconds are dropped, and both date forms lead to the same short text. A
        // date that cannot be read gives an empty text instead of a wrong one.
        QTest::newRow("space form") << "2024-03-07 09:05:00" << "03-07 09:05";
        QTest::newRow("ISO form") << "2024-12-31T23:59:30" << "12-31 23:59";
        QTest::newRow("unparsable") << "yesterday" << "";
        QTest::newRow("missing") << "" << "";
    }
    void timeLine()
    {
        QFETCH(QString, replyDate);
        QFETCH(QString, shown);
        QJsonObject o{{"content", "a"}};
        // For the empty row the key is left out altogether, so that row covers a missing date and
        // not an empty string.
        if (!replyDate.isEmpty())
            o.insert("replyDate", replyDate);
        const MessageReply reply = MessageReply::fromJson(o);
        QCOMPARE(MessageBubble::timeText(reply.replyDate), shown);
        MessageBubble bubble(reply, {});
        QCOMPARE(bubble.timeLabel() != nullptr, !shown.isEmpty());
    }
};

// The test class is declared in a .cpp file, so the code that moc generates for it has to be
// included below, or the Q_OBJECT members would have no definitions.
QTEST_MAIN(TestMessagesScreen)
#include "test_messages_screen.moc"
