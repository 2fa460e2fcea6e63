#pragma once

#include <QString>
#include <optional>

// What one change notification of the chart data store is about, so that a
// listener can pass over changes of data it does not show.
struct ChanDataChange {
    std::optional<QString> stock; // market prefix stripped; absent: every stock (a clear)
    std::optional<QString> part;  // level or "signals"; absent: every part of the stock (a removal)

    bool concerns(const QString &strippedCode, const QString &entryPart) const
    {
        return (!stock || *stock == strippedCode) && (!part || *part == entryPart);
    }
};
