/*
 * Measures what the K-line page costs the UI thread when the store changes, when a frame is
 * painted and when live data streams in. Setup fills the store of the context's socket service
 * with full pushes, then opens the page, and the benchmarks and printed figures reach both through
 * the global setup pointer. Store changes are pushed first and reloadChartsFromStore() is then
 * called directly, so that one notification can be timed alone. reportFigures() has to run last,
 * because it changes the page's view and finally moves the page out of Setup.
 */
#include "bench/BenchFigures.h"
#include "chart/data/ChanDataStore.h"
#include "chart/view/ChartViewController.h"
#include "chart/page/KLineChartPane.h"
#include "chart/input/KLineChartView.h"
#include "chart/page/KLinePage.h"
#include "core/app/AppContext.h"
#include "core/base/Log.h"
#include "core/storage/PlatformChannels.h"
#include "core/base/Settings.h"
#include "core/link/SocketService.h"
#include "core/storage/StorageService.h"
#include "core/base/Timings.h"
#include "devserver/ChartSeriesBook.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

namespace {

const QStringList stocks = {QStringLiteral("sh600000"), QStringLiteral("sz000001"), QStringLiteral("sh600519"),
                            QStringLiteral("sz300750")};
// Initialised from the list above, which works because globals of one source file are built in the
// order they are written; it has to stay below stocks.
const QString shown = stocks.first();
// Should divide 1000, as the feeder's interval is whole milliseconds: 20 gives 50 ms, while 30
// would give 33 ms and so slightly more than 30 ticks.
constexpr int ticksPerSecond = 20; // increments per second and level, for every stock

// Answers getAll with an empty map and any other method with an invalid QVariant, so no
// preferences saved on the machine can sway the figures. The parameters are taken by value because
// a coroutine keeps its own copies in its frame.
QCoro::Task<QVariant> emptyPreferences(QString method, QVariantMap)
{
    if (method == QLatin1String("getAll"))
        co_return QVariantMap();
    co_return QVariant();
}

// CPU time of the calling thread only: pool threads and time spent asleep are not in it. 2 s and
// 500,000,000 ns give 2500.
double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Lets the background gap scans finish and their results land.
void drain()
{
    // The pool comes first, since results that workers post reach this thread only when its events
    // are processed afterwards. Work which those events start in turn is not waited for.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
}

// Counts the chart's paint events.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False passes the event on, so the chart still paints while it is being counted.
        return false;
    }
};

// A socket service holding four stocks' data, and the page of the first.
struct Setup {
    LogCapture quiet; // the store logs every push
    AppContext context;
    ChartSeriesBook book;
    // Declared last and therefore destroyed first, while the context with its socket service still
    // exists.
    std::unique_ptr<KLinePage> page;

    Setup()
    {
        Settings::current().quoteUrl = QStringLiteral("http://127.0.0.1:1"); // refused at once
        // Registered ahead of init(), so that a preferences call made while storage starts already
        // finds its handler.
        PlatformChannels::instance().registerChannel(channels::preferences, emptyPreferences);
        AppContext::setInstance(&context);
        QCoro::waitFor(StorageService::instance().init());
        // The store is filled before the page opens, so the page finds its stock's data there.
        for (const QString &code : stocks)
            for (const NetSocketMessage &push : book.fullPushes(code))
                socket().dispatchControl(push);
        openPage();
        quiet.clear();
    }

    SocketService &socket() { return context.get<SocketService>(); }
    ChanDataStore &store() { return socket().chartStore(); }
    ChartViewController &main() { return *page->state().mainController; }

