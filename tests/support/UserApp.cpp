/*
 * Builds the user side of the program layer by layer: servers, settings that point at them,
 * storage and context, then screens and window. start() does the building, and the destructor
 * takes it down in reverse and resets the global settings and timings. testTimings() works on the
 * global timings alone, so it can be called before start().
 */
#include "tests/support/UserApp.h"

#include "core/app/ConnectionStateProvider.h"
#include "core/base/Settings.h"
#include "core/base/Timings.h"
#include "core/link/ServerSettings.h"
#include "core/session/SessionGuard.h"
#include "core/session/UserSession.h"
#include "devserver/DevCaptcha.h"
#include "screens/UserScreens.h"
#include "tests/support/TestSupport.h"

#include <QStackedWidget>

UserApp::UserApp() = default;

Timings &UserApp::testTimings()
{
    using namespace std::chrono_literals;
    // A second call drops whatever was adjusted through the reference before.
    Timings::current() = Timings();
    Timings &t = Timings::current();
    t.openFallback = 60s;
    t.loginBeforeSend = 0ms;
    t.toastShort = 150ms;
    t.homeQuoteTrading = 60s;
    t.homeQuoteIdle = 60s;
    return t;
}

bool UserApp::start(QSize windowSize)
{
    ServerSettings::current() = ServerSettings();
    m_server = std::make_unique<DevServer>();
    if (!m_server->listen())
        return false;
    m_server->installDefaultHandlers();
    // The addresses are read only once the devserver listens.
    Settings::current().serverUrl = m_server->url().toString();
    Settings::current().imageHostPrefix = m_server->storage().url();
    m_quotes = std::make_unique<QuoteHttpServer>();
    // After a false return the context and window are still null, so router(), context() and
    // window() must not be used; the destructor copes with the half-built state.
    if (!m_quotes->listen())
        return false;
    Settings::current().quoteUrl = m_quotes->url();

    m_storage = std::make_unique<TestStorage>();
    m_context = std::make_unique<AppContext>();
    AppContext::setInstance(m_context.get());
    m_storage->start(*m_context);
    m_context->get<ConnectionStateProvider>(); // as the root application does, before the first connect
    installSessionGuard(*m_context);
    registerUserScreens(router());

    m_window = std::make_unique<QMainWindow>();
    // The main window takes ownership of the router's view and deletes it with itself, which is
    // why the destructor resets the window while the router still lives.
    m_window->setCentralWidget(router().view());
    m_window->resize(windowSize);
    m_window->show();
    return true;
}

UserApp::~UserApp()
{
    m_window.reset();
    m_context.reset();
    // Keeps the global pointer from dangling once the context is destroyed.
    AppContext::setInstance(nullptr);
    m_storage.reset();
    m_quotes.reset();
    m_server.reset();
    Timings::current() = Timings();
    Settings::current() = Settings();
    ServerSettings::current() = ServerSettings();
}

std::optional<QString> UserApp::logIn(const QString &phone, const QString &password)
{
    // Success gives no value at all, unlike ProgramWindow::login(), which gives an empty text.
    return outcomeOf(m_context->get<UserSession>().login(phone, password, devCaptchaAnswer)).error;
}
