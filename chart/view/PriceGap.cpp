#include "chart/view/PriceGap.h"

QList<PriceGap> detectPriceGaps(const QList<ChanBar> &bars)
{
    QList<PriceGap> gaps;
    const qsizetype len = bars.size();
    for (qsizetype j = 0; j + 1 < len; ++j) {
        const KLineBar &a = bars.at(j).B;
        const KLineBar &b = bars.at(j + 1).B;
        PriceGap gap;
        gap.barIndex = bars.at(j + 1).I;
        if (a.H < b.L) {
            gap.up = true;
            gap.bottom = a.H;
            gap.top = b.L;
            for (qsizetype k = j + 2; k < len; ++k) {
                const double low = bars.at(k).B.L;
                if (low < gap.top) {
                    if (low > gap.bottom) {
                        gap.top = low;
                    } else {
                        gap.top = gap.bottom;
                        gap.filled = true;
                        break;
                    }
                }
            }
        } else if (a.L > b.H) {
            gap.up = false;
            gap.top = a.L;
            gap.bottom = b.H;
            for (qsizetype k = j + 2; k < len; ++k) {
                const double high = bars.at(k).B.H;
                if (high > gap.bottom) {
                    if (high >= gap.top) {
                        gap.bottom = gap.top;
                        gap.filled = true;
                        break;
                    }
                    gap.bottom = high;
                }
            }
        } else {
            continue;
        }
        gaps.append(gap);
    }
    return gaps;
}
