/*
 * Works out which overlays appear on the main pane and where, from a frame and the controller's
 * state, without drawing. Pivot boxes are placed by looking up their time keys as bar positions,
 * then clipped to the surroundings of the pane; paintedFrame builds a frame again from the
 * geometry of the last paint.
 */
#include "chart/view/DrawnOverlays.h"

#include "chart/view/ChartViewController.h"
#include "chart/view/PivotBox.h"

namespace drawnOverlays {

bool alertLineDrawn(const ChartFrame &frame, double y) { return y >= -2 && y <= frame.mainBottom + 20; }

QRectF nearMainPane(const QRectF &r, const ChartFrame &f)
{
    return r.normalized().intersected(QRectF(0, 0, f.chartWidth, f.mainBottom).adjusted(-100, -100, 100, 100));
}

namespace {

std::optional<PivotBoxPlace> pivotBoxPlace(const ChartFrame &f, const ChartViewController &c, const PivotBox &box)
{
    const std::optional<int> s = c.barPosition(box.startKey), e = c.barPosition(box.endKey);
    if (!s || !e || *e < f.start || *s > f.end)
        return std::nullopt;
    PivotBoxPlace place;
    // Points into the controller's own list, so a place must not outlive the next setChartData.
    place.box = &box;
    place.left = f.x(*s) - 4;
    place.right = f.x(*e) + 4;
    place.yTop = f.y(box.top);
    place.yBottom = f.y(box.bottom);
    place.area = nearMainPane(QRectF(QPointF(place.left, place.yTop), QPointF(place.right, place.yBottom)), f);
    if (place.area.isEmpty())
        return std::nullopt;
    return place;
}

} // namespace

QList<PivotBoxPlace> drawnPivotBoxes(const ChartFrame &f, const ChartViewController &c)
{
    QList<PivotBoxPlace> out;
    if (!c.options().showZhongShu())
        return out;
    for (const PivotBox &box : c.pivotBoxes()) {
        if (const std::optional<PivotBoxPlace> place = pivotBoxPlace(f, c, box))
            out.append(*place);
    }
    return out;
}

std::optional<ChartFrame> paintedFrame(const ChartViewController &c, const QSizeF &size)
{
    const ChartGeometry &g = c.geometry();
    if (g.maxPrice == g.minPrice || g.mainHeight == 0 || c.bars().isEmpty())
        return std::nullopt;
    ChartFrame f = ChartFrame::layout(size, c.visibleStart(), c.visibleEnd());
    // The main pane and price range come from the painted geometry, not from the layout. The
    // volume and MACD ranges stay 0, so this frame maps main-chart prices only.
    f.top = g.top;
    f.mainHeight = g.mainHeight;
    f.mainBottom = g.top + g.mainHeight;
    f.minPrice = g.minPrice;
    f.maxPrice = g.maxPrice;
    return f;
}

} // namespace drawnOverlays
