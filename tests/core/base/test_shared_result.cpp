/*
 * Checks that one result can be awaited by several coroutines, before and after it is set, and
 * that the first outcome, value or error, is the one they see. QCoro::waitFor runs the event loop
 * until a task is done. The last test turns to spawn(), which runs a task without a waiter and
 * passes its error text to a callback or to the log.
 */
#include "core/base/AppError.h"
#include "core/base/Delay.h"
#include "core/base/Log.h"
#include "core/base/SharedResult.h"
#include "core/base/Spawn.h"
#include "tests/support/TestSupport.h"

#include <QTest>

namespace {
// The text is taken by value because the coroutine suspends before it throws, and a reference
// could dangle by then. The delay makes the error arrive from the event loop, not within the call
// that starts the task.
QCoro::Task<int> failLater(QString text)
{
    co_await delay(std::chrono::milliseconds(1));
    throw AppError(text);
}

// QCoro::waitFor never returns for a task that throws: turn the error into a value.
QCoro::Task<QString> errorOf(QCoro::Task<int> task)
{
    try {
        co_await std::move(task);
    } catch (const AppError &e) {
        co_return e.text();
    }
    co_return QStringLiteral("no error");
}
}

QCoro::Task<int> twice(SharedResult<int> result)
{
    const int first = co_await result.wait();
    // With 21 set, both waits give 21 and the sum is 42. If the first wait moved the value out,
    // the second would come up short.
    const int second = co_await result.wait();
    co_return first + second;
}

class TestSharedResult : public QObject {
    Q_OBJECT
private slots:
    // Awaiting a finished result must not drop its state.
    void finishedResultAwaitedAgain()
    {
        SharedResult<int> result;
        result.setValue(21);
        QCOMPARE(QCoro::waitFor(twice(result)), 42);
        QCOMPARE(QCoro::waitFor(twice(result)), 42);
    }

    void waitersShareOneValue()
    {
        SharedResult<int> result;
        // A QCoro::Task starts running when it is created, so both coroutines are already
        // suspended on the result when the value is set.
        QCoro::Task<int> first = result.wait();
        QCoro::Task<int> second = result.wait();
        result.setValue(7);
        result.setValue(8); // the first outcome stays
        QCOMPARE(QCoro::waitFor(std::move(first)), 7);
        QCOMPARE(QCoro::waitFor(std::move(second)), 7);
        QCOMPARE(QCoro::waitFor(result.wait()), 7); // a late waiter too
    }

    // A value that a move leaves empty (a picture's bytes) reaches every waiter whole.
    void waitersShareBytes()
    {
        SharedResult<QByteArray> result;
        QCoro::Task<QByteArray> first = result.wait();
        QCoro::Task<QByteArray> second = result.wait();
        result.setValue(QByteArrayLiteral("png"));
        QCOMPARE(QCoro::waitFor(std::move(first)), QByteArrayLiteral("png"));
        QCOMPARE(QCoro::waitFor(std::move(second)), QByteArrayLiteral("png"));
        QCOMPARE(QCoro::waitFor(result.wait()), QByteArrayLiteral("png"));
    }

    void errorReachesEveryWaiter()
    {
        SharedResult<int> result;
        QCoro::Task<int> first = result.wait();
        QCoro::Task<int> second = result.wait();
        result.setError(std::make_exception_ptr(AppError(QStringLiteral("boom"))));
        // This comes after the error and must be ignored. Had it won, errorOf() would return "no
        // error" instead of the text.
        result.setValue(1);
        QCOMPARE(QCoro::waitFor(errorOf(std::move(first))), QStringLiteral("boom"));
        QCOMPARE(QCoro::waitFor(errorOf(std::move(second))), QStringLiteral("boom"));
    }

    void spawnHandsOnTheErrorText()
    {
        QString seen;
        // The callback writes to a local variable, so the test waits for it to run before leaving
        // the scope.
        spawn(failLater(QStringLiteral("gone")), [&seen](const QString &text) { seen = text; });
        QVERIFY(waitUntil([&] { return !seen.isEmpty(); }));
        QCOMPARE(seen, QStringLiteral("gone"));

        LogCapture log;
        spawn(failLater(QStringLiteral("lost")), QStringLiteral("[test] failed: "));
        QVERIFY(waitUntil([&] { return log.count(QStringLiteral("[test] failed: ")) == 1; }));
        // Comparing the whole list shows that prefix and error text form one line and that nothing
        // else was logged.
        QCOMPARE(log.lines(), QStringList{QStringLiteral("[test] failed: lost")});
    }
};

QTEST_GUILESS_MAIN(TestSharedResult)
#include "test_shared_result.moc"
