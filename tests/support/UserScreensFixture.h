#pragma once

// The user screens in a main window over a logged-out socket service, with
// the devserver's default handlers and the quote stand-in: what a test needs
// to drive a screen as a user would.

#include "core/app/Router.h"
#include "core/base/Settings.h"
#include "devserver/DevCaptcha.h"
#include "devserver/QuoteHttpServer.h"
#include "screens/UserScreens.h"
#include "tests/core/SocketFixture.h"
#include "tests/support/TestSupport.h"

#include <QMainWindow>
#include <QStackedWidget>

struct UserScreensFixture {
    SocketFixture sockets;
    QuoteHttpServer quotes;
    std::unique_ptr<QMainWindow> window = std::make_unique<QMainWindow>();

    explicit UserScreensFixture(QSize windowSize)
    {
        server().installDefaultHandlers();
        Timings::current().loginBeforeSend = 0ms;
        Timings::current().dataConnectAfterLogin = 60s; // chart pushes stay on the control channel
        Timings::current().focusDebounce = 10ms;
        Timings::current().mergerFlush = 20ms;
        if (quotes.listen())
            Settings::current().quoteUrl = quotes.url();
        router().isUserLoggedIn = [] { return true; };
        registerUserScreens(router());
        window->setCentralWidget(router().view());
        window->resize(windowSize);
        window->show();
        router().go(QStringLiteral("/"));
    }

    ~UserScreensFixture() { window.reset(); } // the pages go before the socket service

    DevServer &server() { return *sockets.server; }
    AppContext &context() { return *sockets.context; }
    Router &router() { return context().get<Router>(); }
    SocketService &socket() { return sockets.socket(); }

    // The seeded user, with the captcha's answer; the error text when it fails.
    std::optional<QString> logIn()
    {
        return outcomeOf(socket().login(QStringLiteral("13800000000"), QStringLiteral("123456"), devCaptchaAnswer)).error;
    }
};
