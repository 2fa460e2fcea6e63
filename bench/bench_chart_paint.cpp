#include "chart/ChartViewController.h"
#include "chart/KLineChartPainter.h"
#include "chart/PriceGap.h"
#include "tests/chart/ChartBarFixtures.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QThreadPool>
#include <benchmark/benchmark.h>

namespace {

const QList<int> allAverages{5, 10, 20, 30, 60};

// A controller showing the newest 300 of 5,000 daily bars, gaps already found.
std::unique_ptr<ChartViewController> chartOf5000(const ChartViewOptions &options)
{
    auto c = std::make_unique<ChartViewController>();
    c->setChartData(barFixtures::snapshotOf(barFixtures::randomWalk(5000)));
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    c->zoom(80.0 / 300);
    c->setOptions(options);
    return c;
}

void paintLoop(benchmark::State &state, ChartViewController &c, bool coldAverages)
{
    QImage image(1600, 900, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        if (coldAverages) {
            for (int period : allAverages)
                c.dropMovingAverage(period);
        }
        QPainter p(&image);
        KLineChartPainter(c).paintChart(p, QSizeF(image.size()));
    }
    state.SetItemsProcessed(state.iterations() * c.visibleBarCount());
}

void paintMacd(benchmark::State &state)
{
    auto c = chartOf5000(ChartViewOptions());
    paintLoop(state, *c, false);
}
BENCHMARK(paintMacd)->Unit(benchmark::kMillisecond);

void paintVolumeAndAverages(benchmark::State &state)
{
    auto c = chartOf5000(ChartViewOptions().withSubIndicator(SubIndicator::vol).withMaPeriods(allAverages));
    paintLoop(state, *c, false);
}
BENCHMARK(paintVolumeAndAverages)->Unit(benchmark::kMillisecond);

// The first paint after new data: the five averages are computed over all bars.
void paintAfterNewData(benchmark::State &state)
{
    auto c = chartOf5000(ChartViewOptions().withSubIndicator(SubIndicator::vol).withMaPeriods(allAverages));
    paintLoop(state, *c, true);
}
BENCHMARK(paintAfterNewData)->Unit(benchmark::kMillisecond);

void gapDetection(benchmark::State &state)
{
    const QList<ChanBar> bars = barFixtures::randomWalk(int(state.range(0)));
    std::size_t found = 0;
    for (auto _ : state) {
        const QList<PriceGap> gaps = detectPriceGaps(bars);
        found = gaps.size();
        benchmark::DoNotOptimize(gaps.constData());
    }
    state.counters["gaps"] = double(found);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(gapDetection)->Arg(5000)->Unit(benchmark::kMicrosecond);

// Many gaps that stay open: every gap scans to the end of the list.
void gapDetectionWorstCase(benchmark::State &state)
{
    QList<ChanBar> bars;
    for (int i = 0; i < state.range(0); ++i)
        bars.append(barFixtures::span(i, 10 + i + 0.5, 10 + i)); // each bar opens above the last
    for (auto _ : state) {
        const QList<PriceGap> gaps = detectPriceGaps(bars);
        benchmark::DoNotOptimize(gaps.constData());
    }
}
BENCHMARK(gapDetectionWorstCase)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // fonts for the labels
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
