/*
 * Times chart painting and gap detection, first as registered Google Benchmarks and then as
 * reports built on medianMs. The reports compare 100,000 bars with 1,000 while the same number is
 * shown, so a ratio near 1 means that the cost follows the visible bars and not the whole list.
 * Each chart is set up in the same order: set the data, wait for the thread pool, process events,
 * then zoom and set options. Skipping the wait would let background work run into the timings.
 */
#include "bench/BenchFigures.h"
#include "chart/view/ChartFrame.h"
#include "chart/view/ChartViewController.h"
#include "chart/paint/KLineChartPainter.h"
#include "chart/view/PriceGap.h"
#include "tests/chart/ChartBarFixtures.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QThreadPool>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Shared on purpose by the options and the cold loop: a period that is shown but not dropped in
// paintLoop() would stay cached and make the cold figure too small.
const QList<int> allAverages{5, 10, 20, 30, 60};

// A controller showing the newest 300 of 5,000 daily bars, gaps already found.
std::unique_ptr<ChartViewController> chartOf5000(const ChartViewOptions &options)
{
    auto c = std::make_unique<ChartViewController>();
    c->setChartData(barFixtures::snapshotOf(barFixtures::randomWalk(5000)));
    // The pool finishes the gap scan, and processEvents() then delivers its result to the
    // controller; both are needed, in this order.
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
        // Dropping the averages happens inside the timed loop, so its own cost is part of the cold
        // figure.
        if (coldAverages) {
            for (int period : allAverages)
                c.dropMovingAverage(period);
        }
        // Created per iteration and destroyed at its end, since an image can have just one active
        // painter at a time.
        QPainter p(&image);
        KLineChartPainter(c).paintChart(p, QSizeF(image.size()));
    }
    // Items are the bars shown, not the 5,000 loaded, so the rate reads as visible bars per
    // second.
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
    // The averages are computed once and then come from the cache; paintAfterNewData differs just
    // in dropping them before each paint.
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
        // Keeps the optimizer from discarding a result that nothing else in the loop needs.
        benchmark::DoNotOptimize(gaps.constData());
    }
    state.counters["gaps"] = double(found);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(gapDetection)->Arg(5000)->Unit(benchmark::kMicrosecond);

// Many gaps that stay open: every gap scans to the end of the list.
void gapDetectionWorstCase(benchmark::State &state)
{
    // Bar 0 spans 10 to 10.5 and bar 1 spans 11 to 11.5. No later bar falls back into the gap
    // between them, so 5,000 bars leave 4,999 open gaps and about 12.5 million steps if each scans
    // to the end.
    QList<ChanBar> bars;
    for (int i = 0; i < state.range(0); ++i)
        bars.append(barFixtures::span(i, 10 + i + 0.5, 10 + i)); // each bar opens above the last
    for (auto _ : state) {
        const QList<PriceGap> gaps = detectPriceGaps(bars);
        benchmark::DoNotOptimize(gaps.constData());
    }
}
BENCHMARK(gapDetectionWorstCase)->Arg(5000)->Unit(benchmark::kMillisecond);

// One paint of the newest 300 bars out of `barCount`, averages already cached.
double paintMs(int barCount)
{
    ChartViewController c;
    c.setChartData(barFixtures::snapshotOf(barFixtures::randomWalk(barCount)));
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    // A factor below 1 zooms out: the initial count divided by initial/max gives the maximum
    // count.
    c.zoom(double(ChartViewController::initialVisibleCount) / ChartViewController::maxVisibleCount);
    c.setOptions(ChartViewOptions().withSubIndicator(SubIndicator::vol).withMaPeriods(allAverages));
    QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
    // The warm-up call of medianMs fills the cache of averages untimed; the 7 runs of 20 paints
    // after it are the ones measured.
    const double ms = medianMs([&] {
        QPainter p(&image);
        KLineChartPainter(c).paintChart(p, QSizeF(image.size()));
    }, 20);
    std::printf("paint 1280x800, %d bars shown of %d: %.3f ms\n", c.visibleBarCount(), barCount, ms);
    return ms;
}

