#pragma once

#include "screens/StockRef.h"

#include <QWidget>
#include <functional>

// The stock search panel: hot stocks until something is typed, then the
// server's search results. Picking a stock that is not yet in the watchlist
// closes the panel and hands the stock to the opener.
class StockSearchSheet : public QWidget {
    Q_OBJECT
public:
    using PickCallback = std::function<void(const StockRef &)>;

    // Opens the panel as a modal bottom sheet over the window of context.
    static StockSearchSheet *open(QWidget *context, PickCallback onPick);

    explicit StockSearchSheet(PickCallback onPick, QWidget *parent = nullptr);

private:
    PickCallback m_onPick;
};
