#pragma once

#include <QString>

// A stock picked in the search sheet. The market is lower case and may be
// empty (hot stocks carry their market in the code, if at all).
struct StockRef {
    QString market{};
    QString code{};
    QString name{};

    bool operator==(const StockRef &) const = default;
};
