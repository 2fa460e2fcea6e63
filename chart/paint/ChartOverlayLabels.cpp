/*
 * Decides the texts and colours of the chart's overlay labels and whether a marker counts as lit,
 * with no painter involved. Results depend only on the arguments, so a caller can ask for one
 * marker in both its lit and unlit look and measure each.
 */
#include "chart/paint/ChartOverlayLabels.h"

#include "chart/paint/ChartPalette.h"
#include "chart/paint/ChartTextFormat.h"

#include <cmath>

using namespace chartPalette;

namespace overlayLabels {

std::optional<LabelStyle> strokeLabel(const StrokeVertex &first)
{
    const QString &label = first.label;
    if (label.isEmpty())
        return std::nullopt;
    QString text = label;
    // More labels carry the marks than get the gold box: "C1" with marks "▼" reads "C1▼" on red or
    // green, and only the exact "C2" and "E2" are gold.
    if (label.startsWith(QLatin1Char('C')) || label.startsWith(QLatin1StringView("E2")))
        text += first.divergenceMarks.value_or(QString());
    if (label == QLatin1StringView("C2") || label == QLatin1StringView("E2"))
        return LabelStyle{text, QColor(Qt::black), withOpacity(gold(), 0.6)};
    const QColor flag = first.upFlag ? QColor(0xFF, 0x3B, 0x30) : QColor(0x34, 0xC7, 0x59);
    return LabelStyle{text, white(), withOpacity(flag, 0.6)};
}

std::optional<LabelStyle> pointMarker(const QList<StrokeVertex> &vertices, qsizetype j, bool lit)
{
    const StrokeVertex &v = vertices.at(j);
    if (v.label.isEmpty())
        return std::nullopt;
    // The symbol depends on the vertex before, which is why the whole list is passed; the first
    // vertex has none and gets ✖.
    const bool afterDivergence = j > 0 && vertices.at(j - 1).macdDivergence;
    const QString symbol = afterDivergence ? QStringLiteral("█") : QStringLiteral("✖");
    const QColor background = lit ? withOpacity(gold(), 0.533) : withOpacity(QColor(0x00, 0x00, 0xFF), 0.2);
    return LabelStyle{symbol + QLatin1Char(' ') + v.label, white(), background};
}

std::optional<QString> classificationArrow(const StrokeVertex &vertex)
{
    // Codes are compared whole, so the order of "TK2" and "TK" does not matter.
    static const QList<std::pair<QString, QString>> words = {
        {QStringLiteral("A1"), QStringLiteral("反向A")}, {QStringLiteral("A2"), QStringLiteral("同笔")},
        {QStringLiteral("A3"), QStringLiteral("追溯")},  {QStringLiteral("A4"), QStringLiteral("分解")},
        {QStringLiteral("A5"), QStringLiteral("突破")},  {QStringLiteral("TK2"), QStringLiteral("跳空")},
        {QStringLiteral("TK"), QStringLiteral("跳空")},
    };
    for (const auto &[code, word] : words) {
        if (vertex.classification == code)
            return (vertex.isTop ? QStringLiteral("▼ ") : QStringLiteral("▲ ")) + word;
    }
    return std::nullopt;
}

bool markerLit(double yp, const QList<double> &alertYs, std::optional<double> crosshairY)
{
    for (double y : alertYs) {
        if (std::fabs(y - yp) < 6)
            return true;
    }
    // Without a crosshair only the alerts count, so passing no value tests them on their own.
    return crosshairY && std::fabs(*crosshairY - yp) < 6;
}

QColor alertColour(const PriceAlert &alert)
{
    return alert.isUp() ? QColor(0x9C, 0x27, 0xB0) : QColor(0x00, 0xBC, 0xD4);
}

QString alertLabel(const PriceAlert &alert)
{
    return (alert.isUp() ? QStringLiteral("↑最大 ") : QStringLiteral("↓最小 ")) + chartText::fixed(alert.price, 2);
}

} // namespace overlayLabels
