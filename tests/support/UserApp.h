#pragma once

// The user side of the program as the screen tests drive it: the devserver
// with its default handlers (pictures from its object storage), the quote
// stand-in, storage, the shared objects with the session guard, and the user
// screens in a window. Set the intervals before start(); everything goes in
// reverse order at the end, and the settings and intervals are reset.

#include "core/app/AppContext.h"
#include "core/app/Router.h"
#include "core/base/Timings.h"
#include "devserver/DevServer.h"
#include "devserver/QuoteHttpServer.h"
#include "tests/support/TestStorage.h"

#include <QMainWindow>
#include <memory>
#include <optional>

class UserApp {
public:
    UserApp();
    // The intervals reset for a screen test: no fallback open, no wait before
    // a login is sent, short toasts, the home quotes all but still; tweak the
    // rest through the reference.
    static Timings &testTimings();
    ~UserApp();

    // False when a stand-in could not listen.
    bool start(QSize windowSize = QSize(480, 900));

    DevServer &server() { return *m_server; }
    QuoteHttpServer &quotes() { return *m_quotes; }
    TestStorage &storage() { return *m_storage; }
    AppContext &context() { return *m_context; }
    Router &router() { return m_context->get<Router>(); }
    QMainWindow &window() { return *m_window; }

    // Logs in through the user session with the devserver's captcha answer;
    // the error's text when it fails.
    std::optional<QString> logIn(const QString &phone, const QString &password = QStringLiteral("123456"));

private:
    std::unique_ptr<DevServer> m_server;
    std::unique_ptr<QuoteHttpServer> m_quotes;
    std::unique_ptr<TestStorage> m_storage;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<QMainWindow> m_window;
};
