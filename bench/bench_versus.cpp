// The three figures a user feels, at 1,000, 10,000 and 100,000 bars on a
// 1280x800 chart with 300 bars shown (candles, volume and two moving
// averages, the strokes and a few pivot zones):
//   push_first_frame  an AllChanBars envelope as raw DEFLATE packets of 64 KiB
//                     -> decode -> apply -> the controller set -> one full paint
//   live_tick         one LastChangedKLine (the last bar changed) through the
//                     merger's flush -> the controller re-set -> one paint
//   crosshair_frame   one crosshair move -> the view's repaint of what it changed
// Each printed as "versus <figure> <bars> <ms>", the median of seven runs.
// Then the memory of the store per bar and the ratios.

#include "bench/BenchFigures.h"
#include "chart/data/ChanDataStore.h"
#include "chart/data/ChartMerger.h"
#include "chart/data/ChartPushParser.h"
#include "chart/input/KLineChartView.h"
#include "chart/paint/KLineChartPainter.h"
#include "chart/view/ChartViewController.h"
#include "core/base/Log.h"
#include "core/base/OnDemandJson.h"
#include "core/base/Timings.h"
#include "core/link/PacketCodec.h"
#include "devserver/ChartPushWriter.h"
#include "devserver/PacketWriter.h"
#include "tests/chart/ChartBarFixtures.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QThreadPool>
#include <atomic>
#include <cmath>
#include <functional>
#include <map>
#include <cstdio>
#include <malloc.h>

// ---------------------------------------------------------------- heap counting

extern "C" void *__libc_malloc(size_t);
// These are glibc's own entry points. The replacements below have to call them, since a call to
// malloc from inside malloc would only come back to itself.
extern "C" void __libc_free(void *);
extern "C" void *__libc_realloc(void *, size_t);
extern "C" void *__libc_calloc(size_t, size_t);

namespace heap {
// Bytes now allocated, measured by malloc_usable_size and not by the size asked for, so a release
// can take off what the allocation added without a table of sizes.
std::atomic<long long> live{0};
std::atomic<long long> peak{0};
inline void added(void *p)
{
    if (!p)
        return;
    // The result of the addition is kept in now, because reading live a second time could give a
    // value other threads have already changed.
    const long long now = live += (long long)malloc_usable_size(p);
    long long seen = peak.load();
    // A failed exchange loads the current peak into seen, so the loop ends once this value is
    // stored or another thread has recorded one at least as high.
    while (now > seen && !peak.compare_exchange_weak(seen, now)) {
    }
}
inline void removed(void *p)
{
    if (p)
        live -= (long long)malloc_usable_size(p);
}
// The new peak starts at what is allocated now, not at zero, so the caller can subtract a baseline
// taken at the same moment.
void resetPeak() { peak = live.load(); }
} // namespace heap

extern "C" {
void *malloc(size_t n)
{
    void *p = __libc_malloc(n);
    heap::added(p);
    return p;
}
void free(void *p)
{
    // Measured before the release, since the size of a freed block can no longer be read.
    heap::removed(p);
    __libc_free(p);
}
void *calloc(size_t n, size_t size)
{
    void *p = __libc_calloc(n, size);
    heap::added(p);
    return p;
}
void *realloc(void *old, size_t n)
{
    // The old block leaves the count before the call, because realloc may free it and its size
    // could not be read afterwards.
    heap::removed(old);
    void *p = __libc_realloc(old, n);
    heap::added(p ? p : old);
    return p;
}
}

