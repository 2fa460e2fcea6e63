/*
 * Runs the program inside the test process. The constructor sets the timings, starts the devserver
 * and points the settings at it, then restart() builds the context and window on top. The
 * devserver and storage outlive each restart, while the router, session, socket and window are
 * replaced, so references to them must be fetched again afterwards.
 */
#include "tests/support/ProgramWindow.h"

#include "core/app/RootApp.h"
#include "core/base/Settings.h"
#include "core/base/Timings.h"
#include "core/ui/ToastOverlay.h"
#include "devserver/DevCaptcha.h"
#include "screens/UserScreens.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestSupport.h"

#include <QTest>

using namespace std::chrono_literals;

ProgramWindow::ProgramWindow() : m_server(std::make_unique<DevServer>()), m_storage(std::make_unique<TestStorage>())
{
    // Starts from the defaults, so values an earlier test changed do not carry over.
    Timings::current() = Timings();
    Timings &t = Timings::current();
    t.openFallback = 60s; // no automatic re-login behind the test's back
    t.captchaAfterConnect = 10ms;
    t.loginAfterExit = 10ms;
    t.loginBeforeSend = 10ms;
    t.accountRequestDelay = 10ms;
    t.dataConnectAfterLogin = 60s;
    t.toastShort = 150ms;
    t.toastLong = 150ms;
    m_server->listen();
    m_server->installDefaultHandlers();
    m_server->registration().setCodeRepeatInterval(0);
    // Has to be set before restart(), which runs the application against this address.
    Settings::current().serverUrl = m_server->url().toString();
    restart();
}

ProgramWindow::~ProgramWindow()
{
    // Goes from the top down: the window's pages use objects of the context, and the context works
    // with the storage and devserver.
    m_window.reset();
    m_context.reset();
    m_storage.reset();
    m_server.reset();
    Timings::current() = Timings();
}

void ProgramWindow::restart()
{
    // The old window and context are gone before the new context is made, so two never live side
    // by side.
    m_window.reset();
    m_context.reset();
    m_context = std::make_unique<AppContext>();
    AppContext::setInstance(m_context.get());
    // The stored data is loaded before the screens are registered and the application runs.
    m_storage->start(*m_context);
    registerUserScreens(router());
    m_window = std::make_unique<QMainWindow>();
    m_window->resize(480, 900);
    runRootApp(m_window.get());
    QTest::qWaitForWindowExposed(m_window.get());
}

bool ProgramWindow::toastShows(const QString &text, int timeoutMs)
{
    return waitUntil(
        [&] {
            // Looked up again at each poll, since the overlay may not exist yet; its text must
            // match exactly.
            auto *overlay = m_window->findChild<ToastOverlay *>();
            return overlay && overlay->currentText() == text;
        },
        timeoutMs);
}

QString ProgramWindow::login(const QString &phone, const QString &password)
{
    const Outcome<void> result = outcomeOf(user().login(phone, password, devCaptchaAnswer));
    return result.error.value_or(QString());
}

bool ProgramWindow::openHome(const QString &phone, const QString &password)
{
    // An empty text from login() means success.
    if (!login(phone, password).isEmpty())
        return false;
    router().go(QStringLiteral("/"));
    return true;
}

bool ProgramWindow::screenshot(const QString &name)
{
    // Lets pending events and repaints run before the grab.
    QTest::qWait(50);
    return !saveScreenshot(m_window->grab().toImage(), name).isEmpty();
}
