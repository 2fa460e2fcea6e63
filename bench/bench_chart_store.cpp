#include "bench/BenchFigures.h"
#include "chart/data/ChanDataStore.h"
#include "chart/data/ChartMerger.h"
#include "core/base/Timings.h"
#include "core/base/Log.h"
#include "tests/chart/ChartPushFixtures.h"

#include <QCoreApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Keep the store's log lines out of the timings.
struct QuietLog {
    LogCapture capture;
};

// A full bar list; the second argument 1 sends it as JSON text, as the server may.
void fullBarPush(benchmark::State &state)
{
    QuietLog quiet;
    const QJsonArray bars = fixtures::bars(0, int(state.range(0)));
    const QJsonValue body = state.range(1) ? QJsonValue(fixtures::text(bars)) : QJsonValue(bars);
    ChanDataStore store;
    for (auto _ : state) {
        store.applyChartPush(QStringLiteral("AllChanBars-1"), body, QStringLiteral("sh600000"));
        quiet.capture.clear();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(fullBarPush)->Args({5000, 0})->Args({5000, 1})->Unit(benchmark::kMillisecond);

// The usual increment: the last bar changed and one new bar, on a list of 5,000.
void incrementalBarPush(benchmark::State &state)
{
    QuietLog quiet;
    ChanDataStore store;
    store.applyChartPush(QStringLiteral("AllChanBars-1"), QJsonValue(fixtures::bars(0, 5000)), QStringLiteral("600000"));
    const QJsonValue body(fixtures::bars(4999, 2));
    for (auto _ : state) {
        store.applyChartPush(QStringLiteral("LastChangedKLine-1"), body, QStringLiteral("600000"));
        quiet.capture.clear();
    }
}
BENCHMARK(incrementalBarPush)->Unit(benchmark::kMicrosecond);

// Parsing the bars from JSON text against the JSON parse alone.
void reportFullPushRatio()
{
    QuietLog quiet;
    const QString text = fixtures::text(fixtures::bars(0, 5000));
    const QByteArray utf8 = text.toUtf8();
    const QJsonValue body(text);
    ChanDataStore store;
    const double push = medianMs([&] {
        store.applyChartPush(QStringLiteral("AllChanBars-1"), body, QStringLiteral("sh600000"));
        quiet.capture.clear();
    }, 5);
    const double parse = medianMs([&] {
        const QJsonDocument document = QJsonDocument::fromJson(utf8);
        benchmark::DoNotOptimize(document.isArray());
    }, 5);
    std::printf("applyChartPush AllChanBars 5000 bars from text: %.3f ms, fromJson alone: %.3f ms\n", push, parse);
    printRatio("applyChartPush/fromJson", push / parse, 2);
}

// One merger flush of `codes` buffered increments, each into its own entry of `barCount` bars.
double mergerFlushMs(int barCount, int codes)
{
    QuietLog quiet;
    ChanDataStore store;
    ChartMerger merger(store);
    const QJsonArray full = fixtures::bars(0, barCount);
    QStringList codeList;
    for (int i = 0; i < codes; ++i) {
        codeList.append(QStringLiteral("6%1").arg(i, 5, 10, QLatin1Char('0')));
        store.applyChartPush(QStringLiteral("AllChanBars-1"), QJsonValue(full), codeList.last());
    }
    quiet.capture.clear();
    // The last bar changed and one new bar; after the first flush the list length stays put.
    const QJsonValue increment(fixtures::bars(barCount - 1, 2));
    return medianMs([&] {
        for (const QString &code : std::as_const(codeList))
            merger.bufferLastChangedKLine(QStringLiteral("LastChangedKLine-1"), increment, code);
        while (merger.isArmed())
            QCoreApplication::processEvents();
        quiet.capture.clear();
    }, 3, {}, 9);
}

void reportMergerFlushRatio()
{
    Timings::current().mergerFlush = Timings::ms(0);
    const double large = mergerFlushMs(100000, 80);
    const double small = mergerFlushMs(1000, 80);
    std::printf("merger flush of 80 increments: entries of 100000 bars %.3f ms, of 1000 bars %.3f ms\n", large, small);
    printRatio("mergerFlush 100000/1000 bars", large / small, 1.5);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the merger flushes from a timer
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    reportFullPushRatio();
    reportMergerFlushRatio();
    return 0;
}
