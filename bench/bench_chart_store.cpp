#include "chart/ChanDataStore.h"
#include "core/Log.h"
#include "tests/chart/ChartPushFixtures.h"

#include <benchmark/benchmark.h>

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

} // namespace

BENCHMARK_MAIN();
