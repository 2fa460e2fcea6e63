#pragma once

#include "core/base/AppError.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QTest>
#include <functional>
#include <optional>

// Runs the event loop until the condition holds or the time is up.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 5000);

// What a task ended with: its value, or the text of its error.
template<typename T>
struct Outcome {
    std::optional<T> value;
    std::optional<QString> error;
    bool ok() const { return !error.has_value(); }
};

template<>
struct Outcome<void> {
    std::optional<QString> error;
    bool ok() const { return !error.has_value(); }
};

namespace detail {
template<typename T>
QCoro::Task<Outcome<T>> catchOutcome(QCoro::Task<T> task)
{
    Outcome<T> out;
    try {
        if constexpr (std::is_void_v<T>)
            co_await std::move(task);
        else
            out.value = co_await std::move(task);
    } catch (const std::exception &e) {
        out.error = errorText(e);
    }
    co_return out;
}
} // namespace detail

// Runs the task to its end. QCoro::waitFor never returns for a task that
// throws, so the error comes back as a value.
template<typename T>
Outcome<T> outcomeOf(QCoro::Task<T> task)
{
    return QCoro::waitFor(detail::catchOutcome(std::move(task)));
}
