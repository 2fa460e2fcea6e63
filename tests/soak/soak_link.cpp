// The link's soak: the real socket service against the devserver for 1,000
// reconnect cycles (drop, watchdog, re-login, restored subscriptions) and
// 100,000 chart pushes across 8 stocks and 4 levels. It prints its figures
// and fails when resident memory at the end is more than 20 MiB above the
// memory after the first 50 cycles, when a reconnect leaves a watchlist
// stock subscribed twice or not at all, or when requests, timers or sockets
// are left over at the end. Run by scripts/soak, not by the test suite.
//   lumeron-soak [cycles] [pushes]

#include "chart/data/ChanDataStore.h"
#include "chart/data/ChartMerger.h"
#include "core/app/AppContext.h"
#include "core/base/Settings.h"
#include "core/base/Timings.h"
#include "core/link/SocketService.h"
#include "core/session/UserSession.h"
#include "core/storage/PlatformChannels.h"
#include "core/storage/StorageService.h"
#include "devserver/DevCaptcha.h"
#include "devserver/DevFaults.h"
#include "devserver/DevServer.h"
#include "host/MemorySecretStore.h"
#include "host/PreferencesPlugin.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebSocket>
#include <cstdio>

using namespace std::chrono_literals;

namespace {

const QString phone = QStringLiteral("13800000000");
// These eight stocks with the four levels make the 32 chart entries looked for at the end.
const QStringList watchlist = {"sh600000", "sz000001", "sh600519", "sz000002",
                               "sh601318", "sz300750", "sh600036", "sz000858"};

// Takes the number from the VmRSS line, which the kernel gives in kB: "VmRSS: 51200 kB" loses its
// six-character tag, the first word is 51200, and dividing by 1024 gives 50.0. The result is 0
// where the file cannot be opened or has no such line.
double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// Any failure stops the cycle loop at its next test and makes the exit status 1.
int failures = 0;

// Reports and counts but does not return from the caller, so the checks at the end can all report
// in one run.
void check(bool condition, const QString &what)
{
    if (condition)
        return;
    ++failures;
    std::fprintf(stderr, "soak: FAILED: %s\n", qPrintable(what));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int cycles = argc > 1 ? QByteArray(argv[1]).toInt() : 1000;
    const int pushes = argc > 2 ? QByteArray(argv[2]).toInt() : 100000;
    // An argument that is not a number reads as 0; the test for it keeps 0 cycles from dividing by
    // zero.
    const int pushesPerCycle = cycles > 0 ? pushes / cycles : 0;

    // The steps of a reconnect are cut to milliseconds so that a thousand of them pass quickly.
    // The 60 s values are far longer than the 10 s a wait may last, which keeps the fallback and
    // the heartbeats from stepping in.
    Timings &t = Timings::current();
    t.openFallback = 60s;
    t.loginBeforeSend = 1ms;
    t.dataConnectAfterLogin = 1ms;
    t.watchdogInterval = 10ms;
    t.heartbeatInterval = 60s;
    t.dataHeartbeatInterval = 60s;
    t.mergerFlush = 5ms;

    QTemporaryDir dir;
    // Runs in this same process, so the resident memory measured below includes the server's
    // share.
    DevServer server;
    server.listen();
    server.installDefaultHandlers();
    server.setOpenSuccessOnData(true);
    // The account that logs in below. The pointer is kept through the run, to compare its codes
    // after each reconnect.
    DevAccount *account = server.sessions().accounts().byPhone(phone);
    account->quota = 20;
    account->codes = watchlist;
    // Address and preferences channel are set before the context is made, so its services start
    // against the devserver and the temporary directory.
    Settings::current().serverUrl = server.url().toString();
    PlatformChannels::instance().registerChannel(
        channels::preferences,
        PreferencesPlugin::handler(std::make_shared<PreferencesPlugin>(dir.filePath(QStringLiteral("prefs.json")),
                                                                       std::make_shared<MemorySecretStore>())));
    auto context = std::make_unique<AppContext>();
    // Passes a plain pointer; the unique_ptr keeps ownership until the reset at the end.
    AppContext::setInstance(context.get());
    QCoro::waitFor(context->get<StorageService>().init());
    SocketService &socket = context->get<SocketService>();
    int pushesSeen = 0;
    int controlsOpened = 0;
    // Counts control connections only, adding 1 for "/ws" and 0 for the rest. The number never
    // falls, so a rise proves a new connection.
    QObject::connect(&server, &DevServer::connectionOpened, [&](DevConnection *c) {
        controlsOpened += c->path() == QLatin1String("/ws");
    });
    const auto removeListener = socket.addPushListener([&](const NetSocketMessage &m) {
        if (m.DoAction.startsWith(QLatin1String("LastChangedKLine")))
            ++pushesSeen;
    });

    // Asks both ends: the client's flags can be ahead of the server, so the session must also have
    // its phone and use the newest data connection as its chart channel. The order matters, as
    // session is tested for null before it is read.
    const auto linkUp = [&] {
        DevConnection *control = server.lastConnection(QStringLiteral("/ws"));
        const DevSessions::Session *session = control ? server.sessions().session(control) : nullptr;
        return socket.connected() && socket.loggedIn() && socket.dataOpen() && session && !session->phone.isEmpty()
            && server.sessions().chartChannel(*session) == server.lastConnection(QStringLiteral("/data"));
    };
    // Every watchlist stock asked for once on the newest control connection, and answered.
    const auto subscriptionsRestored = [&] {
        // Call it only after linkUp() has held, since control is used without a null test.
        const DevConnection *control = server.lastConnection(QStringLiteral("/ws"));
        int asked = 0;
        // received() belongs to one connection, so the count starts from zero after each
        // reconnect. Accepting more than eight lets a doubled subscription through to the count by
        // stock below, which names it.
        for (const NetSocketMessage &m : control->received())
            asked += m.DoAction == QLatin1String("InitCode");
        return asked >= watchlist.size() && socket.pendingRequestCount() == 0;
    };

    QElapsedTimer clock;
    clock.start();
    const bool loggedIn = outcomeOf(context->get<UserSession>().login(phone, "123456", devCaptchaAnswer)).ok();
    check(loggedIn && waitUntil(linkUp, 10000), QStringLiteral("first login"));
    // Every cycle builds on a working link, so there is nothing to measure without one.
    if (failures)
        return 1;

    // Stands as the baseline in runs shorter than 50 cycles. Later it is replaced, so that memory
    // taken while warming up does not count as growth.
    double earlyMiB = residentMiB();
    int pushesSent = 0;
    for (int cycle = 1; cycle <= cycles && !failures; ++cycle) {
        // Pushes on the live link, faster than a page would draw them.
        if (DevConnection *data = server.lastConnection(QStringLiteral("/data"))) {
            // The last cycle sends what the division left over: 1000 pushes in 30 cycles are 33
            // each, and the last sends 1000 - 957 = 43.
            const int count = cycle == cycles ? pushes - pushesSent : pushesPerCycle;
            DevFaults::flood(*data, server.sessions().charts(), watchlist, count);
            pushesSent += count;
        }
        // Everything sent must arrive before a link is dropped; pushes lost with it would keep the
        // two totals apart in all later cycles.
        check(waitUntil([&] { return pushesSeen == pushesSent; }, 10000),
              QStringLiteral("cycle %1: %2 of %3 pushes arrived").arg(cycle).arg(pushesSeen).arg(pushesSent));

        // A drop of the control link (and every tenth time of the data link too).
        const int controlsBefore = controlsOpened;
        if (cycle % 10 == 0)
            server.lastConnection(QStringLiteral("/data"))->drop();
        server.lastConnection(QStringLiteral("/ws"))->drop();
        // The rise in controlsOpened comes first, because just after the drop the flags and the
        // session may still describe the old link.
        const bool back = waitUntil([&] {
            return controlsOpened > controlsBefore && linkUp()
                && subscriptionsRestored();
        }, 10000);
        check(back, QStringLiteral("cycle %1: the link came back with its subscriptions").arg(cycle));

        QHash<QString, int> asked;
        for (const NetSocketMessage &m : server.lastConnection(QStringLiteral("/ws"))->received())
            if (m.DoAction == QLatin1String("InitCode"))
                ++asked[m.Code.value_or(QString())];
        // Reads with value(), which does not insert. The [] operator would add missing codes and
        // spoil the size check that follows.
        for (const QString &code : watchlist)
            check(asked.value(code) == 1, QStringLiteral("cycle %1: %2 subscribed %3 times").arg(cycle).arg(code).arg(asked.value(code)));
        // With each of the eight found once, an equal size leaves no room for another code.
        check(asked.size() == watchlist.size(), QStringLiteral("cycle %1: codes beyond the watchlist subscribed").arg(cycle));
        check(account->codes == watchlist, QStringLiteral("cycle %1: the server's subscriptions changed").arg(cycle));

        server.forgetClosedConnections(); // the devserver's memory is not the client's
        // Read after the closed connections are forgotten, as is the reading at the end, so the
        // two can be compared.
        if (cycle == 50)
            earlyMiB = residentMiB();
    }
    // Lets the last buffered charts be flushed, so they are not counted as left over.
    waitUntil([&] { return !socket.chartMerger().isArmed(); }, 2000);
    const double endMiB = residentMiB();

    // What is left: two open channels with their timers, nothing else.
    int sockets = 0, openSockets = 0, timers = 0;
    // findChildren() searches all levels below the service, so a socket from an earlier cycle that
    // was closed but not deleted still adds to the total.
    for (QWebSocket *s : socket.findChildren<QWebSocket *>()) {
        ++sockets;
        openSockets += s->state() == QAbstractSocket::ConnectedState;
    }
    for (QTimer *timer : socket.findChildren<QTimer *>())
        timers += timer->isActive();
    int serverOpen = 0;
    for (const DevConnection *c : server.connections())
        serverOpen += c->isOpen();
    int levels = 0;
    for (const QString &code : watchlist)
        for (const char *level : {"0", "1", "2", "3"})
            levels += bool(socket.chartStore().lookupChartData(code, QString::fromLatin1(level)));

    std::printf("soak: %d reconnect cycles, %d chart pushes (%d arrived) in %.1f s\n", cycles, pushesSent, pushesSeen,
                clock.elapsed() / 1000.0);
    std::printf("soak: resident memory %.1f MiB after 50 cycles, %.1f MiB at the end (%+.1f MiB, limit +20)\n",
                earlyMiB, endMiB, endMiB - earlyMiB);
    std::printf("soak: left at the end: %lld pending requests, %lld incomplete messages, %d sockets (%d open), "
                "%d running timers, %d open server connections, %d merger entries; chart entries %d of 32\n",
                qlonglong(socket.pendingRequestCount()), qlonglong(socket.incompleteMessageCount()), sockets,
                openSockets, timers, serverOpen, int(socket.chartMerger().bufferedKeys().size()), levels);

    check(endMiB - earlyMiB <= 20, QStringLiteral("memory grew by more than 20 MiB"));
    check(socket.pendingRequestCount() == 0, QStringLiteral("pending requests left"));
    check(socket.incompleteMessageCount() == 0, QStringLiteral("incomplete messages left"));
    // The total shows that no old socket was kept, and the open count that both remaining ones are
    // live.
    check(sockets == 2 && openSockets == 2, QStringLiteral("sockets beyond the two channels"));
    // The control heartbeat, the watchdog, the data heartbeat and one ping timer per channel.
    check(timers <= 5, QStringLiteral("%1 timers running").arg(timers));
    check(serverOpen == 2, QStringLiteral("%1 connections open on the server").arg(serverOpen));
    // A run without pushes has no charts to look for.
    check(pushesSent == 0 || levels == 32, QStringLiteral("chart data of every stock and level"));
    // The listener goes while the socket service still exists. The context follows, and the
    // preferences channel goes last, so it is still there while the services are destroyed.
    removeListener();
    context.reset();
    PlatformChannels::instance().unregisterChannel(channels::preferences);
    std::printf("soak: %s\n", failures ? "FAILED" : "ok");
    return failures ? 1 : 0;
}
