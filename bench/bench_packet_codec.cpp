/*
 * Times PacketCodec on a large JSON message, plain and deflated, in 1 and in 64 chunks, and sets
 * each result against the bare cost of the parsing and inflating it cannot avoid. The payloads are
 * built once and shared, so all cases work on the same bytes. RatioReporter collects the times by
 * benchmark name, and main() looks them up to form the ratios. A separate comparison then decodes
 * and applies a chart push on two parsing paths. A missed target is printed but leaves the exit
 * code at 0.
 */
#include "bench/BenchFigures.h"
#include "chart/data/ChanDataStore.h"
#include "core/base/Log.h"
#include "core/link/Compression.h"
#include "devserver/ChartPushWriter.h"
#include "tests/chart/ChartBarFixtures.h"
#include "core/base/OrderedJson.h"
#include "core/link/PacketCodec.h"
#include "devserver/PacketWriter.h"

#include <QJsonDocument>
#include <benchmark/benchmark.h>
#include <libdeflate.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// About 1 MiB: the JSON of a chart push with 5,000 daily bars.
const QByteArray &chartJson()
{
    // Built on the first call and kept, so the reference stays valid for the whole program.
    static const QByteArray json = [] {
        OrderedJsonArray bars;
        double price = 12.5;
        for (int i = 0; i < 5000; ++i) {
            // The remainder runs from 0 to 199, so each step multiplies the price by 0.99 to
            // 1.0099. The first bar has remainder 0 and takes 12.5 to 12.375; every run gives the
            // same series.
            price *= 1.0 + 0.01 * ((i * 7919 % 200) - 100) / 100.0;
            OrderedJson bar;
            // Only the year moves, once per 250 bars: bar 0 is in 2004 and bar 4999 in 2023. Bars
            // of one year share their time, so it is no unique key.
            bar.add(u"time", QStringLiteral("2004-01-02 15:00:00").replace(0, 4, QString::number(2004 + i / 250)))
                .add(u"open", price)
                .add(u"high", price * 1.021)
                .add(u"low", price * 0.983)
                .add(u"close", price * 1.004)
                .add(u"volume", qint64(1000000 + i * 37))
                .add(u"amount", price * (1000000.0 + i * 37))
                .add(u"dif", 0.0123 * (i % 97))
                .add(u"dea", 0.0117 * (i % 89))
                .add(u"macd", 0.0031 * (i % 41) - 0.05);
            bars.append(bar);
        }
        OrderedJson body;
        body.add(u"code", QStringLiteral("sh600000")).add(u"level", QStringLiteral("3")).add(u"bars", bars);
        OrderedJson envelope;
        envelope.add(u"DoAction", QStringLiteral("KLineData"))
            .add(u"Code", QStringLiteral("sh600000"))
            .add(u"Body", body)
            .add(u"Success", true);
        return envelope.toJson();
    }();
    return json;
}

const QByteArray &rawDeflated()
{
    // Raw means no zlib or gzip wrapper, which is what libdeflate_deflate_decompress() in
    // inflateAlone() expects.
    static const QByteArray data = compression::deflate(chartJson(), compression::Format::Raw);
    return data;
}

QList<QByteArray> packetsFor(bool compressed, int chunks)
{
    const QByteArray &payload = compressed ? rawDeflated() : chartJson();
    // The chunk size is rounded up so that no extra chunk is left over: 1,000,001 bytes in 64
    // chunks give 15,626 per chunk, where 15,625 would need 65. A tiny payload can still come out
    // short, as 1000 bytes make 63 chunks of 16, hence the check in decode().
    return PacketWriter::split(1, payload, int((payload.size() + chunks - 1) / chunks));
}

void decode(benchmark::State &state, bool compressed, int chunks)
{
    const QList<QByteArray> packets = packetsFor(compressed, chunks);
    if (packets.size() != chunks)
        state.SkipWithError("wrong chunk count");
    PacketCodec codec;
    for (auto _ : state) {
        QList<NetSocketMessage> out;
        // Each packet overwrites the result, so only the last one's answer is kept; that packet
        // must complete the message and yield exactly one envelope.
        for (const QByteArray &p : packets)
            out = codec.decodePacket(p);
        if (out.size() != 1)
            state.SkipWithError("no envelope");
        benchmark::DoNotOptimize(out);
    }
    // Counts the JSON length for deflated input too, so throughput can be compared between the
    // plain and compressed cases.
    state.SetBytesProcessed(state.iterations() * chartJson().size());
}

// The codec's inflater bare, into a buffer of the known size: the least inflating can cost.
void inflateAlone(benchmark::State &state)
{
    const QByteArray &in = rawDeflated();
    QByteArray out(chartJson().size(), Qt::Uninitialized);
    libdeflate_decompressor *d = libdeflate_alloc_decompressor();
    for (auto _ : state) {
        // With no pointer for the actual length, libdeflate reports success only if the output
        // fills the buffer exactly, so out must have the size of chartJson().
        if (libdeflate_deflate_decompress(d, in.constData(), size_t(in.size()), out.data(), size_t(out.size()), nullptr)
            != LIBDEFLATE_SUCCESS)
            state.SkipWithError("inflate failed");
        benchmark::DoNotOptimize(out.data());
    }
    libdeflate_free_decompressor(d);
}

