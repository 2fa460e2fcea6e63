#pragma once

// The devserver's generated chart data of one stock, as the client's store
// holds it after the server's full pushes: for rendering whole charts.

#include "chart/data/ChanDataStore.h"
#include "devserver/ChartSeriesBook.h"

#include <QJsonValue>

namespace fixtures {

// level: "0" 1 minute … "3" daily.
inline ChanDataSnapshot devSeriesSnapshot(const QString &level, const QString &code = QStringLiteral("sh600000"))
{
    ChartSeriesBook book;
    ChanDataStore store;
    for (const NetSocketMessage &push : book.fullPushes(code))
        store.applyChartPush(push.DoAction, push.Body.value_or(QJsonValue()), push.Code);
    return store.lookupChartData(code, level).value_or(ChanDataSnapshot());
}

} // namespace fixtures
