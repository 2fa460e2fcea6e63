/*
 * Drives the registration form, the password reset form and the two legal texts through mouse
 * clicks and key presses, then compares toasts, navigation and the messages that reached the
 * server. init() builds a new ProgramWindow for every test and data row, and the tests reach the
 * router, the user, the socket and the server through it. A typical test opens a form over the
 * login screen, asks for an SMS code, reads that code back from the server, submits, and waits for
 * the toast and then for the page. Timings and the invitation rule live outside the window, so
 * init() and cleanup() have to set them around each test.
 */
#include "core/base/Timings.h"
#include "core/link/InvitationRanking.h"
#include "core/link/ServerSettings.h"
#include "core/storage/StorageService.h"
#include "core/ui/LabeledTextField.h"
#include "core/ui/PageAppBar.h"
#include "core/ui/PrimaryButton.h"
#include "core/ui/Theme.h"
#include "screens/login/LoginScreen.h"
#include "screens/register/AgreementRow.h"
#include "screens/register/ForgotPasswordScreen.h"
#include "screens/register/RegisterScreen.h"
#include "screens/register/SmsCodeButton.h"
#include "screens/texts/LegalTextPage.h"
#include "tests/support/DisabledLook.h"
#include "tests/support/OnScreen.h"
#include "tests/support/ProgramWindow.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using namespace std::chrono_literals;

namespace {
// Registering this number is expected to succeed, so it must have no account when a test starts.
// It has eleven digits, which the form's phone check accepts.
const QString newPhone = QStringLiteral("13700000001");

// Clears first because keyClicks() inserts at the cursor, and the phone field can open with the
// last registered number in it. An empty text therefore leaves an empty field.
void typeInto(QLineEdit *field, const QString &text)
{
    field->clear();
    QTest::keyClicks(field, text);
}
} // namespace

// The registration and reset screens and the two texts, driven by clicks and
// keys in the program's window against the devserver.
class TestRegisterScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramWindow> m_program;

    // Valid between init() and cleanup(); outside them the pointer is null.
    ProgramWindow &program() { return *m_program; }
    // Counts the requests of one action that the server has received on its "/ws" path. Several
    // tests compare this with fixed numbers such as 0 or 1, which relies on a count that starts at
    // zero for each test.
    qsizetype requests(const QString &action) const
    {
        return m_program->server().receivedRequests(QStringLiteral("/ws"), action).size();
    }

    // From the login screen, as the user gets there.
    template<typename Screen>
    Screen *openFromLogin(const QString &path)
    {
        // go() makes login the page underneath and push() lays the form over it, so that a
        // successful submit or the back button has a login screen to return to.
        program().router().go(QStringLiteral("/login"));
        program().router().push(path);
        return program().page<Screen>();
    }

    // Works for both forms, as they share SmsFormScreen. A failing QVERIFY or QCOMPARE in here
    // returns from this helper alone: the test is marked as failed, but its next lines still run.
    void requestCode(SmsFormScreen *screen, const QString &phone)
    {
        typeInto(screen->phoneField(), phone);
        // Compares with the count before the click, because a test may already have sent a
        // request. After the timed-out one, for example, this is 1 and the check below expects 2.
        const qsizetype before = requests(QStringLiteral("SendPhoneCode"));
        QTest::mouseClick(screen->smsCodeButton(), Qt::LeftButton);
        QVERIFY(program().toastShows(QStringLiteral("已发送")));
        QCOMPARE(requests(QStringLiteral("SendPhoneCode")), before + 1);
        // The code is read from the server, which has it once the toast has reported the sending.
        // Reading it before the toast could give an empty text.
        typeInto(screen->smsCodeField(), program().smsCodeFor(phone));
    }

    // Fills in a form that should pass the form's own checks, with the same password in both
    // fields. The invitation code may be empty as long as the rule does not require one.
    void fillRegistration(RegisterScreen *screen, const QString &phone, const QString &password, const QString &invite)
    {
        requestCode(screen, phone);
        typeInto(screen->passwordField(), password);
        typeInto(screen->confirmationField(), password);
        typeInto(screen->inviteCode()->field(), invite);
        // A click toggles the box, so a box that is already ticked must not be clicked again.
        if (!screen->agreementRow()->agreed())
            QTest::mouseClick(screen->agreementRow()->checkBox(), Qt::LeftButton);
        QVERIFY(screen->agreementRow()->agreed());
    }

    // Changes the shared rule and tells the open forms. The order matters: a listener that reads
    // the rule on the signal would otherwise still find the old value.
    void setInviteRequired(bool required)
    {
        ServerSettings::current().inviteCodeRequired = required;
        emit ServerSettings::notifier().changed();
    }

