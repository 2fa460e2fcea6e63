#pragma once

#include <QString>

// A stock many users follow, as the server lists it for the search sheet.
struct HotStock {
    QString code{}; // may carry a market prefix
    QString name{};
    qint64 count = 0; // how many users subscribed it

    bool operator==(const HotStock &) const = default;
};
