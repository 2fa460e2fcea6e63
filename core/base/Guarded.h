#pragma once

#include "core/base/AppError.h"
#include "core/base/Log.h"

#include <functional>

// Runs a slot's, timer's or listener's work: an exception that left a Qt
// handler would end the process, so it ends here as one log line
// (prefix + error text).
inline void guarded(const QString &logPrefix, const std::function<void()> &action)
{
    try {
        action();
    } catch (const std::exception &e) {
        logLine(logPrefix + errorText(e));
    } catch (...) {
        logLine(logPrefix + QStringLiteral("unknown error"));
    }
}