    void openPage()
    {
        page = std::make_unique<KLinePage>(shown, QStringLiteral("浦发银行"), KLinePageSources());
        page->resize(1280, 860);
        page->show();
        QElapsedTimer waited;
        waited.start();
        // Waits at most 5 s for the main chart, in slices of up to 10 ms, then goes on whatever
        // the state is.
        while (page->state().mainLoading && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        drain();
    }

    // One live step of every stock: each level's increment, and the
    // structure updates where the series found a new point.
    void tick()
    {
        for (const QString &code : stocks)
            for (const NetSocketMessage &push : book.livePushes(code))
                socket().dispatchControl(push);
    }

    // A change notification of the store about another stock, left as its last change.
    void foreignChange()
    {
        store().applyChartPush(QStringLiteral("LastWGHT-3"), QJsonValue(1), stocks.at(1));
    }
    // The same push for the stock on screen, so that the next reloadChartsFromStore() meets a
    // change of the entry it shows.
    void ownChange()
    {
        store().applyChartPush(QStringLiteral("LastWGHT-3"), QJsonValue(1), shown);
    }
};

// Benchmark functions receive only their State, hence the global. It is valid from the end of
// Setup's constructor until main() clears it.
Setup *setup = nullptr;

// ---------------------------------------------------------------- Google Benchmark cases

void listenerForeignStock(benchmark::State &state)
{
    // Pushed once, outside the loop: each iteration reads the same last change again, so nothing
    // else may change the store in between.
    setup->foreignChange();
    for (auto _ : state) {
        setup->page->reloadChartsFromStore();
        // Scans started by this call finish off the clock and cannot overlap the next iteration.
        state.PauseTiming();
        drain();
        state.ResumeTiming();
    }
}
BENCHMARK(listenerForeignStock)->Unit(benchmark::kMicrosecond);

void listenerShownEntry(benchmark::State &state)
{
    setup->ownChange();
    for (auto _ : state) {
        setup->page->reloadChartsFromStore();
        state.PauseTiming();
        drain();
        state.ResumeTiming();
    }
}
BENCHMARK(listenerShownEntry)->Unit(benchmark::kMicrosecond);

void resetTwoControllers(benchmark::State &state)
{
    ChartViewController a, b;
    // Copied once, so the lookup stays out of the timing. The dereference relies on Setup having
    // pushed both levels of the shown stock.
    const ChanDataSnapshot daily = *setup->store().lookupChartData(shown, QStringLiteral("3"));
    const ChanDataSnapshot fiveMinutes = *setup->store().lookupChartData(shown, QStringLiteral("1"));
    for (auto _ : state) {
        a.setChartData(daily);
        b.setChartData(fiveMinutes);
        state.PauseTiming();
        drain();
        state.ResumeTiming();
    }
}
BENCHMARK(resetTwoControllers)->Unit(benchmark::kMicrosecond);

void pageFrame(benchmark::State &state)
{
    // Allocated once at the page's size, so an iteration times painting and not the image's
    // memory.
    QImage image(setup->page->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        setup->page->render(&image);
}
BENCHMARK(pageFrame)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- printed figures

// Microseconds per call, as the median of nine runs.
double medianUs(const std::function<void()> &work, int inner, const std::function<void()> &between = {})
{
    // medianMs() answers in milliseconds, so 0.25 becomes 250.
    return 1000 * medianMs(work, inner, between, 9);
}

// Each figure is divided by the time that really passed. The reset and frame rates stay 0 in a run
// without a page.
struct LiveRun {
    double cpuMsPerSecond = 0;
    double notificationsPerSecond = 0;
    double resetsPerSecond = 0;
    double framesPerSecond = 0;
};

// Feeds the increments for `seconds` through the socket service with the
// event loop running, and measures the UI thread's CPU time.
LiveRun liveRun(double seconds)
{
    int notifications = 0;
    // The listener holds a reference to a local counter, so it must be removed before this
    // function returns; the same goes for the connection and the event filter below.
    const auto removeCounter = setup->store().addChangeListener([&notifications] { ++notifications; });
    int resets = 0;
    QMetaObject::Connection resetCounter;
    PaintCounter paints;
    // Null in the second live run, after reportFigures() has moved the page out; only the store is
    // then fed.
    if (setup->page) {
        resetCounter = QObject::connect(&setup->main(), &ChartViewController::changed, [&resets] { ++resets; });
        setup->page->mainPane()->chartView()->installEventFilter(&paints);
    }
    QTimer feeder;
    QObject::connect(&feeder, &QTimer::timeout, [] {
        setup->tick();
        // Emptied at every tick, or the captured log would grow through the whole run.
        setup->quiet.clear();
    });
    feeder.start(1000 / ticksPerSecond);
    const double cpuStart = threadCpuMs();
    QElapsedTimer wall;
    wall.start();
    QEventLoop loop; // sleeps between events, so that the CPU time is the work alone
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
    const double cpu = threadCpuMs() - cpuStart;
    // The loop may end late, so rates use the measured time: 64 notifications in 3.2 s are 20 per
    // second, not 21.3.
    const double elapsed = wall.elapsed() / 1000.0;
    // Stopped before drain() below, whose event processing could otherwise fire another tick.
    feeder.stop();
    removeCounter();
    QObject::disconnect(resetCounter);
    if (setup->page)
        setup->page->mainPane()->chartView()->removeEventFilter(&paints);
    drain();
    return {cpu / elapsed, notifications / elapsed, resets / elapsed, paints.paints / elapsed};
}

void reportFigures()
{
    setup->foreignChange();
    // drain goes in as the step between measurements, which keeps the background scans out of the
    // figure.
    const double foreignNotification = medianUs([] { setup->page->reloadChartsFromStore(); }, 50, drain);
    setup->ownChange();
    const double shownNotification = medianUs([] { setup->page->reloadChartsFromStore(); }, 50, drain);
    ChartViewController a, b;
    const ChanDataSnapshot daily = *setup->store().lookupChartData(shown, QStringLiteral("3"));
    const ChanDataSnapshot fiveMinutes = *setup->store().lookupChartData(shown, QStringLiteral("1"));
    const double twoResets = medianUs([&] {
        a.setChartData(daily);
        b.setChartData(fiveMinutes);
    }, 50, drain);
    QImage image(setup->page->size(), QImage::Format_ARGB32_Premultiplied);
    const double frame = medianUs([&] { setup->page->render(&image); }, 20);
    QImage chartImage(setup->page->mainPane()->chartView()->size(), QImage::Format_ARGB32_Premultiplied);
    const double chartFrame = medianUs([&] { setup->page->mainPane()->chartView()->render(&chartImage); }, 20);

    std::printf("\nK-line page %dx%d, daily chart of %s (%d bars), 4 stocks x 4 levels in the store\n",
                setup->page->width(), setup->page->height(), qPrintable(shown), setup->main().barCount());
    std::printf("store notification for another stock: %.1f us (re-setting both controllers: %.1f us)%s\n",
                foreignNotification, twoResets, foreignNotification <= twoResets ? "" : "  MISSED");
    std::printf("store notification for the shown entry (re-set): %.1f us\n", shownNotification);
    // Both values of the ratio are in microseconds: a notification of 300 against a frame of 6000
    // prints 0.050.
    std::printf("one frame: page %.2f ms, chart alone %.2f ms; shown-entry notification / page frame = %.3f\n",
                frame / 1000, chartFrame / 1000, shownNotification / frame);

    // The same notification with the second chart on: both panes are set again.
    setup->page->cycleDualView();
    drain();
    // Makes the shown entry the last change again before the notification is timed.
    setup->ownChange();
    const double dualNotification = medianUs([] { setup->page->reloadChartsFromStore(); }, 50, drain);
    const double dualFrame = medianUs([&] { setup->page->render(&image); }, 20);
    setup->page->cycleDualView();
    setup->page->cycleDualView();
    drain();
    std::printf("dual view (daily + 30 min side by side): shown-entry notification %.1f us, page frame %.2f ms\n",
                dualNotification, dualFrame / 1000);

    const LiveRun withPage = liveRun(3);
    // Leaves setup->page null, which liveRun() checks, while the page itself lives on hidden until
    // this function ends. From here on nothing may use setup->main() or the page.
    const std::unique_ptr<KLinePage> closed = std::move(setup->page);
    closed->hide();
    const LiveRun withoutPage = liveRun(3);
    // 16 is 4 stocks times 4 levels, so 20 increments per second make 320 in all.
    std::printf("live, %d increments/s per level and stock (%d/s in all), merger %lld ms:\n", ticksPerSecond,
                ticksPerSecond * 16, static_cast<long long>(Timings::current().mergerFlush.count()));
    std::printf("  UI thread with the page shown: %.1f ms/s (%.0f notifications/s, %.1f controller changes/s, %.1f chart frames/s)\n",
                withPage.cpuMsPerSecond, withPage.notificationsPerSecond, withPage.resetsPerSecond,
                withPage.framesPerSecond);
    std::printf("  UI thread without the page:    %.1f ms/s\n", withoutPage.cpuMsPerSecond);
    // Making and dispatching the pushes also runs on the UI thread, in both live runs; the
    // subtraction takes that shared cost out.
    std::printf("  the page's share:              %.1f ms/s\n", withPage.cpuMsPerSecond - withoutPage.cpuMsPerSecond);
}

} // namespace

int main(int argc, char **argv)
{
    // Read when QApplication is constructed, so it has to be set first; no display is then needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Built after the application, since it creates widgets, and for the same reason destroyed
    // before it.
    Setup s;
    setup = &s;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    reportFigures();
    setup = nullptr;
    PlatformChannels::instance().unregisterChannel(channels::preferences);
    return 0;
}
