/*
 * Times the two halves of the ranking screenshot separately, rendering the page and encoding the
 * image. Setup fills one page with fixed rows, shows it and keeps one finished render, and both
 * the benchmarks and the printed figures reach these through the global setup pointer. That
 * pointer is valid only inside the inner block of main().
 */
#include "bench/BenchFigures.h"
#include "core/app/AppContext.h"
#include "core/storage/PlatformChannels.h"
#include "core/storage/StorageService.h"
#include "core/ui/Theme.h"
#include "core/ui/WidgetSnapshot.h"
#include "screens/ranking/RankingScreen.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

// The ranking screenshot: the 800 × 1000 page with ten rows rendered at
// pixel ratio 3, then encoded as PNG (on the worker in the program).

namespace {

QCoro::Task<QVariant> emptyPreferences(QString method, QVariantMap)
{
    if (method == QLatin1String("getAll"))
        co_return QVariantMap();
    co_return QVariant();
}

struct Setup {
    AppContext context;
    // Declared after the context and so destroyed before it.
    std::unique_ptr<RankingScreen> page;
    QImage image;

    Setup()
    {
        AppContext::setInstance(&context);
        // Stands before init(), so that preferences calls made during the start are answered here.
        PlatformChannels::instance().registerChannel(channels::preferences, emptyPreferences);
        QCoro::waitFor(context.get<StorageService>().init());
        page = std::make_unique<RankingScreen>();
        RankingResult result;
        result.myInviteCount = 45;
        const QStringList names = {"股海明灯", "缠中说禅迷", "钻石推广", "匿名用户", "价值投资者",
                                   "趋势猎手", "短线高手", "量化小白", "K线达人", "中枢研究员"};
        // Gives falling counts from 60 to 15 and marks only the third row.
        for (qsizetype i = 0; i < names.size(); ++i)
            result.entries.append({names[i], 60 - 5 * i, i == 2});
        page->showResult(result);
        page->resize(800, 1000);
        page->show();
        // Lets pending show and layout events run, so that the first render already has the final
        // layout.
        QApplication::processEvents();
        // Rendered once and kept, so the encoding benchmark works on the same pixels each time and
        // contains no rendering.
        image = renderWidget(page.get(), RankingScreen::screenshotRatio);
    }
};

Setup *setup = nullptr;

void renderAtRatio3(benchmark::State &state)
{
    // DoNotOptimize keeps the compiler from dropping a result that nobody reads.
    for (auto _ : state)
        benchmark::DoNotOptimize(renderWidget(setup->page.get(), RankingScreen::screenshotRatio));
}
BENCHMARK(renderAtRatio3)->Unit(benchmark::kMillisecond);

void encodePngOfRender(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(encodePng(setup->image));
}
BENCHMARK(encodePngOfRender)->Unit(benchmark::kMillisecond);

void reportFigures()
{
    const double render = medianMs([] { benchmark::DoNotOptimize(renderWidget(setup->page.get(), 3)); }, 3, {}, 5);
    const double encode = medianMs([] { benchmark::DoNotOptimize(encodePng(setup->image)); }, 2, {}, 5);
    // At ratio 3 the 800 x 1000 page becomes 2400 x 3000 pixels. The image is encoded once more
    // here just for its size, outside the timings.
    std::printf("ranking screenshot, 800 x 1000 at ratio 3 (%d x %d px, %lld PNG bytes):\n", setup->image.width(),
                setup->image.height(), static_cast<long long>(encodePng(setup->image).size()));
    std::printf("  render %.1f ms, encode %.1f ms, together %.1f ms\n", render, encode, render + encode);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Applied before any widget exists, so the page is built and measured with it.
    Theme::apply(app);
    {
        Setup s;
        setup = &s;
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        reportFigures();
        setup = nullptr;
    }
    PlatformChannels::instance().unregisterChannel(channels::preferences);
    return 0;
}
