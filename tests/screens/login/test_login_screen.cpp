/*
 * Tests the login form with a coroutine in place of the user session, while captchas still come
 * over a real socket link from a local server. init() builds the server, the preferences channel,
 * the context, the routes and the window in that order and opens /login. The tests then type,
 * press and wait for toasts. What got through the form is read from fakeLogin.calls, and what was
 * asked of the server from its recorded GetImageCode requests. Two tables check the phone number
 * rule and the links to other pages.
 */
#include "core/app/AppContext.h"
#include "core/base/Delay.h"
#include "core/storage/PlatformChannels.h"
#include "core/ui/PrimaryButton.h"
#include "core/app/Router.h"
#include "core/base/Settings.h"
#include "core/link/SocketService.h"
#include "core/storage/StorageService.h"
#include "core/base/Timings.h"
#include "core/ui/ToastOverlay.h"
#include "devserver/DevCaptcha.h"
#include "devserver/DevServer.h"
#include "host/MemorySecretStore.h"
#include "host/PreferencesPlugin.h"
#include "core/ui/CaptchaBox.h"
#include "screens/login/LoginScreen.h"
#include "core/ui/PasswordToggle.h"
#include "core/base/PhoneNumber.h"
#include "screens/UserScreens.h"
#include "tests/support/TestSupport.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {
// What the fake user session was asked and how it answers.
struct FakeLogin {
    // One entry for each call, holding phone, password and captcha in that order.
    QList<QStringList> calls;
    QString failure; // empty: success
    // Keeps a login pending for this long, so that a test can look at the loading state.
    std::chrono::milliseconds takes{0};
};
// Global because the screen is given a plain function that carries no state. init() resets it, so
// no calls or answers pass from one test to the next.
FakeLogin fakeLogin;

// The arguments are taken by value: the coroutine keeps its own copies across the co_await, where
// references could outlive what they refer to. The call is recorded before the delay, so a test
// sees it while the login is still pending. A failure reaches the screen as an AppError.
QCoro::Task<> fakeUserLogin(QString phone, QString password, QString captcha)
{
    fakeLogin.calls.append({phone, password, captcha});
    co_await delay(fakeLogin.takes);
    if (!fakeLogin.failure.isEmpty())
        throw AppError(fakeLogin.failure);
    // From here on the router sees a signed-in user, which the move to the home page after a login
    // needs.
    AppContext::instance().get<Router>().isUserLoggedIn = [] { return true; };
}
} // namespace

class TestLoginScreen : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<DevServer> m_server;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<QMainWindow> m_window;
    // The page is deleted when the router leaves it for good. The QPointer then reads null, which
    // the success test waits for.
    QPointer<LoginScreen> m_screen;

    Router &router() { return m_context->get<Router>(); }
    SocketService &socket() { return m_context->get<SocketService>(); }

    // An empty result means either no overlay yet or no text in it.
    QString shownToast() const
    {
        auto *overlay = m_window->findChild<ToastOverlay *>();
        return overlay ? overlay->currentText() : QString();
    }
    bool toastShows(const QString &text) { return waitUntil([&] { return shownToast() == text; }); }

    // Counts since the server was created, and each test gets its own server, so a test starts at
    // 0.
    int captchaRequests() const
    {
        return int(m_server->receivedRequests(QStringLiteral("/ws"), QStringLiteral("GetImageCode")).size());
    }

    // Adds to what the fields already hold, so it expects them to be empty.
    void fill(const QString &phone, const QString &password, const QString &captcha)
    {
        QTest::keyClicks(m_screen->phoneField(), phone);
        QTest::keyClicks(m_screen->passwordField(), password);
        QTest::keyClicks(m_screen->captchaField(), captcha);
    }
    void pressLogin() { QTest::mouseClick(m_screen->loginButton(), Qt::LeftButton); }
    void fetchCaptcha()
    {
        // Taken before the click. Comparing with it, not with a fixed number, lets a test call
        // this more than once.
        const int before = captchaRequests();
        QTest::mouseClick(m_screen->captchaBox(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return captchaRequests() > before && m_screen->captchaBox()->showsPicture(); }));
    }

