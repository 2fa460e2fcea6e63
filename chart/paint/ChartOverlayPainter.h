#pragma once

class ChartViewController;
class QPainter;
class QPointF;
#include <QRectF>
class QRegion;
struct ChartFrame;

// The Chan overlay layers, drawn over the market layers with the same frame.
// KLineChartPainter calls each layer at its place in the paint order, only
// when the layer is switched on and has something to show.
enum class ChartOverlayLayer {
    pivotBoxes,   // under the candles
    gaps,         // under the candles
    strokes,      // over the candles and moving averages
    pointMarkers, // over the strokes
    alertLines,   // over the axes
    crosshair,    // on top of everything
};

// crosshairEffects false draws the layers as if the crosshair were hidden
// (point markers then ignore the crosshair line).
// A valid `only` says the painter is clipped to it: what cannot reach it is skipped.
void paintChartOverlay(ChartOverlayLayer layer, QPainter &painter, const ChartFrame &frame,
                       const ChartViewController &controller, bool crosshairEffects = true, const QRectF &only = {});

// Where the crosshair's time label is drawn on the time axis; empty without one.
QRect crosshairTimeLabelArea(const ChartFrame &frame, const ChartViewController &controller);

// The boxes of the point markers that the crosshair's line lights or puts out
// (drawn differently with its effects than without).
QRegion pointMarkerChanges(const ChartFrame &frame, const ChartViewController &controller);

// Dashes of the given length separated by gaps along the segment, the last
// dash cut at the end point; a segment of length 0 draws nothing. Uses the
// painter's pen.
void drawDashedLine(QPainter &painter, const QPointF &from, const QPointF &to, double dash, double gap = 3);
// The same, drawn only inside the clip rectangle; the dashes keep their phase from `from`.
void drawDashedLine(QPainter &painter, const QPointF &from, const QPointF &to, const QRectF &clip, double dash,
                    double gap = 3);
