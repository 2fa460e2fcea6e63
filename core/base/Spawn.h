#pragma once

#include "core/base/AppError.h"
#include "core/base/Log.h"

#include <QCoroTask>
#include <functional>

namespace detail {
template<typename T>
QCoro::Task<> runSpawned(QCoro::Task<T> task, std::function<void(const QString &)> onError)
{
    try {
        co_await std::move(task);
    } catch (const std::exception &e) {
        if (onError)
            onError(errorText(e));
    } catch (...) {
        if (onError)
            onError(QStringLiteral("unknown error"));
    }
}
} // namespace detail

// Starts a task without waiting for it. A dropped QCoro::Task swallows its
// exception silently, so the failure goes to onError instead.
template<typename T>
void spawn(QCoro::Task<T> task, std::function<void(const QString &)> onError)
{
    detail::runSpawned(std::move(task), std::move(onError));
}

// Same, with the failure written as one log line: prefix + error text.
template<typename T>
void spawn(QCoro::Task<T> task, const QString &logPrefix)
{
    spawn(std::move(task), [logPrefix](const QString &text) { logLine(logPrefix + text); });
}