private slots:
    void init()
    {
        Timings::current() = Timings();
        // Far longer than a test runs, so this fallback does not step in.
        Timings::current().openFallback = 60s;
        Timings::current().captchaAfterConnect = 10ms;
        Timings::current().toastShort = 300ms;
        fakeLogin = FakeLogin();

        m_server = std::make_unique<DevServer>();
        QVERIFY(m_server->listen());
        m_server->installDefaultHandlers();
        installCaptchaHandler(*m_server);
        Settings::current().serverUrl = m_server->url().toString();

        // m_dir lasts for the whole test class. Without this, the phone number saved by one test
        // would still be stored in the next.
        QFile::remove(m_dir.filePath(QStringLiteral("preferences.json")));
        // Has to be registered before StorageService::init() below, which works through this
        // channel. The memory store keeps secrets out of the system's own store.
        PlatformChannels::instance().registerChannel(
            channels::preferences,
            PreferencesPlugin::handler(std::make_shared<PreferencesPlugin>(m_dir.filePath(QStringLiteral("preferences.json")),
                                                                           std::make_shared<MemorySecretStore>())));
        m_context = std::make_unique<AppContext>();
        AppContext::setInstance(m_context.get());
        QCoro::waitFor(StorageService::instance().init());

        // Must come before setPageFactory(), which replaces the /login page registered here.
        registerUserScreens(router());
        // The screens' own login reaches the user session; here a fake answers.
        router().setPageFactory(QStringLiteral("/login"),
                                [](const RouteLocation &) { return new LoginScreen(fakeUserLogin); });
        m_window = std::make_unique<QMainWindow>();
        m_window->setCentralWidget(router().view());
        m_window->resize(480, 900);
        m_window->show();
        router().go(QStringLiteral("/login"));
        m_screen = qobject_cast<LoginScreen *>(router().currentPage());
        QVERIFY(m_screen);
    }

    void cleanup()
    {
        // The window and the services go first; the server and the preferences channel they use
        // are removed after them.
        m_window.reset();
        m_context.reset();
        m_server.reset();
        PlatformChannels::instance().unregisterChannel(channels::preferences);
        Timings::current() = Timings();
    }

    void phoneCheck_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("mobile") << "13812345678" << true;
        QTest::newRow("second digit 9") << "19912345678" << true;
        QTest::newRow("second digit 2") << "12812345678" << false;
        QTest::newRow("leading 2") << "23812345678" << false;
        QTest::newRow("10 digits") << "1381234567" << false;
        QTest::newRow("12 digits") << "138123456789" << false;
        // A pattern that ends in $ can also match just before a final newline. This row demands a
        // match up to the real end.
        QTest::newRow("trailing newline") << "13812345678\n" << false;
        QTest::newRow("leading space") << " 13812345678" << false;
        QTest::newRow("letter") << "1381234567a" << false;
        // The two bytes form one character, so the length is right at 11 and only the kind of
        // digit is wrong.
        QTest::newRow("non-ASCII digit") << QString::fromUtf8("1381234567\xd9\xa6") << false;
        QTest::newRow("empty") << "" << false;
    }
    void phoneCheck()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(isValidPhone(text), valid);
    }

    void startsEmptyAndFetchesCaptchaOnTap()
    {
        QVERIFY(m_screen->phoneField()->text().isEmpty());
        QVERIFY(!m_screen->captchaBox()->showsPicture());
        // Five times the 10 ms of captchaAfterConnect, so a picture fetched without a tap would
        // show up in the count.
        QTest::qWait(50);
        QCOMPARE(captchaRequests(), 0);

        fetchCaptcha();
        const NetSocketMessage request = m_server->lastConnection(QStringLiteral("/ws"))->received().last();
        QCOMPARE(request.DoAction, QStringLiteral("GetImageCode"));
        QVERIFY(!request.Code.has_value());
        // toString() returns its argument for a value that is not a string, so this tells an empty
        // text from null or another type.
        QCOMPARE(request.Body->toString(QStringLiteral("absent")), QString());
    }

    void captchaFailureKeepsPictureAndEmptyShowsPlaceholder()
    {
        fetchCaptcha();
        // Replaces the handler after a first good answer, so there is a picture that the failure
        // could wrongly remove.
        m_server->setHandler(QStringLiteral("GetImageCode"), [](DevConnection &c, const NetSocketMessage &m) {
            c.reply(m, false, QJsonValue(QStringLiteral("验证码服务繁忙")));
        });
        QTest::mouseClick(m_screen->captchaBox(), Qt::LeftButton);
        QVERIFY(toastShows(QStringLiteral("获取验证码失败: 验证码服务繁忙")));
        QVERIFY(m_screen->captchaBox()->showsPicture());

        // Success without a picture is treated differently from a failure: it does take the old
        // picture away.
        m_server->setHandler(QStringLiteral("GetImageCode"), [](DevConnection &c, const NetSocketMessage &m) {
            c.reply(m, true, QJsonValue(QString()));
        });
        QTest::mouseClick(m_screen->captchaBox(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return !m_screen->captchaBox()->showsPicture(); }));
    }

    void inputChecks_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("captcha");
        QTest::addColumn<QString>("toast");
        // Each row has one bad field, so the toast shows which check refused it. The limit lies
        // between "12345", refused here, and the six characters of the last row, which get as far
        // as the captcha check. Two spaces count as no captcha.
        QTest::newRow("empty phone") << "" << "secret1" << "2580" << "请输入正确的11位手机号";
        QTest::newRow("second digit 2") << "12812345678" << "secret1" << "2580" << "请输入正确的11位手机号";
        QTest::newRow("empty password") << "13812345678" << "" << "2580" << "密码至少6位";
        QTest::newRow("5 characters") << "13812345678" << "12345" << "2580" << "密码至少6位";
        QTest::newRow("blank captcha") << "13812345678" << "123456" << "  " << "请输入图形验证码";
    }
    void inputChecks()
    {
        QFETCH(QString, phone);
        QFETCH(QString, password);
        QFETCH(QString, captcha);
        QFETCH(QString, toast);
        fill(phone, password, captcha);
        pressLogin();
        QVERIFY(toastShows(toast));
        // A form refused by these checks neither reaches the login nor fetches a picture.
        QVERIFY(fakeLogin.calls.isEmpty());
        QCOMPARE(captchaRequests(), 0);
    }

    void loginWithoutCaptchaIsRefusedAndFetchesOne()
    {
        // All three fields would pass the input checks, but no picture has been fetched that
        // "1234" could answer. The screen clears it and fetches a picture instead of logging in.
        fill(QStringLiteral("13812345678"), QStringLiteral("secret1"), QStringLiteral("1234"));
        pressLogin();
        QVERIFY(toastShows(QStringLiteral("连接已重连，验证码已刷新，请重新输入")));
        QVERIFY(m_screen->captchaField()->text().isEmpty());
        QVERIFY(waitUntil([&] { return m_screen->captchaBox()->showsPicture(); }));
        QVERIFY(fakeLogin.calls.isEmpty());
    }

    void reconnectRefusesOldCaptchaOnce()
    {
        fetchCaptcha();
        // Changes with the link: it must be greater once the screen has connected again.
        const qint64 generation = socket().generation();
        m_server->lastConnection(QStringLiteral("/ws"))->drop();
        // Waits until the client has noticed the loss. Pressing earlier could still find the link
        // marked as connected.
        QVERIFY(waitUntil([&] { return !socket().connected(); }));

        fill(QStringLiteral("13812345678"), QStringLiteral("secret1"), devCaptchaAnswer);
        pressLogin();
        pressLogin(); // while the first waits for the link: starts nothing
        QVERIFY(toastShows(QStringLiteral("连接已重连，验证码已刷新，请重新输入")));
        QVERIFY(socket().generation() > generation);
        // One request from fetchCaptcha() and one after the reconnect.
        QVERIFY(waitUntil([&] { return captchaRequests() == 2; }));
        // Leaves time for a third request, from the second press or from the 10 ms timer after
        // connecting, to show itself.
        QTest::qWait(100);
        QCOMPARE(captchaRequests(), 2);
        QVERIFY(fakeLogin.calls.isEmpty());

        // The fresh captcha belongs to the new link: the next attempt goes through.
        QTest::keyClicks(m_screen->captchaField(), devCaptchaAnswer);
        pressLogin();
        QVERIFY(waitUntil([&] { return fakeLogin.calls.size() == 1; }));
    }

    void successSavesPhoneAndGoesHome()
    {
        // Long enough for the loading checks below to run before the login ends.
        fakeLogin.takes = 200ms;
        fetchCaptcha();
        // The spaces around and inside the password must arrive unchanged; it is not trimmed.
        fill(QStringLiteral("13812345678"), QStringLiteral(" pass word "), devCaptchaAnswer);
        pressLogin();
        QVERIFY(m_screen->isLoading());
        QVERIFY(m_screen->loginButton()->isLoading());
        // Pressed again during the login. The single recorded call further down shows that this
        // one was ignored.
        pressLogin();
        QVERIFY(m_screen->loginButton()->isLoading());
        // Saved before the server answers.
        QCOMPARE(StorageService::instance().get<QString>(QStringLiteral("last_phone")).value_or(QString()),
                 QStringLiteral("13812345678"));

        QVERIFY(toastShows(QStringLiteral("登录成功")));
        QCOMPARE(fakeLogin.calls.size(), 1);
        QCOMPARE(fakeLogin.calls.first(),
                 (QStringList{QStringLiteral("13812345678"), QStringLiteral(" pass word "), devCaptchaAnswer}));
        QCOMPARE(router().currentLocation().path, QStringLiteral("/"));
        // The home page takes the place of the login page and is not stacked on it, so there is no
        // way back to the form.
        QCOMPARE(router().depth(), 1);
        QVERIFY(waitUntil([&] { return m_screen.isNull(); }));
    }

    void failureShowsTextAndFetchesNewCaptcha()
    {
        // The toast shows the text without the "Exception: " in front.
        fakeLogin.failure = QStringLiteral("Exception: 验证码错误");
        fetchCaptcha();
        fill(QStringLiteral("13812345678"), QStringLiteral("secret1"), QStringLiteral("1111"));
        pressLogin();
        QVERIFY(toastShows(QStringLiteral("验证码错误")));
        QVERIFY(waitUntil([&] { return captchaRequests() == 2; }));
        QVERIFY(!m_screen->isLoading());
        QCOMPARE(m_screen->phoneField()->text(), QStringLiteral("13812345678"));
        QCOMPARE(m_screen->passwordField()->text(), QStringLiteral("secret1"));
        // A failed login leaves the typed captcha in place, unlike the reconnect case, where the
        // field is cleared.
        QCOMPARE(m_screen->captchaField()->text(), QStringLiteral("1111"));
        QCOMPARE(router().currentLocation().path, QStringLiteral("/login"));
    }

    void passwordEyeFlips()
    {
        QCOMPARE(m_screen->passwordField()->echoMode(), QLineEdit::Password);
        QTest::mouseClick(m_screen->passwordToggle(), Qt::LeftButton);
        QCOMPARE(m_screen->passwordField()->echoMode(), QLineEdit::Normal);
        QTest::mouseClick(m_screen->passwordToggle(), Qt::LeftButton);
        QCOMPARE(m_screen->passwordField()->echoMode(), QLineEdit::Password);
    }

    void linksOpenTheirPages_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("path");
        QTest::newRow("register") << "registerLink" << "/register";
        QTest::newRow("forgot password") << "forgotPasswordLink" << "/forgot-password";
        QTest::newRow("operator login") << "adminLoginLink" << "/admin/login";
        QTest::newRow("agreement") << "agreementLink" << "/agreement";
        QTest::newRow("privacy") << "privacyLink" << "/privacy";
    }
    void linksOpenTheirPages()
    {
        QFETCH(QString, link);
        QFETCH(QString, path);
        // Found by object name, so the names in the table must match those set on the screen's
        // buttons.
        auto *button = m_screen->findChild<QPushButton *>(link);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(router().currentLocation().path, path);
        // The page is opened on top of the login page, which stays underneath at depth 1.
        QCOMPARE(router().depth(), 2);
    }
};

QTEST_MAIN(TestLoginScreen)
#include "test_login_screen.moc"