void parseAlone(benchmark::State &state)
{
    const QByteArray &json = chartJson();
    for (auto _ : state) {
        // The document is destroyed inside the loop, so freeing it is part of the measured time.
        QJsonDocument doc = QJsonDocument::fromJson(json);
        if (!doc.isObject())
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(doc);
    }
}

// A chart push of 5,000 bars, its Body a JSON text as the server sends it,
// decoded and applied: read straight into the model with simdjson against
// QJsonDocument for the envelope and again for the Body.
void reportChartPushPaths()
{
    LogCapture quiet;
    NetSocketMessage m;
    m.DoAction = QStringLiteral("AllChanBars-3");
    m.Code = QStringLiteral("sh600000");
    // The Body is a string that holds JSON, so the envelope carries it escaped and it has to be
    // parsed a second time.
    m.Body = QString::fromUtf8(chartPushWriter::bars(barFixtures::randomWalk(5000)));
    const QByteArray json = PacketWriter::envelopeJson(m);
    const QList<QByteArray> packets = PacketWriter::split(1, json, 64 * 1024);
    // Each path gets a codec and a store of its own, so neither finds data the other left. Within
    // a path the store is kept, so later calls apply the push over an existing entry.
    const auto run = [&](bool readChartPushes) {
        PacketCodec codec(readChartPushes);
        ChanDataStore store;
        return medianMs([&] {
            QList<NetSocketMessage> out;
            for (const QByteArray &p : packets)
                out = codec.decodePacket(p);
            const NetSocketMessage &e = out.at(0);
            // With a chart payload the bars are already read and go to the store as they are;
            // otherwise the Body goes there as a JSON value.
            if (e.chartPayload)
                store.applyChartPush(e.DoAction, *e.chartPayload, e.Code);
            else
                store.applyChartPush(e.DoAction, e.Body.value_or(QJsonValue()), e.Code);
            quiet.clear();
        }, 5);
    };
    const double simd = run(true), qt = run(false);
    std::printf("chart push %lld bytes (5000 bars), decode + apply: simdjson path %.3f ms, QJsonDocument path %.3f ms\n",
                qlonglong(json.size()), simd, qt);
    printRatio("chart push simdjson path / QJsonDocument path", simd / qt, 0.5);
}

// Keeps each benchmark's time per iteration for the summary.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Holds times in the unit each benchmark was registered with, here milliseconds for all of
    // them. The ratios in main() are right only while they share one unit.
    std::map<std::string, double> ns;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        // Aggregates such as mean or median are left out. When a benchmark is repeated, its last
        // run replaces the earlier ones.
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration)
                ns[run.benchmark_name()] = run.GetAdjustedRealTime();
        // The base class prints the usual table.
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

// The function and case names form the key "decode/plain_1_chunk" used in main(); a case renamed
// only here would drop out of the summary without a message.
BENCHMARK_CAPTURE(decode, plain_1_chunk, false, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decode, plain_64_chunks, false, 64)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decode, deflate_1_chunk, true, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decode, deflate_64_chunks, true, 64)->Unit(benchmark::kMillisecond);
BENCHMARK(inflateAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(parseAlone)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto &t = reporter.ns;
    // Every ratio needs one or both of these as its base, so a filter that leaves either out ends
    // the program without a summary.
    if (!t.count("parseAlone") || !t.count("inflateAlone"))
        return 0;
    const double parse = t.at("parseAlone");
    // Deflated input must be inflated and then parsed, so its base is the sum: with 4 ms and 1 ms,
    // a decode of 6 ms gives 1.2 and passes, one of 7 ms gives 1.4 and does not.
    const double inflateParse = parse + t.at("inflateAlone");
    std::printf("\npayload %lld bytes JSON, %lld bytes raw DEFLATE\n", qlonglong(chartJson().size()),
                qlonglong(rawDeflated().size()));
    bool ok = true;
    for (const auto &[name, base] : {std::pair{"decode/plain_1_chunk", parse}, {"decode/plain_64_chunks", parse},
                                     {"decode/deflate_1_chunk", inflateParse}, {"decode/deflate_64_chunks", inflateParse}}) {
        // Cases left out by a filter are passed over and do not count as missed.
        if (!t.count(name))
            continue;
        const double ratio = t.at(name) / base;
        ok = ok && ratio <= 1.3;
        std::printf("ratio %-26s %.3f  (target <= 1.3)\n", name, ratio);
    }
    std::printf("%s\n", ok ? "all ratios within target" : "SOME RATIOS ABOVE TARGET");
    reportChartPushPaths();
    return 0;
}
