/*
 * Drives the account settings sheet through a complete program window and checks three sides: what
 * the user sees, what reached the devserver and what the client's user state holds. Each test
 * function, and each data row, gets a fresh ProgramWindow from init, so accounts and request
 * counts start anew. Tests of the sheet go through openSettings first, which logs in and fills
 * m_panel; the tab and dialog helpers rely on that pointer. Server work is asynchronous, so
 * results are awaited with waitUntil or a toast before they are compared.
 */
#include "core/base/Timings.h"
#include "core/link/AccountRequests.h"
#include "core/ui/BottomSheet.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/PrimaryButton.h"
#include "screens/account/AccountSettingsPanel.h"
#include "screens/home/HomeMenu.h"
#include "screens/home/HomePage.h"
#include "screens/login/LoginScreen.h"
#include "screens/register/SmsCodeButton.h"
#include "tests/support/ProgramWindow.h"
#include "tests/support/TestSupport.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QWheelEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace std::chrono_literals;

namespace {
const QString phone = QStringLiteral("13800000000");

// Typed as one key press carrying the text (QTest's own typing knows only ASCII).
void typeInto(QLineEdit *field, const QString &text)
{
    field->clear();
    // Key_unknown with a text reaches the field as one insertion, so Chinese characters and
    // surrogate pairs go in whole.
    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, text, Qt::NoModifier);
    // The field may cut the text at its maxLength, which counts UTF-16 units; a cut is accepted
    // here, any other change to the typed text is not.
    QCOMPARE(field->text(), text.left(field->maxLength()));
}
} // namespace

// The account settings sheet opened from the home page's menu, driven by
// clicks and keys against the devserver.
class TestAccountSettings : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramWindow> m_program;
    // A QPointer, because the sheet deletes the panel when it closes: the pointer turning null is
    // how the tests see the closing.
    QPointer<AccountSettingsPanel> m_panel;

    ProgramWindow &program() { return *m_program; }
    // Counts the messages of one action that the server has received on /ws since this test's
    // program started; 0 shows that the client held a request back.
    qsizetype requests(const QString &action) const
    {
        return m_program->server().receivedRequests(QStringLiteral("/ws"), action).size();
    }
    // The server's own record of the account, to check what was stored and not only what the
    // client shows.
    DevAccount *account(const QString &p) { return program().server().sessions().accounts().byPhone(p); }

    // Logs in with the password 123456 and goes through the home page's menu as a user would.
    void openSettings(const QString &who = phone)
    {
        QVERIFY(program().openHome(who, QStringLiteral("123456")));
        auto *home = program().page<HomePage>();
        QVERIFY(home);
        QTest::mouseClick(home->menuButton(), Qt::LeftButton);
        QVERIFY(home->menu());
        QTest::mouseClick(home->menu()->item(QStringLiteral("settings")), Qt::LeftButton);
        // The assignment inside the condition is intended: each poll looks the panel up again and
        // keeps the result in m_panel. Being found does not mean being shown, hence the second
        // wait.
        QVERIFY(waitUntil([&] { return (m_panel = program().window().findChild<AccountSettingsPanel *>()); }));
        QVERIFY(waitUntil([&] { return m_panel->isVisible(); }));
    }

    void selectTab(int tab)
    {
        QTest::mouseClick(m_panel->tabChips()[tab], Qt::LeftButton);
        QCOMPARE(m_panel->tab(), tab);
    }

    // Waits for the panel to be destroyed; a sheet that is merely hidden does not count as closed.
    bool panelClosed()
    {
        return waitUntil([&] { return m_panel.isNull(); });
    }

    // Polls for a dialog that is already visible. The result of the wait is not looked at, so the
    // caller has to check for null when no dialog came up.
    OverlayDialog *dialog()
    {
        OverlayDialog *found = nullptr;
        waitUntil([&] { return (found = program().window().findChild<OverlayDialog *>()) && found->isVisible(); });
        return found;
    }

    void pressDialogButton(const QString &label)
    {
        OverlayDialog *d = dialog();
        QVERIFY(d);
        // The title has the same text as the confirming button; the loop below compares button
        // texts only, so the two do not get mixed up.
        QCOMPARE(d->title(), QStringLiteral("确认注销"));
        for (QPushButton *button : d->buttons())
            if (button->text() == label)
                return QTest::mouseClick(button, Qt::LeftButton);
        QFAIL("no such button");
    }

