/*
 * Puts the jobs for each key in a line in front of another store and limits how long a caller
 * waits. run() links a new job behind the last one for its key and starts drive(), which waits its
 * turn, calls the inner store and then releases the next job. Jobs for different keys do not wait
 * for each other.
 */
#include "host/SerialSecretStore.h"

#include "core/base/AppError.h"
#include "core/base/Spawn.h"
#include "core/base/Timings.h"

#include <QTimer>

SerialSecretStore::SerialSecretStore(std::shared_ptr<SecretStore> inner) : m_state(std::make_shared<State>())
{
    m_state->inner = std::move(inner);
}

QCoro::Task<std::optional<QString>> SerialSecretStore::read(QString key)
{
    co_return co_await run(Op::Read, std::move(key), QString());
}

QCoro::Task<> SerialSecretStore::write(QString key, QString value)
{
    co_await run(Op::Write, std::move(key), std::move(value));
}

QCoro::Task<> SerialSecretStore::remove(QString key)
{
    co_await run(Op::Remove, std::move(key), QString());
}

QCoro::Task<std::optional<QString>> SerialSecretStore::run(Op op, QString key, QString value)
{
    // A write and then a read of the same key: the read finds the write's marker here and waits
    // for it. With no job ahead, the marker is set at once and the job can start.
    SharedDone previous;
    if (auto it = m_state->last.constFind(key); it != m_state->last.constEnd())
        previous = *it;
    else
        previous.setValue(Done{});
    SharedDone finished;
    m_state->last.insert(key, finished);

    // The time runs from the call, so waiting in line counts too. After a timeout the job itself
    // goes on, and later jobs for its key still wait for it to end.
    Result result;
    // A job that never ends (a prompt nobody answers, a frozen daemon) fails its caller, not the program.
    QTimer::singleShot(Timings::current().secretStoreJobTimeout, [result]() mutable {
        result.setError(std::make_exception_ptr(AppError(QStringLiteral("secret store did not answer"))));
    });
    spawn(drive(m_state, previous, finished, op, key, std::move(value), result), QStringLiteral("[preferences] secret store job: "));
    co_return co_await result.wait();
}

// Holds the state by shared pointer, so a job under way keeps the map and the inner store alive
// even when the SerialSecretStore is gone.
QCoro::Task<> SerialSecretStore::drive(std::shared_ptr<State> state, SharedDone previous, SharedDone finished, Op op,
                                       QString key, QString value, Result result)
{
    co_await previous.wait();
    try {
        switch (op) {
        case Op::Read:
            result.setValue(co_await state->inner->read(key));
            break;
        case Op::Write:
            co_await state->inner->write(key, value);
            result.setValue(QString());
            break;
        case Op::Remove:
            co_await state->inner->remove(key);
            result.setValue(QString());
            break;
        }
    } catch (...) {
        // Any failure goes to the caller and not out of the coroutine, so the marker below is
        // still set and the next job is not stuck.
        result.setError(std::current_exception());
    }
    // Set before the check: if the entry is still this job's marker it now counts as done and is
    // erased, while the marker of a newer job that is still waiting stays.
    finished.setValue(Done{});
    // The map keeps only keys with a job on their way.
    if (auto it = state->last.find(key); it != state->last.end() && it->isDone())
        state->last.erase(it);
}