// Points every 50 bars, alternating bottom and top, and zones over three of them.
ChanDataSnapshot richSnapshot(int barCount, int pointCount, int zoneCount)
{
    const QList<ChanBar> bars = barFixtures::randomWalk(barCount);
    // Needs 0 < pointCount <= barCount, or the step is a division by zero or 0. With 1,000 bars
    // and 20 points it is 50.
    const int step = barCount / pointCount;
    QList<ChanPoint> points;
    for (int i = 0; i < pointCount; ++i) {
        ChanPoint p;
        p.K2 = bars.at(i * step);
        p.C1 = i % 2 ? ChanPoint::topFractal : 1;
        p.Q = i % 2 == 0;
        p.S = i % 3 == 0 ? QStringLiteral("C2") : QString();
        p.F = QStringLiteral("A1");
        points.append(p);
    }
    QList<PivotZoneGroup> zones;
    // Each zone takes three points from its first, so zoneCount must be above 0 and the step at
    // least 3 to keep zones apart. For 20 points and 3 zones the step is 6: the zones start at
    // points 0, 6 and 12, and the last ends at 14.
    const int zoneStep = pointCount / zoneCount;
    for (int z = 0; z < zoneCount; ++z) {
        const int first = z * zoneStep;
        PivotZoneGroup g;
        g.zsLst = {points.at(first), points.at(first + 1), points.at(first + 2)};
        g.BD = points.at(first);
        g.CE = points.at(first + 2);
        zones.append(g);
    }
    return barFixtures::snapshotOf(bars, points, zones);
}

void reportPaintRatio()
{
    const double large = paintMs(100000);
    const double small = paintMs(1000);
    const double ratio = large / small;
    // Above the target the line is just marked: 3 ms against 2 ms prints 1.50 and MISSED.
    printRatio("paint 100000/1000 bars", ratio, 1.2);
}

// One repaint after a hover move with the crosshair on, 300 bars shown and
// every overlay on: strokes, markers, pivot boxes, gaps and two alert lines.
double hoverRepaintMs(int barCount, int pointCount)
{
    ChartViewController c;
    // Multiplied before dividing, since 3 / 20 alone would be 0 in integers: 20 points give 3
    // zones and 2,000 give 300.
    c.setChartData(richSnapshot(barCount, pointCount, pointCount * 3 / 20));
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    c.zoom(double(ChartViewController::initialVisibleCount) / ChartViewController::maxVisibleCount);
    c.setOptions(ChartViewOptions().withShowGap(true).withMaPeriods(allAverages));
    const QList<ChanBar> &bars = c.bars();
    // visibleEnd() is exclusive. The alerts are set 2% inside the visible extremes so that their
    // lines fall among the bars: for prices from 10 to 12 they lie at 10.2 and 11.76.
    double lo = bars.at(c.visibleStart()).B.L, hi = bars.at(c.visibleStart()).B.H;
    for (int i = c.visibleStart(); i < c.visibleEnd(); ++i) {
        lo = std::min(lo, bars.at(i).B.L);
        hi = std::max(hi, bars.at(i).B.H);
    }
    c.setAlerts({barFixtures::alertAt(hi * 0.98), barFixtures::alertAt(lo * 1.02, QStringLiteral("down"))});

    QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
    const double chartWidth = image.width() - ChartFrame::priceAxisWidth;
    c.setChartWidth(chartWidth);
    {
        // The block ends this painter before the timed calls open their own on the same image.
        QPainter p(&image);
        KLineChartPainter(c).paintChart(p, QSizeF(image.size())); // geometry and averages
    }
    int step = 0;
    const double ms = medianMs([&] {
        ++step;
        // Each call moves the crosshair, so no repaint repeats the position before it: x advances
        // by 37 and wraps at the chart's width, y runs through 200 to 499. Step 1 gives 37 and
        // 201.
        c.setCrosshairAt(std::fmod(37.0 * step, chartWidth), 200 + step % 300, chartWidth);
        QPainter p(&image);
        KLineChartPainter(c).paintChart(p, QSizeF(image.size()));
    }, 20);
    std::printf("hover repaint 1280x800, %d bars shown of %d, %d points: %.3f ms\n", c.visibleBarCount(), barCount,
                pointCount, ms);
    return ms;
}

void reportHoverRatio()
{
    // Both sizes have one point per 50 bars, so the visible window holds a similar number of
    // overlays and just the total differs.
    const double large = hoverRepaintMs(100000, 2000);
    const double small = hoverRepaintMs(1000, 20);
    const double ratio = large / small;
    printRatio("hover repaint 100000/1000 bars", ratio, 1.2);
}

void reportSetChartData()
{
    const ChanDataSnapshot snapshot = richSnapshot(100000, 2000, 300);
    ChartViewController c;
    // Includes the wait for the background scan and the delivery of its result, and leaves the
    // pool idle for the next measurement.
    const double withScan = medianMs([&] {
        c.setChartData(snapshot);
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
    }, 1);
    const double alone = medianMs([&] { c.setChartData(snapshot); }, 1);
    // The calls timed alone do not wait for their scans, so the remaining work is drained here
    // while the controller still exists.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    std::printf("setChartData 100000 bars, 2000 points, 300 zones: %.3f ms (with background gap scan done: %.3f ms)\n",
                alone, withScan);
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before the QGuiApplication, which picks its platform plugin when constructed;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // fonts for the labels
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The reports run after the registered benchmarks and just print; a missed target does not
    // change the exit code.
    reportPaintRatio();
    reportHoverRatio();
    reportSetChartData();
    return 0;
}
