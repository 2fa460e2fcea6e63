/*
 * Drives the operator login through real key presses and clicks, with a development server
 * answering in the same process. Each test starts its own program, goes to the login route, fills
 * the three fields and presses the button, then judges the outcome by the toast, the route, the
 * stored sign-in and the number of requests the server received. To hold back or refuse an answer,
 * a test replaces the server's handler for that action.
 */
#include "admin/login/AdminLoginScreen.h"
#include "admin/shell/AdminHomeScreen.h"
#include "core/ui/CaptchaBox.h"
#include "core/ui/LineLimitedLabel.h"
#include "core/ui/PrimaryButton.h"
#include "devserver/DevCaptcha.h"
#include "tests/admin/AdminProgram.h"
#include "tests/support/Screenshots.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

// The operator login as an operator uses it, against the devserver.
class TestAdminLoginScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<AdminProgram> m_program;
    AdminProgram &program() { return *m_program; }
    // Looked up again on each call, so no test keeps a pointer to a page that navigation may have
    // removed.
    AdminLoginScreen *screen() { return program().page<AdminLoginScreen>(); }

    void openLogin()
    {
        program().router().go(QStringLiteral("/admin/login"));
        QVERIFY(screen());
        // The first captcha comes after the first frame.
        QVERIFY(waitUntil([&] { return screen()->captchaBox()->showsPicture(); }));
        // The baseline for the tests that later wait for a count of 2 as proof of a renewed
        // captcha.
        QCOMPARE(program().requests(QStringLiteral("GetImageCode")), 1);
    }

    // Types key by key, as an operator would. The text is added to what a field already holds, so
    // it expects fresh fields.
    void fill(const QString &account, const QString &password, const QString &captcha)
    {
        QTest::keyClicks(screen()->accountField(), account);
        QTest::keyClicks(screen()->passwordField(), password);
        QTest::keyClicks(screen()->captchaField(), captcha);
    }
    void pressLogin() { QTest::mouseClick(screen()->loginButton(), Qt::LeftButton); }

