#include "core/quotes/TradingHours.h"

bool isTradingHours(const QDateTime &localNow)
{
    const int weekday = localNow.date().dayOfWeek();
    if (weekday == Qt::Saturday || weekday == Qt::Sunday)
        return false;
    const QTime time = localNow.time();
    const int s = time.hour() * 3600 + time.minute() * 60 + time.second();
    return (s >= 33300 && s <= 41700) || (s >= 46500 && s <= 54300);
}
