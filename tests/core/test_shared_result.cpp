#include "core/SharedResult.h"
#include "tests/support/TestSupport.h"

#include <QTest>

namespace {
QCoro::Task<int> twice(SharedResult<int> result)
{
    const int first = co_await result.wait();
    const int second = co_await result.wait();
    co_return first + second;
}
} // namespace

class TestSharedResult : public QObject {
    Q_OBJECT
private slots:
    // Awaiting a finished result must not drop its state (a double
    // destruction of the awaiter under GCC 12 freed it).
    void finishedResultAwaitedAgain()
    {
        SharedResult<int> result;
        result.setValue(21);
        QCOMPARE(QCoro::waitFor(twice(result)), 42);
        QCOMPARE(QCoro::waitFor(twice(result)), 42);
    }
};

QTEST_GUILESS_MAIN(TestSharedResult)
#include "test_shared_result.moc"