private slots:
    // Qt Test calls this before every test function and again before every data row, so no row
    // sees the window or the server state of the row before.
    void init()
    {
        m_program = std::make_unique<ProgramWindow>();
        // The countdown has more than 100 steps, so at 2 ms a step it is over in a fraction of a
        // second. A test that needs the countdown to last sets a slower tick itself.
        Timings::current().smsCountdownTick = 2ms;
        Timings::current().resetReturnDelay = 50ms;
        setInviteRequired(false);
    }

    // The window goes first, so no screen is left to react to the signal that follows. The rule
    // outlives the window and may have been switched on by a row or by the server's push, hence
    // the reset.
    void cleanup()
    {
        m_program.reset();
        setInviteRequired(false);
    }

    // The first five rows also break at least one later check, so the expected toast proves the
    // order and not just the check. The "phone" row, for example, has valid passwords and a code
    // but lacks the required invitation code, and must still report the phone.
    void registrationChecksInOrder_data()
    {
        QTest::addColumn<bool>("agree");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("required");
        QTest::addColumn<QString>("toast");
        // 25 characters are more than the 20 that the reset form accepts, which shows that
        // registration has no such limit.
        const QString longPassword(25, u'p');
        QTest::newRow("agreement before the phone") << false << "123" << "" << "" << "" << true << "请先同意用户协议";
        // Ten digits, one fewer than a valid number.
        QTest::newRow("phone") << true << "1380000000" << "123456" << "123456" << "1" << true << "手机号不合法";
        QTest::newRow("short password") << true << newPhone << "12345" << "12345" << "" << true << "密码至少6位";
        QTest::newRow("no upper limit, mismatch") << true << newPhone << longPassword << "x" << "" << true << "两次密码不一致";
        // Two spaces count as no code at all, so the form must not settle for a text that is
        // merely not empty.
        QTest::newRow("code, even with spaces") << true << newPhone << longPassword << longPassword << "  " << true << "请输入验证码";
        QTest::newRow("invitation last") << true << newPhone << longPassword << longPassword << "111111" << true << "请填写邀请码";
        // All checks pass: the server answers (no code was sent to this phone).
        QTest::newRow("not required") << true << newPhone << longPassword << longPassword << "111111" << false << "验证码错误";
    }
    // Fills the form from the row, submits once and checks the toast. The invitation field is left
    // empty throughout, so the rule alone decides whether that last check fails.
    void registrationChecksInOrder()
    {
        QFETCH(bool, agree);
        QFETCH(QString, phone);
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, code);
        QFETCH(bool, required);
        QFETCH(QString, toast);
        auto *screen = openFromLogin<RegisterScreen>(QStringLiteral("/register"));
        QVERIFY(screen);
        // Set after the form is open, so the label check below also shows that an open form
        // follows a change of the rule at once, without a wait.
        setInviteRequired(required);
        QCOMPARE(screen->inviteCode()->label()->text(), required ? QStringLiteral("邀请码（必填）") : QStringLiteral("邀请码（选填）"));
        typeInto(screen->phoneField(), phone);
        typeInto(screen->passwordField(), password);
        typeInto(screen->confirmationField(), confirmation);
        typeInto(screen->smsCodeField(), code);
        // Relies on the box being unticked in a newly opened form; the click would otherwise take
        // the agreement away.
        if (agree)
            QTest::mouseClick(screen->agreementRow()->checkBox(), Qt::LeftButton);
        QTest::mouseClick(screen->submitButton(), Qt::LeftButton);
        QVERIFY(program().toastShows(toast));
        // The row without a required invitation is the one that gets past the form's checks, so it
        // alone may send a request. Zero for the others shows that they were refused before
        // anything went out.
        QCOMPARE(requests(QStringLiteral("Reg")), required ? 0 : 1);
        // The toast can appear while the submission is still finishing, so the state is compared
        // after loading has ended.
        QVERIFY(waitUntil([&] { return !screen->isLoading(); }));
        QCOMPARE(program().page<RegisterScreen>(), screen); // a failure stays on the screen
        QCOMPARE(screen->passwordField()->text(), password);
    }

    // Checks that a running countdown blocks a second request by either way in, and that the
    // button returns to its first state at zero.
    void countdownIgnoresPressesAndEnds()
    {
        auto *screen = openFromLogin<RegisterScreen>(QStringLiteral("/register"));
        // Slower than the tick from init(), so that the countdown is still running during the
        // checks below. With more than 100 steps left it lasts about a second or longer. It is set
        // before the request that starts the countdown.
        Timings::current().smsCountdownTick = 10ms;
        requestCode(screen, newPhone);
        SmsCodeButton *button = screen->smsCodeButton();
        QVERIFY(button->countdown() > 100);
        QVERIFY(looksDisabled(button));
        QVERIFY(button->text().endsWith(u's'));
        QTest::mouseClick(button, Qt::LeftButton);
        // Calls the screen directly, since the disabled button already swallows the click above.
        // The screen must refuse by itself as well, or the count below would be 2.
        QCoro::waitFor(screen->requestSmsCode());
        QCOMPARE(requests(QStringLiteral("SendPhoneCode")), 1);
        QVERIFY(waitUntil([&] { return button->isEnabled(); }));
        QCOMPARE(button->countdown(), 0);
        QCOMPARE(button->text(), QStringLiteral("获取验证码"));
    }

    // Leaves the form during a countdown and opens it again. The new form knows nothing of the
    // earlier request, so the server is the one to refuse, and that refusal must not start a
    // countdown.
    void refusedCodeAfterReturningLeavesTheButtonEnabled()
    {
        // Long enough that the second request for the same phone falls within the interval.
        program().server().registration().setCodeRepeatInterval(60000);
        auto *screen = openFromLogin<RegisterScreen>(QStringLiteral("/register"));
        requestCode(screen, newPhone);
        QVERIFY(!screen->smsCodeButton()->isEnabled());

        QTest::mouseClick(screen->appBar()->backButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return program().page<LoginScreen>(); }));
        // Goes through the login screen's own link instead of openFromLogin(), as a user would.
        // The old screen pointer must not be used after the back button, so it is replaced on the
        // next line.
        QTest::mouseClick(program().page<LoginScreen>()->findChild<QPushButton *>(QStringLiteral("registerLink")), Qt::LeftButton);
        screen = program().page<RegisterScreen>();
        QVERIFY(screen);
        QVERIFY(screen->smsCodeButton()->isEnabled()); // the count is not kept
        typeInto(screen->phoneField(), newPhone);
        QTest::mouseClick(screen->smsCodeButton(), Qt::LeftButton);
        QVERIFY(program().toastShows(QStringLiteral("验证码发送过于频繁，请稍后再试")));
        // The toast may come before the request is marked as finished, and the button's final
        // state counts from then on.
        QVERIFY(waitUntil([&] { return !screen->smsCodeButton()->requesting(); }));
        QVERIFY(screen->smsCodeButton()->isEnabled());
        QCOMPARE(screen->smsCodeButton()->countdown(), 0);
    }

    // A code request that the server's SMS gateway timed out sent nothing: no countdown.
    void aTimedOutCodeRequestStartsNoCountdown_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("registration") << "/register";
        QTest::newRow("reset") << "/forgot-password";
    }
    void aTimedOutCodeRequestStartsNoCountdown()
    {
        QFETCH(QString, path);
        program().server().registration().setSmsTimeout(true);
        program().router().go(QStringLiteral("/login"));
        program().router().push(path);
        // Asks for the shared base type, so one test body serves both paths.
        auto *screen = program().page<SmsFormScreen>();
        QVERIFY(screen);
        typeInto(screen->phoneField(), newPhone);
        QTest::mouseClick(screen->smsCodeButton(), Qt::LeftButton);
        QVERIFY(program().toastShows(QStringLiteral("发送失败")));
        QVERIFY(waitUntil([&] { return !screen->smsCodeButton()->requesting(); }));
        QCOMPARE(screen->smsCodeButton()->countdown(), 0);
        QVERIFY(screen->smsCodeButton()->isEnabled());
        QCOMPARE(screen->smsCodeButton()->text(), QStringLiteral("获取验证码"));
        // One received request shows that the failure came from the server's answer and not from a
        // check in the form.
        QCOMPARE(requests(QStringLiteral("SendPhoneCode")), 1);

        // Once the gateway answers again a code goes out.
        program().server().registration().setSmsTimeout(false);
        // requestCode() itself verifies the second request: it expects the count to go from 1 to 2
        // and a code to be there for this phone.
        requestCode(screen, newPhone);
        QVERIFY(!screen->smsCodeButton()->isEnabled());
    }

    // Follows one account through the form, the message on the wire, the stored phone number and
    // the first login, so the steps depend on each other and on their order.
    void registeringReturnsToLoginAndTheAccountLogsIn()
    {
        auto *screen = openFromLogin<RegisterScreen>(QStringLiteral("/register"));
        // Passwords go as typed, spaces and all.
        const QString password = QStringLiteral(" pass word ");
        fillRegistration(screen, newPhone, password, QString());
        // Kept before submitting, because the server drops the code once it has been used, as the
        // check further down shows.
        const QString code = program().smsCodeFor(newPhone);
        QVERIFY(program().screenshot(QStringLiteral("register_screen")));
        QTest::mouseClick(screen->submitButton(), Qt::LeftButton);
        QVERIFY(program().toastShows(QStringLiteral("注册成功")));
        QVERIFY(waitUntil([&] { return program().page<LoginScreen>(); }));
        // Depth 1 means that the form was taken off the stack. A login screen pushed over the form
        // would also satisfy the page check above, but would leave a greater depth.
        QCOMPARE(program().router().depth(), 1);

        // Takes the last message on the connection, so nothing may be sent between the
        // registration and this line. The check compares the raw text, which makes the order of
        // the keys and the absence of spaces part of the expectation.
        const QByteArray sent = program().server().lastConnection(QStringLiteral("/ws"))->receivedJson().last();
        QVERIFY2(sent.contains(R"("Body":{"UserPhone":"13700000001","UserPass":" pass word ","UserCode":")" + code.toUtf8()
                               + R"(","InviteCode":"","Platform":"macos"})"),
                 sent.constData());
        // The number is not necessarily stored by the time the login screen shows, hence the wait.
        QVERIFY(waitUntil([] { return StorageService::instance().get<QString>(QStringLiteral("last_phone")) == newPhone; }));
        QVERIFY(program().smsCodeFor(newPhone).isEmpty()); // used once

        // login() returns the error text, so an empty text means success.
        QCOMPARE(program().login(newPhone, password), QString());
        QVERIFY(program().user().isLoggedIn());
        QCOMPARE(program().user().user()->personId, std::optional<qint64>(10003));
        QCOMPARE(program().user().user()->yaoqin, 1);

        // The next start of the form offers the phone again.
        program().user().logout();
        auto *again = openFromLogin<RegisterScreen>(QStringLiteral("/register"));
        QCOMPARE(again->phoneField()->text(), newPhone);
    }

    // Covers the rule as the server announces it, then a refused and an accepted invitation code
    // in the same form.
    void requiredInvitationCodes()
    {
        // Both switches are set before the connection is made, since the push goes out on
        // connecting.
        program().server().registration().setRequireInviteCode(true);
        program().server().registration().setVersionPush(true);
        auto *screen = openFromLogin<RegisterScreen>(QStringLiteral("/register"));
        QCOMPARE(screen->inviteCode()->label()->text(), QStringLiteral("邀请码（选填）"));
        // The server's version push on connecting tells the rule.
        QVERIFY(QCoro::waitFor(program().socket().ensureConnected()));
        QVERIFY(waitUntil([&] { return screen->inviteCode()->label()->text() == QStringLiteral("邀请码（必填）"); }));
        QCOMPARE(screen->inviteCode()->field()->placeholderText(), QStringLiteral("请输入邀请码"));

        // "9999" is not empty and so passes the form's check; the refusal comes from the server.
        fillRegistration(screen, newPhone, QStringLiteral("123456"), QStringLiteral("9999"));
        QTest::mouseClick(screen->submitButton(), Qt::LeftButton);
        QVERIFY(program().toastShows(QStringLiteral("邀请码无效")));
        // The form is submitted a second time below, so the first submission must have ended.
        QVERIFY(waitUntil([&] { return !screen->isLoading(); }));

        // Nothing but the invitation code is retyped. The second submission succeeds with the same
        // SMS code, so a refused registration must not use that code up.
        typeInto(screen->inviteCode()->field(), QStringLiteral("2001"));
        QTest::mouseClick(screen->submitButton(), Qt::LeftButton);
        QVERIFY(program().toastShows(QStringLiteral("注册成功")));
        QVERIFY(waitUntil([&] { return program().page<LoginScreen>(); }));

        // The ranking includes the caller's own count, so an account has to be logged in before it
        // is asked for.
        QCOMPARE(program().login(QStringLiteral("13500000001"), QStringLiteral("123456")), QString());
        const Outcome<RankingResult> ranking = outcomeOf(getRanking(program().socket()));
        QVERIFY(ranking.ok());
        QCOMPARE(ranking.value->myInviteCount, 59);
        QCOMPARE(ranking.value->entries.first().inviteCount, 59);
    }

    // The reset is sent as the same "Reg" action as a registration, which is why the request
    // counts and the message check look for that.
    void resetSetsTheNewPassword()
    {
        auto *screen = openFromLogin<ForgotPasswordScreen>(QStringLiteral("/forgot-password"));
        QVERIFY(screen);
        QVERIFY(screen->phoneField()->text().isEmpty());
        const QString phone = QStringLiteral("13900000000");
        requestCode(screen, phone);
        // 21 characters are one too many. The form refuses them without sending anything, so the
        // SMS code typed above stays usable for the second try.
        typeInto(screen->passwordField(), QString(21, u'n'));
        typeInto(screen->confirmationField(), QString(21, u'n'));
        QTest::mouseClick(screen->submitButton(), Qt::LeftButton);
        QVERIFY(program().toastShows(QStringLiteral("密码需6-20位")));
        QCOMPARE(requests(QStringLiteral("Reg")), 0);

        // Exactly 20 characters, the longest password that the reset accepts.
        const QString password(20, u'n');
        typeInto(screen->passwordField(), password);
        typeInto(screen->confirmationField(), password);
        QVERIFY(program().screenshot(QStringLiteral("forgot_password_screen")));
        QTest::mouseClick(screen->submitButton(), Qt::LeftButton);
        QVERIFY(program().toastShows(QStringLiteral("密码重置成功")));
        QVERIFY(waitUntil([&] { return program().page<LoginScreen>(); }));
        const QByteArray sent = program().server().lastConnection(QStringLiteral("/ws"))->receivedJson().last();
        QVERIFY(sent.contains(R"("InviteCode":"","Platform":"macos"})"));

        // Tried before the new password: if this login succeeded, the reset would not have
        // replaced anything.
        QCOMPARE(program().login(phone, QStringLiteral("123456")), QStringLiteral("密码错误"));
        QCOMPARE(program().login(phone, password), QString());
    }

    void resetRefusalWithoutTextGivesTheDefault()
    {
        // Replaces the server's own handling with a refusal that has no body, so the form has no
        // server text to show and must use its own. The SMS code below is never looked at, and no
        // code needs to be requested.
        program().server().setHandler(QStringLiteral("Reg"), [](DevConnection &c, const NetSocketMessage &m) { c.reply(m, false); });
        auto *screen = openFromLogin<ForgotPasswordScreen>(QStringLiteral("/forgot-password"));
        typeInto(screen->phoneField(), QStringLiteral("13900000000"));
        typeInto(screen->passwordField(), QStringLiteral("abcdef"));
        typeInto(screen->confirmationField(), QStringLiteral("abcdef"));
        typeInto(screen->smsCodeField(), QStringLiteral("123456"));
        QTest::mouseClick(screen->submitButton(), Qt::LeftButton);
        QVERIFY(program().toastShows(QStringLiteral("注册失败")));
        QVERIFY(waitUntil([&] { return !screen->isLoading(); }));
        QCOMPARE(program().page<ForgotPasswordScreen>(), screen);
        QCOMPARE(screen->passwordField()->text(), QStringLiteral("abcdef"));
    }

    // In a narrow window the agreement line wraps inside the form; Tab reaches its box and Space ticks it.
    void theAgreementRowWrapsAndTakesTheKeyboard()
    {
        auto *screen = openFromLogin<RegisterScreen>(QStringLiteral("/register"));
        QVERIFY(screen);
        AgreementRow *row = screen->agreementRow();
        program().window().resize(300, 700);
        QVERIFY(waitUntil([&] { return screen->width() <= 300; }));
        // Lets pending layout and scroll events run, as the positions below are read once and not
        // waited for.
        QTest::qWait(20);
        // True when the whole widget lies inside the visible part of the scroll area. A widget
        // that is cut off at the edge or needs scrolling fails.
        const auto inView = [&](QWidget *w) {
            auto *scroll = screen->findChild<QScrollArea *>();
            const QRect shown(w->mapTo(scroll->viewport(), QPoint(0, 0)), w->size());
            return scroll->viewport()->rect().contains(shown);
        };
        QVERIFY(inView(row->checkBox()));
        QVERIFY(inView(row->agreementLink()));
        QVERIFY(inView(row->privacyLink()));
        // The second link goes to a line of its own, whole and clear of the first.
        const QRect first(row->agreementLink()->mapTo(row, QPoint(0, 0)), row->agreementLink()->size());
        // Both rectangles are in the row's coordinates, so they can be compared. QRect::bottom()
        // is top + height - 1: a first link at 0 with a height of 20 ends at 19, and a line below
        // it starts at 20.
        const QRect second(row->privacyLink()->mapTo(row, QPoint(0, 0)), row->privacyLink()->size());
        QVERIFY(second.top() >= first.bottom());
        QVERIFY(row->rect().contains(first) && row->rect().contains(second));

        // Starting in the invitation field, a single Tab must reach the box, so no other widget
        // may take the focus between the two.
        screen->inviteCode()->field()->setFocus();
        QTest::keyClick(screen->inviteCode()->field(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(row->checkBox()));
        QTest::keyClick(row->checkBox(), Qt::Key_Space);
        QVERIFY(row->agreed());
        // Unticks the box again, so that the click on the text further down has to tick it.
        QTest::keyClick(row->checkBox(), Qt::Key_Space);
        QVERIFY(!row->agreed());
        // The text beside the links ticks it too.
        QLabel *text = row->findChild<QLabel *>();
        // findChild() returns whichever label it meets first; the check of the text makes sure
        // that it is the agreement sentence.
        QVERIFY(text && text->text().startsWith(QStringLiteral("我已阅读并同意")));
        QTest::mouseClick(text, Qt::LeftButton);
        QVERIFY(row->agreed());
        QVERIFY(program().screenshot(QStringLiteral("register_screen_narrow")));
    }

    // The pages' scroll bars have the theme's look: a slim handle, no arrows, no blue groove.
    void scrollBarsHaveTheThemesLook_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("window");
        QTest::newRow("agreement text") << "/agreement" << QSize(480, 900);
        // A height of 420 is too small for the form, which forces a scroll bar. The agreement text
        // is long enough to need one at 900.
        QTest::newRow("short registration form") << "/register" << QSize(480, 420);
    }
    void scrollBarsHaveTheThemesLook()
    {
        QFETCH(QString, path);
        QFETCH(QSize, window);
        program().window().resize(window);
        program().router().go(QStringLiteral("/login"));
        program().router().push(path);
        QWidget *page = program().router().currentPage();
        auto *scroll = page->findChild<QScrollArea *>();
        QVERIFY(scroll);
        QScrollBar *bar = scroll->verticalScrollBar();
        // A maximum above 0 means that the content is taller than the view. Without that the
        // handle would not leave any groove to compare.
        QVERIFY(waitUntil([&] { return bar->isVisible() && bar->maximum() > 0; }));
        QTest::qWait(20);
        QCOMPARE(bar->width(), Theme::scrollBarWidth);
        const QImage shown = shownPixels(bar);
        // The handle at the top, the groove below it.
        QCOMPARE(shown.pixelColor(bar->width() / 2, 4), Theme::scrollBarHandle);
        // The bar is at its top position, so 4 pixels above its lower end lies in the groove. The
        // groove must have the page's own background colour, read here near the page's lower left
        // corner.
        QCOMPARE(shown.pixelColor(bar->width() / 2, bar->height() - 4), shownPixels(page).pixelColor(4, page->height() - 4));
    }

    void textsOpenWithoutLogin_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("link");
        QTest::newRow("agreement") << "/agreement" << "服务协议" << "agreementLink";
        QTest::newRow("privacy") << "/privacy" << "隐私政策" << "privacyLink";
    }
    void textsOpenWithoutLogin()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QFETCH(QString, link);
        QVERIFY(!program().user().isLoggedIn());
        // Uses go() without a login page underneath, and the path is compared afterwards, so a
        // redirect of a user who is not logged in would be noticed.
        program().router().go(path);
        auto *page = program().page<LegalTextPage>();
        QVERIFY(page);
        QCOMPARE(program().router().currentLocation().path, path);
        QCOMPARE(page->appBar()->title()->text(), title);
        const QList<QLabel *> labels = page->labels();
        QCOMPARE(labels.first()->text(), QStringLiteral("更新日期：2026年7月"));
        QStringList headings;
        for (QLabel *label : labels) {
            QCOMPARE(label->textInteractionFlags(), Qt::NoTextInteraction);
            // Chapter headings are recognised by their first character alone, so a paragraph that
            // starts with it would be counted too and break the number below.
            if (label->text().startsWith(QStringLiteral("第")))
                headings.append(label->text());
        }
        QCOMPARE(headings.size(), 6);
        QVERIFY(headings.first().startsWith(QStringLiteral("第一章 ")));
        QVERIFY(headings.last().startsWith(QStringLiteral("第六章 ")));
        // mid(1) drops the slash: "/agreement" gives "agreement_page".
        QVERIFY(program().screenshot(path.mid(1) + QStringLiteral("_page")));

        // The registration form's link opens it, and back returns to the form.
        auto *form = openFromLogin<RegisterScreen>(QStringLiteral("/register"));
        QTest::mouseClick(form->agreementRow()->findChild<QPushButton *>(link), Qt::LeftButton);
        QVERIFY(program().page<LegalTextPage>());
        QVERIFY(!form->agreementRow()->agreed()); // a link is no tick
        QTest::mouseClick(program().page<LegalTextPage>()->appBar()->backButton(), Qt::LeftButton);
        // Compares the pointer, not just the type: the form must have stayed alive under the text,
        // so that what the user has entered is not lost.
        QVERIFY(waitUntil([&] { return program().page<RegisterScreen>() == form; }));
    }
};

// Supplies main() with a QApplication, which widgets need. The .moc include below is required
// because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestRegisterScreen)
#include "test_register_screen.moc"
