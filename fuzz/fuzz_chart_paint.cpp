// The painters, fed fuzzed bar lists through the controller: one input is a
// canvas size, bars, fractal points, pivot zones and alerts, then a sequence
// of view changes (zoom, pan, crosshair, switches) with paints between them.
// Numbers are the finite ones JSON can carry. Hangs are caught by libFuzzer's
// -timeout.
#include "chart/paint/KLineChartPainter.h"
#include "chart/view/ChartViewController.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzSupport.h"

#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <QThreadPool>
#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace {

// Every number in this harness passes through here, so a NaN or infinity reads as 0 and the input
// carries on instead of being rejected.
double jsonNumber(FuzzInput &in)
{
    const double v = in.number();
    return std::isfinite(v) ? v : 0;
}

// A fuzz byte picks from each table by remainder, so reordering or growing one changes what an
// already saved input means.
const std::array labels = {"", "C2", "E2", "B1", "S3", "C1"};
const std::array codes = {"", "A1", "A2", "A3", "A4", "A5", "TK", "TK2"};
const std::array symbols = {"▼▼", "▽▼", "▼▽", "▽▽", "x"};

// Half of the byte values give the regular one-minute series, so most lists keep usable times; i =
// 3 gives 2024-01-05 09:33:00 there and the bare date 2024-01-08 in case 3. For the first bar
// previous is empty, which makes case 0 the same as case 1.
QString barTime(FuzzInput &in, int i, const QString &previous)
{
    static const QDateTime start(QDate(2024, 1, 5), QTime(9, 30));
    switch (in.u8() % 8) {
    case 0: return previous;                      // two bars at one time
    case 1: return QString();                     // no time
    case 2: return QStringLiteral("not a date");
    case 3: return start.addDays(i).date().toString(Qt::ISODate);
    default: return start.addSecs(60LL * i).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
}

ChanBar bar(FuzzInput &in, int i, const QString &previousTime)
{
    ChanBar b;
    // Either the position in the list or any signed 16-bit value, so indexes may be negative,
    // repeated or out of order: 0xFFFF reads as -1.
    b.I = in.flag() ? i : qint64(int16_t(in.u16()));
    // The prices are drawn independently, so a high may lie below its low and a volume may be
    // negative.
    b.B.O = jsonNumber(in);
    b.B.H = jsonNumber(in);
    b.B.L = jsonNumber(in);
    b.B.C = jsonNumber(in);
    b.B.Vl = jsonNumber(in);
    // Each of the low four bits switches on one optional part: 5 sets D and V and leaves A, H and
    // L at their defaults. The outer H and L come as a pair and are separate from B.H and B.L.
    const uint8_t present = in.u8();
    if (present & 1)
        b.B.D = jsonNumber(in);
    if (present & 2)
        b.B.A = jsonNumber(in);
    if (present & 4)
        b.B.V = jsonNumber(in);
    if (present & 8) {
        b.H = jsonNumber(in);
        b.L = jsonNumber(in);
    }
    b.B.setTime(barTime(in, i, previousTime));
    return b;
}

ChanPoint point(FuzzInput &in, const QList<ChanBar> &bars)
{
    ChanPoint p;
    p.C1 = in.flag() ? ChanPoint::topFractal : 0;
    if (!bars.isEmpty())
        p.K2 = bars.at(in.below(int(bars.size())));
    // Otherwise the point keeps the prices of the bar it copied, or the defaults when the list is
    // empty.
    if (in.flag()) { // a price of its own
        p.K2.H = jsonNumber(in);
        p.K2.L = jsonNumber(in);
    }
    p.Q = in.flag();
    p.S = QString::fromUtf8(labels[in.u8() % labels.size()]);
    p.F = QString::fromUtf8(codes[in.u8() % codes.size()]);
    p.H = in.flag();
    if (in.flag())
        p.S3 = QString::fromUtf8(symbols[in.u8() % symbols.size()]);
    return p;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzSupport::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in(data, size);
    const QSize canvas(120 + in.below(900), 120 + in.below(600));

    auto bars = std::make_shared<QList<ChanBar>>();
    // An upper bound only: the loop also stops when the input runs out, so a short input gives a
    // short list.
    const int barCount = in.below(260);
    for (int i = 0; i < barCount && !in.atEnd(); ++i)
        bars->append(bar(in, i, bars->isEmpty() ? QString() : bars->last().B.I.toString()));
    auto points = std::make_shared<QList<ChanPoint>>();
    // Points and zones copy bars out of the finished list, so they must be built after it. Unlike
    // the bar loop, these run their full count even when the input has ended.
    for (int i = in.below(40); i > 0; --i)
        points->append(point(in, *bars));
    auto zones = std::make_shared<QList<PivotZoneGroup>>();
    for (int i = in.below(8); i > 0; --i) {
        PivotZoneGroup zone;
        for (int k = in.below(5); k > 0; --k)
            zone.zsLst.append(point(in, *bars));
        if (in.flag())
            zone.BD = point(in, *bars);
        if (in.flag())
            zone.CE = point(in, *bars);
        zones->append(zone);
    }
    QList<PriceAlert> alerts;
    for (int i = in.below(4); i > 0; --i) {
        PriceAlert a;
        a.id = QString::number(i);
        a.type = in.flag() ? QStringLiteral("up") : QStringLiteral("down");
        a.price = jsonNumber(in);
        a.enabled = in.flag();
        alerts.append(a);
    }

    ChartViewController controller;
    // The controller's width leaves out the price axis while paintChart gets the whole canvas;
    // both must derive from the same size.
    controller.setChartWidth(canvas.width() - ChartFrame::priceAxisWidth);
    controller.setOptions(controller.options().withMaPeriods({5, 10, 20}));
    controller.setAlerts(alerts);
    controller.setChartData(ChanDataSnapshot{bars, points, zones});
    // No event loop runs here, so the order matters: first the workers finish, then the results
    // they posted to this thread are delivered. Without both steps the paints could run before the
    // gaps arrive.
    if (controller.gapScanPending()) { // long lists find their gaps off the UI thread
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
    }

    KLineChartPainter painter(controller);
    QImage image(canvas, QImage::Format_RGB32);
    // The QPainter lives only for one call, since an image can have just one active painter at a
    // time.
    const auto paint = [&] {
        QPainter p(&image);
        p.setClipRect(image.rect());
        painter.paintChart(p, QSizeF(canvas));
    };
    int paints = 0;
    // Each step consumes at least one byte, so the input length bounds the view changes; paints
    // are capped separately at four.
    while (!in.atEnd() && paints < 4) {
        switch (in.u8() % 10) {
        case 0: paint(); ++paints; break;
        case 1: controller.zoom(jsonNumber(in)); break;
        case 2: controller.pan(jsonNumber(in), jsonNumber(in)); break;
        case 3: {
            // A pointer, also one dragged outside the view, stays near it.
            const double x = std::clamp(jsonNumber(in), -4.0 * canvas.width(), 4.0 * canvas.width());
            const double y = std::clamp(jsonNumber(in), -4.0 * canvas.height(), 4.0 * canvas.height());
            controller.setCrosshairAt(x, y, controller.chartWidth());
            break;
        }
        case 4: controller.showCrosshairAtTime(bars->isEmpty() ? 0 : bars->at(in.below(int(bars->size()))).B.timeKey); break;
        case 5: controller.hideCrosshair(); break;
        case 6: controller.toggleBi(); controller.toggleZhongShu(); break;
        case 7: controller.toggleGap(); break;
        case 8:
            // Swaps macd for vol, and anything else for macd, leaving the other options as they
            // are.
            controller.setOptions(controller.options().withSubIndicator(
                controller.options().subIndicator() == SubIndicator::macd ? SubIndicator::vol : SubIndicator::macd));
            break;
        default: controller.resetOffset();
        }
    }
    // An input that ended before choosing a paint still draws once, with whatever view its changes
    // left.
    if (paints == 0)
        paint();
    return 0;
}
