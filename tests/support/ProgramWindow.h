#pragma once

// The program as a user meets it: the real router, sessions and socket
// service in the program's own window, against an in-process devserver and
// storage that survives a restart. Intervals are shortened.

#include "core/app/AppContext.h"
#include "core/app/Router.h"
#include "core/link/SocketService.h"
#include "core/session/UserSession.h"
#include "devserver/DevServer.h"
#include "tests/support/TestStorage.h"

#include <QMainWindow>
#include <memory>

class ProgramWindow {
public:
    ProgramWindow();
    ~ProgramWindow();

    // As at a program start: a new context and window over the same storage and devserver.
    void restart();

    DevServer &server() { return *m_server; }
    Router &router() { return m_context->get<Router>(); }
    UserSession &user() { return m_context->get<UserSession>(); }
    SocketService &socket() { return m_context->get<SocketService>(); }
    QMainWindow &window() { return *m_window; }

    template<typename Page>
    Page *page()
    {
        return qobject_cast<Page *>(router().currentPage());
    }

    // Waits until the message bar shows the text.
    bool toastShows(const QString &text, int timeoutMs = 5000);
    // Logs in through the user session with the devserver's captcha answer;
    // the error's text, or empty on success.
    QString login(const QString &phone, const QString &password);
    // Logs in and shows "/" as the login screen does; false when the login failed.
    bool openHome(const QString &phone, const QString &password);
    // The code the devserver last sent to the phone.
    QString smsCodeFor(const QString &phone) { return m_server->registration().codeFor(phone); }
    // Writes the window as build/screenshots/<name>.png; false when that failed.
    bool screenshot(const QString &name);

private:
    std::unique_ptr<DevServer> m_server;
    std::unique_ptr<TestStorage> m_storage;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<QMainWindow> m_window;
};
