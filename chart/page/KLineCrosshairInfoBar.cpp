/*
 * Keeps a one-line description of the crosshair's bar in step with the chart controller. Each
 * changed signal runs sync(), which checks the crosshair index, builds the segments from that bar
 * and shows or hides the label; the constructor runs it once for the initial state. The text
 * helpers are static and need no controller.
 */
#include "chart/page/KLineCrosshairInfoBar.h"

#include "chart/data/ChanBar.h"
#include "chart/view/ChartViewController.h"
#include "chart/page/KLinePalette.h"
#include "core/base/NumberFormat.h"

#include <QDateTime>

KLineCrosshairInfoBar::KLineCrosshairInfoBar(ChartViewController *controller, QWidget *parent)
    : SegmentedLabel(11, parent), m_controller(controller)
{
    setObjectName(QStringLiteral("crosshairInfoBar"));
    // The bar lies over the chart, so mouse events must pass through it to the view beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setBackground(klinePalette::withAlpha(klinePalette::panel(), 0.9));
    if (controller)
        connect(controller, &ChartViewController::changed, this, &KLineCrosshairInfoBar::sync);
    sync();
}

QString KLineCrosshairInfoBar::weekdayText(const QString &timeText)
{
    static const QString names[] = {QStringLiteral("周一"), QStringLiteral("周二"), QStringLiteral("周三"),
                                    QStringLiteral("周四"), QStringLiteral("周五"), QStringLiteral("周六"),
                                    QStringLiteral("周日")};
    const qint64 key = parseBarTime(timeText);
    // A key of 0 counts as unreadable. Otherwise dayOfWeek() runs from 1 for Monday to 7 for
    // Sunday, hence the index day - 1.
    if (key == 0)
        return {};
    const int day = QDateTime::fromMSecsSinceEpoch(key).date().dayOfWeek();
    return QStringLiteral("(") + names[day - 1] + QStringLiteral(")");
}

QString KLineCrosshairInfoBar::amountText(double value)
{
    if (value >= 100000000)
        return QString::number(value / 100000000, 'f', 2) + QStringLiteral("亿");
    if (value >= 10000)
        return QString::number(value / 10000, 'f', 1) + QStringLiteral("万");
    return QString::number(value, 'f', 0);
}

QList<TextSegment> KLineCrosshairInfoBar::segmentsFor(const ChanBar &bar)
{
    const KLineBar &k = bar.B;
    // A zero in bar.H or bar.L counts as not set, and the value of the inner bar takes its place.
    const double high = bar.H != 0 ? bar.H : k.H;
    const double low = bar.L != 0 ? bar.L : k.L;
    // A close equal to the open takes the rise colour.
    const QColor candle = k.C >= k.O ? klinePalette::rise() : klinePalette::fall();
    const QColor label = klinePalette::secondaryText();
    QList<TextSegment> out = {
        {k.I + QLatin1Char(' ') + weekdayText(k.I) + QStringLiteral("  "), klinePalette::neutral()},
        {QStringLiteral("开 "), label}, {formatPrice(k.O), candle},
        {QStringLiteral(" 高 "), label}, {formatPrice(high), candle},
        {QStringLiteral(" 低 "), label}, {formatPrice(low), candle},
        {QStringLiteral(" 收 "), label}, {formatPrice(k.C), candle},
        {QStringLiteral(" 额 ") + amountText(k.Vl), klinePalette::secondaryText()},
    };
    // The percentage is measured from this bar's own open, so 10 to 10.5 gives 5; an open of zero
    // would divide by zero, so the field is left out.
    if (k.O != 0) {
        out.append({QStringLiteral(" 幅 "), label});
        out.append({formatPercent((k.C - k.O) / k.O * 100), candle});
    }
    return out;
}

void KLineCrosshairInfoBar::sync()
{
    const ChartViewController *c = m_controller;
    const std::optional<int> index = c ? c->crosshairIndex() : std::nullopt;
    // The index is checked against the bar count before at() uses it; a controller that is gone
    // leaves the QPointer null, which hides the bar.
    const bool shown = c && c->crosshairVisible() && index && *index >= 0 && *index < c->barCount();
    if (shown)
        setSegments(segmentsFor(c->bars().at(*index)));
    setVisible(shown);
}