namespace {

constexpr int kChunk = 64 * 1024;
const QString kCode = QStringLiteral("sh600000");

struct Quiet {
    LogCapture capture;
};

// A daily random walk with strokes every 25 bars and a pivot zone every 400.
struct Series {
    QList<ChanBar> bars;
    QList<ChanPoint> points;
    QList<PivotZoneGroup> zones;
};

Series seriesOf(int n)
{
    Series s;
    s.bars = barFixtures::randomWalk(n);
    for (int i = 0; i < n; ++i)
        s.bars[i].I = i;
    // The flag flips from point to point and every third point carries a text: bars 10, 35, 60 and
    // 85 get true, false, true, false, and C2 falls on 10 and 85.
    for (int i = 10; i < n; i += 25)
        s.points.append(barFixtures::pointAt(s.bars, i, (i / 25) % 2 == 0, (i / 25) % 3 == 0 ? QStringLiteral("C2") : QString()));
    // A zone is added only if its end lies inside the series: 1,000 bars give zones from 50, 450
    // and 850, and a series of 110 bars or fewer gets none.
    for (int i = 50; i + 60 < n; i += 400)
        s.zones.append(barFixtures::zoneBetween(s.bars, i, i + 60, (i / 400) % 2 == 0));
    return s;
}

QByteArray envelopeText(const QString &action, const QByteArray &body)
{
    NetSocketMessage m;
    m.DoAction = action;
    m.Code = kCode;
    // The body goes in as a JSON string, not as nested JSON, so a reader has to unescape it and
    // then parse it a second time.
    m.Body = QString::fromUtf8(body);
    return PacketWriter::envelopeJson(m);
}

QList<QByteArray> packetsOf(const QByteArray &envelope, PayloadEncoding encoding)
{
    // The envelope is encoded whole and cut afterwards, so a packet of a long envelope is only a
    // slice of the encoded bytes.
    return PacketWriter::split(1, PacketWriter::encodePayload(envelope, encoding), kChunk);
}

NetSocketMessage decodeAll(PacketCodec &codec, const QList<QByteArray> &packets)
{
    QList<NetSocketMessage> out;
    // Each packet overwrites out, so only what the last packet yields counts. An empty list of
    // packets ends in the fatal error below.
    for (const QByteArray &p : packets)
        out = codec.decodePacket(p);
    if (out.size() != 1)
        qFatal("no envelope");
    return out.first();
}

void applyEnvelope(ChanDataStore &store, const NetSocketMessage &m)
{
    // Prefers the payload the codec has already parsed; without one the Body is applied, or a JSON
    // null if that is absent too.
    if (m.chartPayload)
        store.applyChartPush(m.DoAction, *m.chartPayload, m.Code);
    else
        store.applyChartPush(m.DoAction, m.Body.value_or(QJsonValue()), m.Code);
}

void settle()
{
    // Workers first, events second: what the workers post to this thread is then already queued
    // when the events are processed.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
}

const QList<int> kAverages{5, 10};

ChartViewOptions versusOptions()
{
    // Both controllers in measure take these options, so the first frame and the live tick paint
    // the same kind of chart.
    return ChartViewOptions().withSubIndicator(SubIndicator::vol).withMaPeriods(kAverages);
}

// The store holding the series' points and zones, as after the pushes before the bars.
void seedOverlays(ChanDataStore &store, const Series &s)
{
    // Points and zones go to the store as JSON text, without packets or codec, and measure calls
    // this outside its timed functions.
    store.applyChartPush(QStringLiteral("FenXingPoints-3"), QJsonValue(QString::fromUtf8(chartPushWriter::points(s.points))), kCode);
    store.applyChartPush(QStringLiteral("ZhongShu-3"), QJsonValue(QString::fromUtf8(chartPushWriter::zones(s.zones))), kCode);
}

// Milliseconds for one series size. decodeApply and bareParse read the same envelope, so that main
// can divide one by the other.
struct Figures {
    double firstFrame = 0, liveTick = 0, crosshair = 0, decodeApply = 0, bareParse = 0;
};

// simdjson alone over the same text: the envelope, the Body unescaped, and
// every value of the Body read.
double bareParseMs(const QByteArray &envelope)
{
    using namespace simdjson;
    // simdjson reads a little past the end of its input, so the text is copied into a buffer with
    // the padding it needs.
    const padded_string text(std::string_view(envelope.constData(), size_t(envelope.size())));
    // Two parsers, because an on-demand document keeps using its parser while it is read, and the
    // outer document is still in scope when the inner one starts.
    ondemand::parser outer, inner;
    // Declared outside the timed function because the inner document reads from this buffer while
    // it is walked.
    padded_string body;
    double sum = 0;
    // The on-demand parser converts a value only when it is asked for, so the walk has to read
    // every one for its cost to count. A list holding 2, "ab", true and null adds 2 + 2 + 1 + 0 =
    // 5 to sum.
    const std::function<void(ondemand::value)> walk = [&](ondemand::value v) {
        switch (v.type().value()) {
        case ondemand::json_type::array:
            for (auto item : v.get_array())
                walk(item.value());
            break;
        case ondemand::json_type::object:
            for (auto field : v.get_object())
                walk(field.value());
            break;
        case ondemand::json_type::number: sum += v.get_double().value(); break;
        case ondemand::json_type::string: sum += double(v.get_string().value().size()); break;
        case ondemand::json_type::boolean: sum += v.get_bool().value(); break;
        case ondemand::json_type::null: break;
        }
    };
    const double ms = medianMs([&] {
        ondemand::document doc = outer.iterate(text);
        const std::string_view b = doc["Body"].get_string().value();
        body = padded_string(b);
        ondemand::document bodyDoc = inner.iterate(body);
        // The Body has to be a JSON array at its top level, as the bars are; value() throws on
        // anything malformed.
        for (auto item : bodyDoc.get_array())
            walk(item.value());
    }, 3);
    // Using sum after the timing keeps the compiler from dropping the reads as work without a
    // result.
    if (sum == -1)
        std::printf(" ");
    return ms;
}

Figures measure(int n)
{
    Quiet quiet;
    Figures out;
    const Series s = seriesOf(n);
    const QByteArray envelope = envelopeText(QStringLiteral("AllChanBars-3"), chartPushWriter::bars(s.bars));
    // Both packet forms are built before any timing starts, so encoding and compressing the push
    // are not part of the figures.
    const QList<QByteArray> deflated = packetsOf(envelope, PayloadEncoding::RawDeflate);
    const QList<QByteArray> plain = packetsOf(envelope, PayloadEncoding::Plain);
    PacketCodec codec;
    QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);

