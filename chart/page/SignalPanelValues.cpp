/*
 * Derives what the signal panel shows from the chart data, without widgets or stored state.
 * Fractal points take precedence: from two points on they give the current text and the marks, and
 * only with fewer is the last signal used. The grid text depends on the weighting value alone.
 */
#include "chart/page/SignalPanelValues.h"

#include "core/ui/Theme.h"

namespace {

const QChar solidMark(0x25BC); // ▼

} // namespace

std::optional<QString> gridTextOf(const QJsonValue &weighting)
{
    if (!weighting.isString() || weighting.toString().isEmpty())
        return std::nullopt;
    const QString text = weighting.toString();
    QStringList parts = text.split(u'.');
    // The piece before the first dot counts as an ordinal by its length alone: "12.网格" loses its
    // "12.", while a longer first piece leaves the text whole.
    if (parts.size() < 2 || parts.first().size() > 2)
        return text;
    parts.removeFirst();
    // Joining with dots again keeps the later ones: "1.买 3.50" gives "买 3.50".
    const QString rest = parts.join(u'.');
    // "1." leaves nothing worth a line.
    if (rest.trimmed().isEmpty())
        return std::nullopt;
    return rest;
}

SignalPanelValues signalPanelValues(const QList<ChanPoint> &points, const QJsonValue &weighting,
                                    const QList<ChanSignal> &signalList)
{
    SignalPanelValues out;
    out.fractalCount = points.size();
    out.gridText = gridTextOf(weighting);
    if (points.size() >= 2) {
        const ChanPoint &point = points.at(points.size() - 2);
        const QColor colour = point.Q ? Theme::rising : Theme::falling;
        out.current = SignalPanelValues::Badge{
            QStringLiteral("正在走") + (point.Q ? QStringLiteral("红") : QStringLiteral("绿")) + point.S, colour, true};
        out.fractalMark = point.H;
        if (point.S == QLatin1String("C2") || point.S == QLatin1String("E2")) {
            const QString marks = point.S3.value_or(QString());
            // The length tests come first because at() needs a valid index; a lone "▼" sets only
            // the trend mark.
            out.trendMark = !marks.isEmpty() && marks.at(0) == solidMark;
            out.priceMark = marks.size() >= 2 && marks.at(1) == solidMark;
        }
    } else if (!signalList.isEmpty()) {
        const ChanSignal &latest = signalList.last();
        out.current = SignalPanelValues::Badge{
            latest, latest.contains(QStringLiteral("买")) ? Theme::falling : Theme::rising, false};
    }
    return out;
}
