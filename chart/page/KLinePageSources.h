#pragma once

#include "core/quotes/WatchStock.h"

#include <QList>
#include <QWidget>
#include <functional>

// What the K-line page reads from the user screens, which the chart code does
// not include: the watchlist in its order (the stock switcher) and whether
// the market trades now (the quote refresh); the opener of the market
// broadcasts (the signal panel's "大盘播报").
struct KLinePageSources {
    std::function<QList<WatchStock>()> watchlist = [] { return QList<WatchStock>(); };
    std::function<bool()> isTradingHours = [] { return false; };
    std::function<void()> openMarketBroadcasts = [] {};
};
