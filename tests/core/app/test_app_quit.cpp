// Quitting with both channels open: the shared objects (sockets, timers, the
// network manager) end while the application object and its event loop still
// exist. Its own main: the quit of the application object is what is tested.

#include "core/app/AppContext.h"
#include "core/app/AppMain.h"
#include "core/base/Settings.h"
#include "core/base/Timings.h"
#include "core/link/SocketService.h"
#include "core/storage/PlatformChannels.h"
#include "core/storage/StorageService.h"
#include "devserver/DevServer.h"
#include "host/MemorySecretStore.h"
#include "host/PreferencesPlugin.h"
#include "tests/support/TestSupport.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

using namespace std::chrono_literals;

namespace {
// Global because a Qt message handler is a plain function and can't carry state of its own.
QStringList g_warnings;
bool g_quitting = false;

void recordWarnings(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    // Messages count only during the shutdown call, and debug and info are left out, so warnings,
    // critical and fatal messages are what remains.
    if (g_quitting && type != QtDebugMsg && type != QtInfoMsg)
        g_warnings.append(text);
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

int fail(const char *why)
{
    std::fprintf(stderr, "FAIL: %s\n", why);
    return 1;
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    qInstallMessageHandler(recordWarnings);
    Timings::current().openFallback = 60s;

    // On the heap so that its end can be placed by hand: it is deleted after appShutdown, which
    // keeps the peer of both channels alive while the client side closes.
    auto *server = new DevServer;
    server->installDefaultHandlers();
    server->setHandler(QStringLiteral("DataAuth"), [](DevConnection &c, const NetSocketMessage &m) { c.reply(m, true); });
    server->setOpenSuccessOnData(true);
    if (!server->listen())
        return fail("devserver did not listen");
    // The address is known once listen() has succeeded, and it is stored before appMain starts
    // anything that could connect.
    Settings::current().serverUrl = server->url().toString();

    // Keeps the preferences file of this run in a directory of its own, which is removed when main
    // returns.
    QTemporaryDir dir;
    auto &registry = PlatformChannels::instance();
    registry.registerChannel(channels::preferences,
                             PreferencesPlugin::handler(std::make_shared<PreferencesPlugin>(
                                 dir.filePath(QStringLiteral("prefs.json")), std::make_shared<MemorySecretStore>())));
    registry.registerChannel(channels::windowManager, [](QString, QVariantMap) -> QCoro::Task<QVariant> { co_return QVariant(); });

    auto *window = new QMainWindow;
    appMain(window);
    if (!waitUntil([&] { return window->isVisible(); }))
        return fail("the window was not shown");

    SocketService &socket = AppContext::instance().get<SocketService>();
    if (!QCoro::waitFor(socket.ensureConnected()))
        return fail("no control channel");
    // The token and the logged-in flag are set by hand before the data channel is asked for, in
    // place of a real login.
    QCoro::waitFor(AppContext::instance().get<StorageService>().set(QStringLiteral("token"), QVariant(QStringLiteral("tok"))));
    socket.setLoggedInForTest(true);
    if (!QCoro::waitFor(socket.ensureDataConnected()) || !waitUntil([&] { return socket.dataOpen(); }))
        return fail("no data channel");

    bool endedWithLoop = false;
    // Runs inside the destruction of the service. If that happens too late, or not at all, the
    // flag stays false and the test fails.
    QObject::connect(&socket, &QObject::destroyed, [&] {
        endedWithLoop = QCoreApplication::instance() && QAbstractEventDispatcher::instance();
    });
    // The timer fires once exec() is running; a quit() called before exec() would have no effect.
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    app.exec();
    // The flag encloses appShutdown alone, so messages from deleting the server afterwards are not
    // counted.
    g_quitting = true;
    appShutdown(window);
    g_quitting = false;

    delete server;
    registry.unregisterChannel(channels::preferences);
    registry.unregisterChannel(channels::windowManager);
    if (!endedWithLoop)
        return fail("the socket service outlived the application's event loop");
    // Asked through has(), because the reference taken above is no longer valid once the service
    // is destroyed.
    if (AppContext::instance().has<SocketService>())
        return fail("the socket service is still there");
    if (!g_warnings.isEmpty())
        return fail(qPrintable(QStringLiteral("warnings while quitting: ") + g_warnings.join(QStringLiteral("; "))));
    std::fprintf(stderr, "PASS: quit with both channels open\n");
    return 0;
}
