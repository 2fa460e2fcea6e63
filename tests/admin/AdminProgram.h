/*
 * Runs the whole application in the test process, so that a test can press its widgets and then
 * look at what the server received and what was stored. The constructor sets the process-wide
 * Timings and Settings and starts the server; a test then calls start(), which builds the context,
 * registers the screens and opens the window. The accessors read from the current context and
 * window, so they may be used only after start(), and references taken from them end with the next
 * start().
 */
#pragma once

// The program in its own window against an in-process devserver, with the
// user and back-office screens registered; a restart is a new context and
// window over the same stored files.

#include "admin/AdminScreens.h"
#include "core/app/AppContext.h"
#include "core/app/RootApp.h"
#include "core/app/Router.h"
#include "core/base/Settings.h"
#include "core/base/Timings.h"
#include "core/link/SocketService.h"
#include "core/session/OperatorSession.h"
#include "core/storage/StorageService.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/ToastOverlay.h"
#include "devserver/DevServer.h"
#include "screens/UserScreens.h"
#include "tests/support/TestStorage.h"
#include "tests/support/TestSupport.h"

#include <QMainWindow>
#include <QPushButton>
#include <QTest>

using namespace std::chrono_literals;

struct AdminProgram {
    std::unique_ptr<DevServer> server = std::make_unique<DevServer>();
    std::unique_ptr<TestStorage> storage = std::make_unique<TestStorage>();
    std::unique_ptr<AppContext> context;
    std::unique_ptr<QMainWindow> window;

    AdminProgram()
    {
        Timings::current() = Timings();
        // Set before start() builds the context, so that services reading a timing while they are
        // being built already find the test's values.
        Timings::current().openFallback = 60s; // no automatic re-login behind the test's back
        Timings::current().captchaAfterConnect = 10ms;
        Timings::current().toastShort = 300ms;
        server->listen();
        server->installDefaultHandlers();
        // The address is read after listen() and stored before a context exists to connect with
        // it.
        Settings::current().serverUrl = server->url().toString();
    }

    ~AdminProgram()
    {
        // Members would be destroyed in this same order anyway; the explicit resets let Timings go
        // back to the defaults after the last user is gone.
        window.reset();
        context.reset();
        storage.reset();
        server.reset();
        Timings::current() = Timings();
    }

    // False when the window did not come up.
    bool start(QSize size = {480, 800})
    {
        // On a restart the old window goes before the context its pages use, and both go before
        // the new context becomes the instance.
        window.reset();
        context.reset();
        context = std::make_unique<AppContext>();
        AppContext::setInstance(context.get());
        storage->start(*context);
        registerUserScreens(router());
        registerAdminScreens(router());
        window = std::make_unique<QMainWindow>();
        window->resize(size);
        runRootApp(window.get());
        return QTest::qWaitForWindowExposed(window.get());
    }

    Router &router() { return context->get<Router>(); }
    OperatorSession &admin() { return context->get<OperatorSession>(); }
    SocketService &socket() { return context->get<SocketService>(); }
    QString path() { return router().currentLocation().path; }

    template<typename Screen>
    Screen *page()
    {
        // Null when the current page is of another type, so a test can also use it to check where
        // the router ended up.
        return qobject_cast<Screen *>(router().currentPage());
    }

    bool toastShows(const QString &text)
    {
        return waitUntil([&] {
            // Looked up again at each poll, because the overlay may come into being only with the
            // first toast.
            auto *overlay = window->findChild<ToastOverlay *>();
            return overlay && overlay->currentText() == text;
        });
    }

    // The open dialogs with this title.
    QList<OverlayDialog *> dialogs(const QString &title) const
    {
        QList<OverlayDialog *> out;
        // A closed dialog can still be a child of the window for a while, hence the checks beyond
        // the title.
        for (OverlayDialog *d : window->findChildren<OverlayDialog *>())
            if (d->title() == title && !d->isClosed() && d->isVisible())
                out.append(d);
        return out;
    }
    static QPushButton *button(OverlayDialog *dialog, const QString &label)
    {
        for (QPushButton *b : dialog->buttons())
            if (b->text() == label)
                return b;
        return nullptr;
    }

    bool persisted(const QString &key) const { return storage->persisted().contains(StorageService::keyPrefix + key); }
    QString persistedText(const QString &key) const
    {
        return storage->persisted().value(StorageService::keyPrefix + key).toString();
    }
    // Counted over the server's life, so requests from before a restart are included.
    int requests(const QString &action) const { return int(server->receivedRequests(QStringLiteral("/ws"), action).size()); }
};
