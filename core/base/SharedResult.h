#pragma once

#include <QCoroTask>
#include <QTimer>

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

// The pending result of one attempt that several callers may wait for
// (single flight). A QCoro::Task can be awaited once only, so the attempt's
// owner keeps one of these and hands wait() to every caller.
// Waiters are resumed from the event loop, never inside setValue()/setError().
template<typename T>
class SharedResult {
    struct State {
        bool done = false;
        std::optional<T> value;
        std::exception_ptr error;
        std::vector<std::coroutine_handle<>> waiters;
    };

    // Holds a plain pointer: GCC 12 can destroy a co_await operand twice
    // when the coroutine later throws, so it must not own anything.
    struct Awaiter {
        State *state;
        bool await_ready() const noexcept { return state->done; }
        void await_suspend(std::coroutine_handle<> h) { state->waiters.push_back(h); }
        void await_resume() const noexcept {}
    };

public:
    bool isDone() const { return m_state->done; }

    void setValue(T value)
    {
        if (m_state->done)
            return;
        m_state->value = std::move(value);
        finish();
    }

    void setError(std::exception_ptr error)
    {
        if (m_state->done)
            return;
        m_state->error = std::move(error);
        finish();
    }

    QCoro::Task<T> wait() const
    {
        std::shared_ptr<State> state = m_state;
        co_await Awaiter{state.get()};
        if (state->error)
            std::rethrow_exception(state->error);
        // Through a const reference: QCoro moves from a non-const lvalue that
        // is co_returned, which would leave the next waiter an empty value.
        const T &value = *state->value;
        co_return value;
    }

private:
    void finish()
    {
        m_state->done = true;
        for (auto h : std::exchange(m_state->waiters, {}))
            QTimer::singleShot(0, [h] { h.resume(); });
    }

    std::shared_ptr<State> m_state = std::make_shared<State>();
};

struct Done {};
using SharedDone = SharedResult<Done>;
