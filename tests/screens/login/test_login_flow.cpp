/*
 * Signs in through the real form, first with a wrong captcha and then with the right one, and
 * checks that the session outlives a restart. Keys and clicks go into the screen, requests travel
 * over /ws, and the test looks at both ends: toast and route in the window, recorded requests and
 * sessions on the server. startProgram() serves as first start and as restart, replacing window
 * and context but leaving m_server and m_storage alone. A second test only fills in the form and
 * saves a picture of it.
 */
#include "core/app/AppContext.h"
#include "core/ui/PrimaryButton.h"
#include "core/app/RootApp.h"
#include "core/app/Router.h"
#include "core/base/Settings.h"
#include "core/link/SocketService.h"
#include "core/storage/StorageService.h"
#include "core/base/Timings.h"
#include "core/ui/ToastOverlay.h"
#include "core/session/UserSession.h"
#include "devserver/DevCaptcha.h"
#include "devserver/DevServer.h"
#include "core/ui/CaptchaBox.h"
#include "screens/login/LoginScreen.h"
#include "screens/UserScreens.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestStorage.h"
#include "tests/support/TestSupport.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QTest>

using namespace std::chrono_literals;

// The real login screen, user session and socket service against the
// devserver, in the program's own window; a restart is a new context and
// window over the same stored files.
class TestLoginFlow : public QObject {
    Q_OBJECT

    std::unique_ptr<DevServer> m_server;
    // Server and storage are declared before the context and window, so they are destroyed after
    // them and last through a restart.
    std::unique_ptr<TestStorage> m_storage;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<QMainWindow> m_window;

    Router &router() { return m_context->get<Router>(); }
    UserSession &user() { return m_context->get<UserSession>(); }
    SocketService &socket() { return m_context->get<SocketService>(); }
    // Null when another page is current. It is looked up on each use, because navigation and
    // restarts replace the page.
    LoginScreen *screen() { return qobject_cast<LoginScreen *>(router().currentPage()); }

    void startProgram()
    {
        // The window goes before the context whose pages it shows. On the first start both are
        // empty and the resets do nothing.
        m_window.reset();
        m_context.reset();
        m_context = std::make_unique<AppContext>();
        AppContext::setInstance(m_context.get());
        m_storage->start(*m_context);
        // The routes must be known before runRootApp() shows the first page.
        registerUserScreens(router());
        m_window = std::make_unique<QMainWindow>();
        m_window->resize(480, 900);
        runRootApp(m_window.get());
        // A failing QVERIFY in a helper returns from the helper only; the calling test runs on,
        // although it is marked as failed.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    bool toastShows(const QString &text)
    {
        return waitUntil([&] {
            // Searched again on each poll, since the overlay may not exist until a toast has been
            // shown.
            auto *overlay = m_window->findChild<ToastOverlay *>();
            return overlay && overlay->currentText() == text;
        });
    }

    // The captcha answers each Login carried, oldest first.
    QStringList loginCaptchas() const
    {
        QStringList out;
        // A Login without an ImageCode adds an empty string, so the list keeps one entry for each
        // request.
        for (const NetSocketMessage &m : m_server->receivedRequests(QStringLiteral("/ws"), QStringLiteral("Login")))
            out.append(decodeBody(m.Body.value_or(QJsonValue())).toObject().value(QLatin1String("ImageCode")).toString());
        return out;
    }
    int captchaRequests() const
    {
        return int(m_server->receivedRequests(QStringLiteral("/ws"), QStringLiteral("GetImageCode")).size());
    }

    // Waits for exactly one request in total, so it works only for the first picture a test
    // fetches.
    void fetchCaptcha()
    {
        QTest::mouseClick(screen()->captchaBox(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return captchaRequests() == 1 && screen()->captchaBox()->showsPicture(); }));
    }

    // A refused login leaves the old answer in the field, so it is selected and deleted first.
    // Typing alone would append to "1234".
    void retypeCaptcha(const QString &answer)
    {
        QLineEdit *field = screen()->captchaField();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, answer);
    }

