#pragma once

#include "chart/view/ChartFrame.h"

#include <QList>
#include <QRectF>
#include <optional>

class ChartViewController;
struct PivotBox;

// Which alert lines and pivot boxes a paint draws. The painter draws exactly
// these and the input picks and snaps to nothing else: what the user cannot
// see cannot be grabbed.
namespace drawnOverlays {

// An alert line is drawn from 2 px above the chart down to 20 px below the main pane.
bool alertLineDrawn(const ChartFrame &frame, double y);

// A rectangle cut to a band around the main pane: what lies in the pane stays
// the same, and far-off values never reach the rasteriser.
QRectF nearMainPane(const QRectF &r, const ChartFrame &frame);

// Where a pivot box is drawn.
struct PivotBoxPlace {
    const PivotBox *box = nullptr;
    double left = 0, right = 0;   // a slot's margin around its first and last bar
    double yTop = 0, yBottom = 0; // its prices, uncut
    QRectF area;                  // the rectangle cut to a band around the main pane
};
// The boxes drawn, in order: none while pivot boxes are switched off, nor a
// box with a bar unknown or outside the window, nor one far off the main pane.
QList<PivotBoxPlace> drawnPivotBoxes(const ChartFrame &frame, const ChartViewController &controller);

// The frame of the last paint of a canvas of that size, as far as prices go:
// its layout, the controller's window and the painted price range. Absent
// before the first paint and while every price maps to one y.
std::optional<ChartFrame> paintedFrame(const ChartViewController &controller, const QSizeF &size);

} // namespace drawnOverlays