private slots:
    void init()
    {
        m_program = std::make_unique<ProgramWindow>();
        // A fast tick lets the countdown after sending a code run down quickly; a test that has to
        // look at the running count sets a longer one.
        Timings::current().smsCountdownTick = 2ms;
    }

    void cleanup() { m_program.reset(); }

    void nicknameOfSixteenCodePointsSavesAndStays()
    {
        openSettings();
        QCOMPARE(m_panel->currentNickname()->text(), QStringLiteral("当前昵称：缠论学员"));
        QVERIFY(program().screenshot(QStringLiteral("account_settings_nickname")));

        // 17 code points after trimming: nothing is sent.
        const QString sixteen = QString(15, QChar(0x7F20)) + QStringLiteral("😀");
        // The emoji takes two UTF-16 units, so the name has 15 + 2 = 17 units but 16 code points.
        // With the x it has 17 code points and must be refused; a check on QString::size() would
        // refuse the valid name too.
        typeInto(m_panel->nicknameField(), sixteen + QStringLiteral("x"));
        QTest::mouseClick(m_panel->saveNicknameButton(), Qt::LeftButton);
        QVERIFY(program().toastShows(QStringLiteral("昵称不能超过16个字符")));
        QCOMPARE(requests(QStringLiteral("UpdateAccount")), 0);

        // Two spaces on either side make 20 code points, yet the name is accepted: the limit
        // applies after trimming, and the request carries the trimmed name.
        typeInto(m_panel->nicknameField(), QStringLiteral("  ") + sixteen + QStringLiteral("  "));
        QTest::mouseClick(m_panel->saveNicknameButton(), Qt::LeftButton);
        QVERIFY(program().toastShows(QStringLiteral("修改成功")));
        QVERIFY(panelClosed());
        QCOMPARE(program().server().receivedRequests("/ws", "UpdateAccount").last().Body, QJsonValue(sixteen));
        QCOMPARE(program().user().user()->account, std::optional<QString>(sixteen));

        // A new login reads the name back from the server, which shows that it was stored there
        // and not just set in the client. An empty string from login means success.
        program().user().logout();
        QCOMPARE(program().login(phone, QStringLiteral("123456")), QString());
        QCOMPARE(program().user().user()->account, std::optional<QString>(sixteen));
    }

    void nicknameInUseKeepsTheSheetOpen()
    {
        openSettings();
        typeInto(m_panel->nicknameField(), QStringLiteral("股海明灯"));
        QTest::mouseClick(m_panel->saveNicknameButton(), Qt::LeftButton);
        QVERIFY(program().toastShows(QStringLiteral("该昵称已被使用")));
        // The button stops loading once the answer has been handled. Only then do the checks below
        // mean that the refusal left the sheet, the typed text and the old name alone.
        QVERIFY(waitUntil([&] { return !m_panel->saveNicknameButton()->isLoading(); }));
        QVERIFY(m_panel->isVisible());
        QCOMPARE(m_panel->nicknameField()->text(), QStringLiteral("股海明灯"));
        QCOMPARE(program().user().user()->account, std::optional<QString>(QStringLiteral("缠论学员")));
    }

    void anEmptyCodeAppliesTheSentName()
    {
        // Replaces the devserver's handler by one that reports success without a name in Code. The
        // client then has to take over the name it sent, as the last check of this test shows.
        program().server().setHandler(QStringLiteral("UpdateAccount"), [](DevConnection &c, const NetSocketMessage &m) {
            NetSocketMessage reply;
            reply.DoAction = m.DoAction;
            reply.ClientRequestID = m.ClientRequestID;
            reply.Success = true;
            reply.Code = QString();
            c.push(reply);
        });
        openSettings();
        typeInto(m_panel->nicknameField(), QStringLiteral("新名字"));
        QTest::mouseClick(m_panel->saveNicknameButton(), Qt::LeftButton);
        QVERIFY(program().toastShows(QStringLiteral("修改成功")));
        QCOMPARE(program().user().user()->account, std::optional<QString>(QStringLiteral("新名字")));
    }

    // No login happens here, so the socket has no connection. Both requests must end with an error
    // of their own at once, without anything arriving at the server.
    void accountRequestsNeedTheLink()
    {
        QCOMPARE(outcomeOf(updateAccount(program().socket(), QStringLiteral("x"))).error, std::optional<QString>("未连接"));
        QCOMPARE(outcomeOf(deleteAccount(program().socket())).error, std::optional<QString>("未连接"));
        QCOMPARE(requests(QStringLiteral("UpdateAccount")) + requests(QStringLiteral("DeleteAccount")), 0);
    }

    void passwordChecks_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("toast");
        // This row breaks two rules, a password of 5 characters and an empty code, and expects the
        // toast about the length: that check comes first.
        QTest::newRow("five characters, before the code") << "12345" << "12345" << "" << "密码至少6位";
        QTest::newRow("mismatch") << "123456" << "1234567" << "1" << "两次密码不一致";
        // Seven characters against six: passwords are compared untrimmed, while the code in the
        // next row is trimmed and two spaces count as no code.
        QTest::newRow("spaces are part of it") << "123456 " << "123456" << "1" << "两次密码不一致";
        QTest::newRow("code of spaces") << "123456" << "123456" << "  " << "请输入验证码";
    }
    void passwordChecks()
    {
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, code);
        QFETCH(QString, toast);
        openSettings();
        selectTab(1);
        typeInto(m_panel->newPasswordField(), password);
        typeInto(m_panel->confirmPasswordField(), confirmation);
        typeInto(m_panel->smsCodeField(), code);
        QTest::mouseClick(m_panel->changePasswordButton(), Qt::LeftButton);
        QVERIFY(program().toastShows(toast));
        // The toast shows that the click has been handled, so a password change would have been
        // sent by now.
        QCOMPARE(requests(QStringLiteral("Reg")), 0);
    }

    void passwordChangeWithTheSmsCode()
    {
        // With the 2 ms tick from init the count could be over before the checks below; one second
        // per tick keeps the button disabled meanwhile.
        Timings::current().smsCountdownTick = 1000ms;
        openSettings();
        selectTab(1);
        QCOMPARE(m_panel->phoneLine()->text(), QStringLiteral("手机号：138****0000"));
        QTest::mouseClick(m_panel->smsCodeButton(), Qt::LeftButton);
        QVERIFY(program().toastShows(QStringLiteral("验证码已发送")));
        QVERIFY(!m_panel->smsCodeButton()->isEnabled());
        // Called directly because a disabled button takes no clicks. The count of requests must
        // stay at 1, the one from the click above.
        QCoro::waitFor(m_panel->sendCode()); // during the count: nothing
        QCOMPARE(requests(QStringLiteral("SendPhoneCode")), 1);

        // The outer spaces belong to the password: the server must store them, and the login at
        // the end succeeds only with the exact text.
        const QString password = QStringLiteral(" new pass ");
        typeInto(m_panel->smsCodeField(), program().smsCodeFor(phone));
        typeInto(m_panel->newPasswordField(), password);
        typeInto(m_panel->confirmPasswordField(), password);
        QVERIFY(program().screenshot(QStringLiteral("account_settings_password")));
        QTest::mouseClick(m_panel->changePasswordButton(), Qt::LeftButton);
        QVERIFY(program().toastShows(QStringLiteral("密码修改成功")));
        QVERIFY(panelClosed());
        QCOMPARE(account(phone)->password, password);

        program().user().logout();
        QCOMPARE(program().login(phone, QStringLiteral("123456")), QStringLiteral("密码错误"));
        QCOMPARE(program().login(phone, password), QString());
    }

    // A short window: the sheet stays inside it and its content scrolls to the last button.
    void aShortWindowScrollsTheSheet()
    {
        openSettings();
        selectTab(1);
        BottomSheet *sheet = BottomSheet::enclosing(m_panel);
        QVERIFY(sheet);
        PrimaryButton *button = m_panel->changePasswordButton();
        QAbstractScrollArea *scroll = nullptr;
        // Climbs from the button to the nearest scroll area around it, so the test does not depend
        // on how deep the layout nests.
        for (QWidget *w = button->parentWidget(); w && !scroll; w = w->parentWidget())
            scroll = qobject_cast<QAbstractScrollArea *>(w);
        QVERIFY(scroll);
        // Both conditions are needed: the button can lie within the viewport while the viewport
        // itself sticks out of the sheet, or be scrolled out of a viewport that fits.
        const auto shownWhole = [&] {
            const QRect inSheet(button->mapTo(sheet->panel(), QPoint(0, 0)), button->size());
            const QRect inView(button->mapTo(scroll->viewport(), QPoint(0, 0)), button->size());
            return sheet->panel()->rect().contains(inSheet) && scroll->viewport()->rect().contains(inView);
        };
        // With room the whole tab shows and nothing scrolls.
        QVERIFY(waitUntil(shownWhole));
        QCOMPARE(scroll->verticalScrollBar()->maximum(), 0);

        program().window().resize(480, 320);
        // QRect::bottom() is top + height - 1, so in a window 320 high a sheet that fits ends at
        // 319 at most.
        QVERIFY(waitUntil([&] { return sheet->panel()->geometry().bottom() < program().window().height(); }));
        // The button has to be out of view first; otherwise the check after the wheel event would
        // pass without any scrolling.
        QVERIFY(waitUntil([&] { return !shownWhole(); }));
        const QPoint at = scroll->viewport()->rect().center();
        // One wheel notch is 120 and a negative y scrolls down, so this is ten notches in one
        // event. The scroll bar stops at its maximum, so too much does no harm.
        QWheelEvent wheel(at, scroll->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120 * 10), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(scroll->viewport(), &wheel);
        QVERIFY(waitUntil(shownWhole));
        QVERIFY(program().screenshot(QStringLiteral("account_settings_short_window")));
    }

    void deletionAsksFirst()
    {
        const QString gone = QStringLiteral("13900000000");
        openSettings(gone);
        selectTab(2);
        QVERIFY(program().screenshot(QStringLiteral("account_settings_delete")));
        QTest::mouseClick(m_panel->deleteButton(), Qt::LeftButton);
        pressDialogButton(QStringLiteral("取消"));
        // Time for a wrongly sent request to arrive; without it the count of 0 would prove little.
        QTest::qWait(50);
        QCOMPARE(requests(QStringLiteral("DeleteAccount")), 0);
        QVERIFY(m_panel);

        QTest::mouseClick(m_panel->deleteButton(), Qt::LeftButton);
        pressDialogButton(QStringLiteral("确认注销"));
        QVERIFY(program().toastShows(QStringLiteral("账号已注销")));
        QCOMPARE(program().router().currentLocation().path, QStringLiteral("/login"));
        QVERIFY(program().page<LoginScreen>());
        QVERIFY(!program().user().isLoggedIn());
        QVERIFY(panelClosed());
        // The same login that opened the sheet now fails, so the account is gone from the server
        // too.
        QCOMPARE(program().login(gone, QStringLiteral("123456")), QStringLiteral("用户不存在"));
    }

    void deletionAfterTheSheetClosedStillLandsOnLogin()
    {
        // The server answers late; the user closes the sheet meanwhile.
        DevServer &server = program().server();
        // The account is removed at once and only the answer is held back for 200 ms, which leaves
        // time to close the sheet in between.
        server.setHandler(QStringLiteral("DeleteAccount"), [&server](DevConnection &c, const NetSocketMessage &m) {
            server.sessions().accounts().remove(QStringLiteral("13800000000"));
            // The connection may be gone when the timer fires, so it is held by a QPointer and
            // tested first. The server as the timer's context cancels the call if the server is
            // destroyed earlier.
            QPointer<DevConnection> connection(&c);
            QTimer::singleShot(200, &server, [connection, m] {
                if (connection)
                    connection->reply(m, true);
            });
        });
        openSettings();
        selectTab(2);
        QTest::mouseClick(m_panel->deleteButton(), Qt::LeftButton);
        pressDialogButton(QStringLiteral("确认注销"));
        // The request must have arrived before the sheet closes, so that the closing falls between
        // request and answer.
        QVERIFY(waitUntil([&] { return requests(QStringLiteral("DeleteAccount")) == 1; }));
        QVERIFY(m_panel->deleteButton()->isLoading());
        QTest::mouseClick(m_panel->closeButton(), Qt::LeftButton);
        // From here on no panel exists; the toast, the move to /login and the logout have to
        // happen without it.
        QVERIFY(panelClosed());
        QVERIFY(program().toastShows(QStringLiteral("账号已注销")));
        QCOMPARE(program().router().currentLocation().path, QStringLiteral("/login"));
        QVERIFY(!program().user().isLoggedIn());
    }
};

QTEST_MAIN(TestAccountSettings)
#include "test_account_settings.moc"