    // Push to first frame.
    {
        ChanDataStore store;
        seedOverlays(store, s);
        // The store outlives the runs while the controller is new in each, so the first run fills
        // the entry with bars and later runs replace them.
        out.firstFrame = medianMs([&] {
            ChartViewController c;
            c.zoom(double(ChartViewController::initialVisibleCount) / ChartViewController::maxVisibleCount);
            c.setOptions(versusOptions());
            applyEnvelope(store, decodeAll(codec, deflated));
            // The lookup is dereferenced unchecked: the push just applied must have left an entry
            // for this code and level.
            c.setChartData(*store.lookupChartData(kCode, QStringLiteral("3")));
            QPainter p(&image);
            KLineChartPainter(c).paintChart(p, QSizeF(image.size()));
            quiet.capture.clear();
        }, 1, settle);
        // Plain packets leave the inflating out, so this can be compared with a parser that starts
        // from the text.
        out.decodeApply = medianMs([&] {
            applyEnvelope(store, decodeAll(codec, plain));
            quiet.capture.clear();
        }, 1);
        out.bareParse = bareParseMs(envelope);
    }

    // Live tick and crosshair frame on a page-like setup: store, merger, controller, view.
    Timings::current().mergerFlush = Timings::ms(0);
    // The merger refers to this store and the view to the controller, so each is declared after
    // what it uses and destroyed before it.
    ChanDataStore store;
    ChartMerger merger(store);
    seedOverlays(store, s);
    applyEnvelope(store, decodeAll(codec, deflated));
    ChartViewController c;
    c.zoom(double(ChartViewController::initialVisibleCount) / ChartViewController::maxVisibleCount);
    c.setOptions(versusOptions());
    c.setChartData(*store.lookupChartData(kCode, QStringLiteral("3")));
    settle();
    KLineChartView view(&c);
    view.resize(image.size());
    QImage frame(image.size(), QImage::Format_ARGB32_Premultiplied);
    // One full render up front, so that later figures do not include the view's first paint.
    view.render(&frame);

    ChanBar last = s.bars.last();
    int tick = 0;
    out.liveTick = medianMs([&] {
        // Odd ticks add 0.01 and even ticks take it off again, so each increment differs from the
        // one before and the value does not drift over many runs.
        last.B.C += (++tick % 2 ? 0.01 : -0.01);
        const QByteArray increment = envelopeText(QStringLiteral("LastChangedKLine-3"), chartPushWriter::bars({last}));
        const NetSocketMessage m = decodeAll(codec, packetsOf(increment, PayloadEncoding::Plain));
        merger.bufferLastChangedKLine(m.DoAction, m.chartPayload, m.Code);
        // The flush comes through the event loop, so events are processed until the merger has
        // nothing pending; only then does the store hold the new bar.
        while (merger.isArmed())
            QCoreApplication::processEvents();
        c.setChartData(*store.lookupChartData(kCode, QStringLiteral("3")));
        QPainter p(&image);
        KLineChartPainter(c).paintChart(p, QSizeF(image.size()));
        quiet.capture.clear();
    }, 5, settle);