private slots:
    void init()
    {
        m_program = std::make_unique<AdminProgram>();
        QVERIFY(program().start());
        // The program opens on the ordinary login, which is why openLogin has to go to the
        // operator's route itself.
        QCOMPARE(program().path(), QStringLiteral("/login"));
    }
    // Dropping the whole program keeps replaced handlers and request counts from reaching the next
    // test.
    void cleanup() { m_program.reset(); }

    void emptyFieldsAreRefusedInOrder_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("captcha");
        QTest::addColumn<QString>("toast");
        // With all three fields empty only the account is asked for; the checks run account,
        // password, captcha and stop at the first failure.
        QTest::newRow("nothing") << "" << "" << "" << "请输入管理员账号";
        QTest::newRow("account of blanks") << "   " << "admin123" << "2580" << "请输入管理员账号";
        QTest::newRow("no password") << "admin" << "" << "2580" << "请输入密码";
        // Three blanks pass as a password, since it is not trimmed, so the complaint is about the
        // captcha, where blanks count as empty.
        QTest::newRow("captcha of blanks") << "admin" << "   " << "  " << "请输入图形验证码";
    }
    void emptyFieldsAreRefusedInOrder()
    {
        QFETCH(QString, account);
        QFETCH(QString, password);
        QFETCH(QString, captcha);
        QFETCH(QString, toast);
        openLogin();
        fill(account, password, captcha);
        pressLogin();
        QVERIFY(program().toastShows(toast));
        QVERIFY(!screen()->isLoading());
        // The refusal happens on the screen itself; no login request reaches the server.
        QCOMPARE(program().requests(QStringLiteral("AdminLogin")), 0);
    }

    void wrongCaptchaShowsTheServersTextAndRenewsIt()
    {
        openLogin();
        fill(QStringLiteral("admin"), QStringLiteral("admin123"), QStringLiteral("1111"));
        pressLogin();
        QVERIFY(program().toastShows(QStringLiteral("图形验证码错误")));
        QVERIFY(screen()->captchaField()->text().isEmpty());
        // The second GetImageCode is the renewal. It runs after the toast, so both the request and
        // the end of loading have to be waited for.
        QVERIFY(waitUntil([&] { return program().requests(QStringLiteral("GetImageCode")) == 2 && !screen()->isLoading(); }));
        QCOMPARE(program().path(), QStringLiteral("/admin/login"));
        QVERIFY(!program().admin().operatorInfo());
    }

    void signInReachesTheShellAndSurvivesARestart()
    {
        openLogin();
        // Blanks around the account are dropped; the password goes as typed.
        fill(QStringLiteral("  editor "), QStringLiteral("editor123"), devCaptchaAnswer);
        pressLogin();
        QVERIFY(waitUntil([&] { return program().path() == QStringLiteral("/admin"); }));
        auto *shell = program().page<AdminHomeScreen>();
        QVERIFY(shell && shell->showsFrame());
        QCOMPARE(shell->title()->text(), QStringLiteral("后台管理 — editor"));
        // The editor's qx is " 1, 3,,6", as the stored text below shows. Blanks and the empty
        // piece are ignored, which leaves three modules.
        QCOMPARE(shell->shownModules().size(), 3);
        const QString token = program().admin().operatorInfo()->token;
        QVERIFY(program().server->operators().operatorOfToken(token));
        // The sign-in may be written to storage after the route has changed, so its presence is
        // awaited before the text is compared.
        QVERIFY(waitUntil([&] { return program().persisted(QStringLiteral("admin_info")); }));
        // An exact comparison: qx is stored with its blanks and empty piece as the server sent it,
        // and tidied only when read.
        QCOMPARE(program().persistedText(QStringLiteral("admin_info")),
                 QStringLiteral(R"({"account":"editor","qx":" 1, 3,,6","aid":2,"token":"%1"})").arg(token));

        // A restart opens the back office again; the server takes the stored token on the new connection.
        program().server->setOpenSuccessOnControl(true);
        program().server->setHandler(QStringLiteral("AdminQuestionsList"),
                                     [](DevConnection &c, const NetSocketMessage &m) { c.reply(m, true); });
        // Starting the same program object again is the restart. The server object stays, so the
        // token it issued is still known to it.
        QVERIFY(program().start());
        program().router().go(QStringLiteral("/admin"));
        QVERIFY(program().page<AdminHomeScreen>());
        QVERIFY(program().page<AdminHomeScreen>()->showsFrame());
        QCOMPARE(program().admin().operatorInfo()->token, token);
        QVERIFY(QCoro::waitFor(program().socket().ensureConnected()));
        // Being connected is not enough: the server must first tie the operator to the new
        // connection, which happens a little later. lastConnection can be null until then.
        QVERIFY(waitUntil([&] {
            const DevConnection *c = program().server->lastConnection(QStringLiteral("/ws"));
            return c && program().server->operators().boundOperator(*c);
        }));
        NetSocketMessage request;
        request.DoAction = QStringLiteral("AdminQuestionsList");
        request.Body = QJsonValue(QStringLiteral("{}"));
        const Outcome<NetSocketMessage> reply = outcomeOf(program().socket().sendRequest(request));
        QVERIFY(reply.ok());
        QCOMPARE(reply.value->Success, std::optional<bool>(true));
    }

    void backArrowLeavesDuringASignIn()
    {
        openLogin();
        // A handler that never replies keeps the sign-in pending, so the loading state can be
        // observed and the screen left in the middle of it.
        program().server->setHandler(QStringLiteral("AdminLogin"), [](DevConnection &, const NetSocketMessage &) {});
        fill(QStringLiteral("admin"), QStringLiteral("admin123"), devCaptchaAnswer);
        pressLogin();
        QVERIFY(waitUntil([&] { return program().requests(QStringLiteral("AdminLogin")) == 1; }));
        QVERIFY(screen()->isLoading());
        QVERIFY(screen()->loginButton()->isLoading());
        QTest::mouseClick(screen()->backButton(), Qt::LeftButton);
        QCOMPARE(program().path(), QStringLiteral("/login"));
    }

    void timeOutShowsTheRequestsText()
    {
        // Shortened before the login is sent, so that the unanswered request gives up after 200 ms
        // and the test need not wait out the usual limit.
        Timings::current().requestTimeout = 200ms;
        openLogin();
        program().server->setHandler(QStringLiteral("AdminLogin"), [](DevConnection &, const NetSocketMessage &) {});
        fill(QStringLiteral("admin"), QStringLiteral("admin123"), devCaptchaAnswer);
        pressLogin();
        QVERIFY(program().toastShows(QStringLiteral("request timeout: AdminLogin")));
        // A time-out clears the captcha just as a refusal does, and the operator stays on the
        // screen to try again.
        QVERIFY(screen()->captchaField()->text().isEmpty());
        QVERIFY(waitUntil([&] { return !screen()->isLoading(); }));
        QCOMPARE(program().path(), QStringLiteral("/admin/login"));
    }

    void failedCaptchaLoadKeepsTheBox()
    {
        openLogin();
        // Replaced only after openLogin, so the first picture loads normally and just the reload
        // fails.
        program().server->setHandler(QStringLiteral("GetImageCode"), [](DevConnection &c, const NetSocketMessage &m) {
            c.reply(m, false, QJsonValue(QStringLiteral("busy")));
        });
        QTest::mouseClick(screen()->captchaBox(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return program().requests(QStringLiteral("GetImageCode")) == 2; }));
        // The server counts the request before its refusal gets back to the screen. Without this
        // pause the check could pass before the failure was handled at all.
        QTest::qWait(50);
        QVERIFY(screen()->captchaBox()->showsPicture());
    }

    void screenshot()
    {
        openLogin();
        fill(QStringLiteral("admin"), QStringLiteral("admin123"), devCaptchaAnswer);
        const QImage image = program().window->grab().toImage();
        // An empty result means that no picture was saved, which fails the test.
        QVERIFY(!saveScreenshot(image, QStringLiteral("admin_login")).isEmpty());
    }
};

QTEST_MAIN(TestAdminLoginScreen)
#include "test_admin_login_screen.moc"
