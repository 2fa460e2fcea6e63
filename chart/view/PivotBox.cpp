#include "chart/view/PivotBox.h"

#include "chart/view/StrokeVertex.h"

QList<PivotBox> pivotBoxesFrom(const QList<PivotZoneGroup> &groups)
{
    QList<PivotBox> out;
    for (const PivotZoneGroup &g : groups) {
        if (!g.BD || !g.CE || g.zsLst.size() < 2)
            continue;
        PivotBox box;
        box.startKey = barTimeKey(g.zsLst.first().K2);
        box.endKey = barTimeKey(g.zsLst.last().K2);
        if (box.startKey == 0 || box.endKey == 0)
            continue;
        box.bearish = g.BD->isTop();
        if (box.bearish) {
            box.top = pointHigh(*g.BD);
            box.bottom = pointLow(*g.CE);
        } else {
            box.top = pointHigh(*g.CE);
            box.bottom = pointLow(*g.BD);
        }
        if (box.bottom < box.top)
            out.append(box);
    }
    return out;
}
