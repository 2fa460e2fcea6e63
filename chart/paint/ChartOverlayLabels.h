#pragma once

#include "chart/alerts/PriceAlert.h"
#include "chart/view/StrokeVertex.h"

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

// What the overlay labels say and in which colours, apart from where they go.
namespace overlayLabels {

struct LabelStyle {
    QString text;
    QColor textColour;
    QColor background;

    bool operator==(const LabelStyle &) const = default;
};

// The label of the stroke that starts at the vertex; absent when it has none.
std::optional<LabelStyle> strokeLabel(const StrokeVertex &first);

// The marker of vertex j of the list; absent when it has no label. A marker
// is lit when an alert line or the crosshair line passes near it.
std::optional<LabelStyle> pointMarker(const QList<StrokeVertex> &vertices, qsizetype j, bool lit);

// The arrow text above a marker for its classification code; absent for unknown codes.
std::optional<QString> classificationArrow(const StrokeVertex &vertex);

// Whether a marker at yp is lit: an alert line within 6 px, or else the crosshair line.
bool markerLit(double yp, const QList<double> &alertYs, std::optional<double> crosshairY);

QColor alertColour(const PriceAlert &alert);
QString alertLabel(const PriceAlert &alert);

} // namespace overlayLabels