    // The last tick's data is set, settled and painted in full first, so the crosshair timing does
    // not begin with changes left over from the ticks.
    c.setChartData(*store.lookupChartData(kCode, QStringLiteral("3")));
    settle();
    view.render(&frame);
    const double width = view.chartWidth();
    int step = 0;
    out.crosshair = medianMs([&] {
        ++step;
        // The crosshair moves in both directions on each call and wraps inside the chart: at a
        // width of 1,200, step 33 gives x = 1221 - 1200 = 21 and y = 120 + 33 = 153. y stays
        // between 120 and 519.
        c.setCrosshairAt(std::fmod(37.0 * step, width), 120 + step % 400, width);
        // What the view repaints on screen after the move.
        view.render(&frame, QPoint(), view.changedRegion());
    }, 20);
    return out;
}

// Bytes of the store per bar of a 100,000-bar entry, and its peak while the push is applied.
void reportMemory()
{
    Quiet quiet;
    const int n = 100000;
    const Series s = seriesOf(n);
    const QByteArray body = chartPushWriter::bars(s.bars);
    const auto parse = [&] {
        return chartPushParser::parseBody(u"AllChanBars-3", body.constData(), size_t(body.size()), size_t(body.size()));
    };
    parse(); // the parser's own buffers, kept for the next push, are not the store's
    settle();

    ChanDataStore store;
    // Taken after the series, the body text and the warm-up parse, so these are in the baseline
    // and drop out of the differences below.
    const long long before = heap::live;
    heap::resetPeak();
    {
        // The block ends the payload's life before the store is measured, while the peak still
        // counts the payload and the entry together.
        std::optional<ChartPushPayload> payload = parse();
        store.applyChartPush(QStringLiteral("AllChanBars-3"), *payload, kCode);
    }
    const long long first = heap::live - before;
    const long long firstPeak = heap::peak - before;
    quiet.capture.clear();

    // The second push starts with the first entry still held. The baseline stays the empty store,
    // so a replacement that holds old and new entries side by side comes out at about 2x.
    heap::resetPeak();
    {
        std::optional<ChartPushPayload> payload = parse();
        store.applyChartPush(QStringLiteral("AllChanBars-3"), *payload, kCode);
    }
    const long long replacePeak = heap::peak - before;
    const long long final = heap::live - before;
    quiet.capture.clear();

    // The target of 128 bytes per bar is 12,800,000 bytes for this entry.
    std::printf("store of %d bars: %lld bytes, %.1f bytes per bar (target <= 128; sizeof(ChanBar) %zu)\n", n, final,
                double(final) / n, sizeof(ChanBar));
    std::printf("store peak while applying a %d-bar push: %.2fx its final size into an empty entry, %.2fx replacing one"
                " of the same size (target <= 2)\n",
                n, double(firstPeak) / double(first), double(replacePeak) / double(final));
}

} // namespace

int main(int argc, char **argv)
{
    // Must be set before QApplication is constructed, since that is where Qt picks its platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::map<int, Figures> figures;
    for (const int n : {1000, 10000, 100000}) {
        figures[n] = measure(n);
        std::printf("versus push_first_frame %d %.2f\n", n, figures[n].firstFrame);
        std::printf("versus live_tick %d %.3f\n", n, figures[n].liveTick);
        std::printf("versus crosshair_frame %d %.3f\n", n, figures[n].crosshair);
        // Flushed after each size so that the small figures show while the larger ones are still
        // running.
        std::fflush(stdout);
    }
    const Figures &large = figures[100000];
    std::printf("push decode+apply 100000 bars from text: %.2f ms, simdjson parse alone: %.2f ms\n", large.decodeApply,
                large.bareParse);
    reportMemory();
    printRatio("push decode+apply / simdjson parse alone 100000", large.decodeApply / large.bareParse, 2);
    // The store holds 100 times as many bars here, so a ratio near 1 means that the cost of a tick
    // does not grow with the history.
    printRatio("live tick 100000/1000 bars", large.liveTick / figures[1000].liveTick, 1.5);
    // The limits themselves count as met. A missed target changes the text only, not the exit code
    // below.
    std::printf("targets: push_first_frame 100000 <= 70 ms: %s; crosshair_frame 100000 <= 0.3 ms: %s\n",
                large.firstFrame <= 70 ? "met" : "MISSED", large.crosshair <= 0.3 ? "met" : "MISSED");
    return 0;
}
