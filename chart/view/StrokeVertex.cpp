#include "chart/view/StrokeVertex.h"

double pointHigh(const ChanPoint &point)
{
    return point.K2.H != 0 ? point.K2.H : point.K2.B.H;
}

double pointLow(const ChanPoint &point)
{
    return point.K2.L != 0 ? point.K2.L : point.K2.B.L;
}

QList<StrokeVertex> strokeVerticesFrom(const QList<ChanPoint> &points)
{
    QList<StrokeVertex> out;
    out.reserve(points.size());
    for (const ChanPoint &p : points) {
        const qint64 key = barTimeKey(p.K2);
        if (key == 0)
            continue;
        StrokeVertex v;
        v.timeKey = key;
        v.isTop = p.isTop();
        v.price = v.isTop ? pointHigh(p) : pointLow(p);
        v.label = p.S;
        v.upFlag = p.Q;
        v.divergenceMarks = p.S3;
        v.macdDivergence = p.H;
        v.classification = p.F;
        out.append(std::move(v));
    }
    return out;
}