private slots:
    void init()
    {
        // Timings are shared by the whole process, so they start from the defaults and are set
        // before anything that reads them is built.
        Timings::current() = Timings();
        Timings::current().openFallback = 60s; // no automatic re-login behind the test's back
        Timings::current().captchaAfterConnect = 10ms;
        Timings::current().loginAfterExit = 10ms;
        Timings::current().loginBeforeSend = 10ms;
        Timings::current().toastShort = 300ms;
        m_server = std::make_unique<DevServer>();
        QVERIFY(m_server->listen());
        m_server->installDefaultHandlers();
        // The server's address is known only after listen(), and the program needs it when it
        // starts.
        Settings::current().serverUrl = m_server->url().toString();
        m_storage = std::make_unique<TestStorage>();
        startProgram();
    }

    void cleanup()
    {
        // Each part goes before the ones it uses: window, context, stored files, server.
        m_window.reset();
        m_context.reset();
        m_storage.reset();
        m_server.reset();
        Timings::current() = Timings();
    }

    void wrongCaptchaThenRightOneSignsInForGood()
    {
        QCOMPARE(router().currentLocation().path, QStringLiteral("/login"));
        QVERIFY(screen());
        QTest::keyClicks(screen()->phoneField(), QStringLiteral("13800000000"));
        QTest::keyClicks(screen()->passwordField(), QStringLiteral("123456"));
        fetchCaptcha();

        // The server refuses the answer: its text, and a fresh picture for the next try.
        QTest::keyClicks(screen()->captchaField(), QStringLiteral("1234"));
        QTest::mouseClick(screen()->loginButton(), Qt::LeftButton);
        QVERIFY(toastShows(QStringLiteral("图形验证码错误")));
        // The first request came from the click, the second from the refusal. Waiting for
        // isLoading() to end matters too, as the button is pressed again below.
        QVERIFY(waitUntil([&] { return captchaRequests() == 2 && !screen()->isLoading(); }));
        QVERIFY(screen()->captchaBox()->showsPicture());
        QCOMPARE(router().currentLocation().path, QStringLiteral("/login"));
        QVERIFY(!user().isLoggedIn());

        retypeCaptcha(devCaptchaAnswer);
        QTest::mouseClick(screen()->loginButton(), Qt::LeftButton);
        QVERIFY(toastShows(QStringLiteral("登录成功")));
        QCOMPARE(router().currentLocation().path, QStringLiteral("/"));
        QCOMPARE(router().depth(), 1);
        // The wrong answer is in the list as well: it was the server that refused it, not the
        // form.
        QCOMPARE(loginCaptchas(), (QStringList{QStringLiteral("1234"), devCaptchaAnswer}));
        QVERIFY(user().isLoggedIn());
        QCOMPARE(user().user()->phone, QStringLiteral("13800000000"));
        // Kept as a copy, because the restart destroys the session object it comes from.
        const QString token = user().user()->token;
        QCOMPARE(token, m_server->sessions().accounts().byPhone(QStringLiteral("13800000000"))->token);
        // Saving goes on after the toast. Restarting before both entries are stored could lose the
        // session.
        QVERIFY(waitUntil([&] {
            const QVariantMap stored = m_storage->persisted();
            return stored.contains(StorageService::keyPrefix + QStringLiteral("token"))
                && stored.contains(StorageService::keyPrefix + QStringLiteral("user_info"));
        }));

        // A restart opens on the home page with the same user, and the server takes the stored token.
        startProgram();
        QCOMPARE(router().currentLocation().path, QStringLiteral("/"));
        QVERIFY(user().isLoggedIn());
        QCOMPARE(user().user()->phone, QStringLiteral("13800000000"));
        QCOMPARE(user().user()->token, token);
        QCOMPARE(StorageService::instance().get<QString>(QStringLiteral("last_phone")), std::optional<QString>(QStringLiteral("13800000000")));
        // A signed-in user who asks for the login page is sent to the home page.
        router().go(QStringLiteral("/login"));
        QCOMPARE(router().currentLocation().path, QStringLiteral("/"));
        // The stored token is sent over the link, so the link must be up first. waitFor() runs the
        // event loop until the coroutine ends and hands back its result.
        QVERIFY(QCoro::waitFor(socket().ensureConnected()));
        QVERIFY(QCoro::waitFor(socket().autoReLogin()));
        // Looked up by the newest connection, the one made after the restart. This shows that the
        // new link itself is signed in, not just the one from before.
        const DevSessions::Session *session = m_server->sessions().session(m_server->lastConnection(QStringLiteral("/ws")));
        QVERIFY(session);
        QCOMPARE(session->phone, QStringLiteral("13800000000"));
    }

    void screenshot()
    {
        QTest::keyClicks(screen()->phoneField(), QStringLiteral("13800000000"));
        QTest::keyClicks(screen()->passwordField(), QStringLiteral("123456"));
        fetchCaptcha();
        QTest::keyClicks(screen()->captchaField(), devCaptchaAnswer);
        const QImage image = m_window->grab().toImage();
        // grab() works in device pixels: a 480 × 900 window at a ratio of 2 gives 960 × 1800.
        QCOMPARE(image.size(), m_window->size() * m_window->devicePixelRatio());
        QVERIFY(!saveScreenshot(image, QStringLiteral("login_screen")).isEmpty());
    }
};

QTEST_MAIN(TestLoginFlow)
#include "test_login_flow.moc"
