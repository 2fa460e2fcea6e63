/*
 * Accepts a paint call for one overlay layer and returns with the painter untouched, whatever the
 * layer, frame or controller.
 */
#include "chart/ChartOverlayPainter.h"

#include "chart/ChartFrame.h"
#include "chart/ChartViewController.h"

#include <QPainter>

void paintChartOverlay(ChartOverlayLayer layer, QPainter &painter, const ChartFrame &frame,
                       const ChartViewController &controller)
{
    // The overlay layers are not drawn yet.
    Q_UNUSED(layer);
    Q_UNUSED(painter);
    Q_UNUSED(frame);
    Q_UNUSED(controller);
}
