#include "core/app/AppContext.h"
#include "core/app/AppMain.h"
#include "core/base/Delay.h"
#include "core/base/Log.h"
#include "core/storage/PlatformChannels.h"
#include "core/app/RootApp.h"
#include "tests/support/TestSupport.h"

#include <QLabel>
#include <QMainWindow>
#include <QTest>

using namespace std::chrono_literals;

namespace {
// A plug-in that answers after a moment, so that start-up has to wait for it.
QCoro::Task<QVariant> slowReply(QVariant value)
{
    co_await delay(20ms);
    co_return value;
}
} // namespace

class TestAppMain : public QObject {
    Q_OBJECT

    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<QMainWindow> m_window;
    QStringList m_events;

    // Visibility alone is not enough: the start-up error view also makes the window visible, but
    // its central widget is no RootApp.
    bool rootShown() const { return qobject_cast<RootApp *>(m_window->centralWidget()) && m_window->isVisible(); }

    void note(const QString &event)
    {
        // A call that comes once the root is shown gets a suffix, so "storage" becomes "storage
        // after root". An exact match on the bare name therefore also proves that the call came
        // before the root.
        m_events.append(event + (rootShown() ? QStringLiteral(" after root") : QString()));
        if (m_window->isVisible())
            m_shownEarly = true;
    }
    bool m_shownEarly = false;

private slots:
    void init()
    {
        m_context = std::make_unique<AppContext>();
        AppContext::setInstance(m_context.get());
        m_window = std::make_unique<QMainWindow>();
        m_events.clear();
        m_shownEarly = false;
        PlatformChannels::instance().registerChannel(channels::preferences, [this](QString, QVariantMap) {
            note(QStringLiteral("storage"));
            return slowReply(QVariantMap());
        });
        PlatformChannels::instance().registerChannel(channels::windowManager, [this](QString method, QVariantMap) {
            note(method);
            return slowReply(QVariant());
        });
    }
    void cleanup()
    {
        // The handlers read m_window, and the context is torn down after them, in the reverse
        // order of init().
        m_window.reset();
        PlatformChannels::instance().unregisterChannel(channels::preferences);
        PlatformChannels::instance().unregisterChannel(channels::windowManager);
        m_context.reset();
    }

    void storageThenWindowManagerThenRoot()
    {
        appMain(m_window.get());
        QVERIFY(waitUntil([&] { return rootShown(); }));
        QVERIFY(!m_events.isEmpty());
        QCOMPARE(m_events.first(), QStringLiteral("storage"));
        // The router's first title comes once the root runs, after the window manager is up.
        const qsizetype init = m_events.indexOf(QStringLiteral("ensureInitialized"));
        // Storage may be read several times, so the last read is the one that counts: storage,
        // storage, ensureInitialized gives 2 > 1. A missing ensureInitialized gives -1 and fails.
        QVERIFY(init > m_events.lastIndexOf(QStringLiteral("storage")));
        QVERIFY(m_events.indexOf(QStringLiteral("setTitle")) > init);
        QCOMPARE(m_events.count(QStringLiteral("ensureInitialized")), 1);
        // No display name that Qt would append to the titles on X11.
        QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
        QVERIFY(!m_shownEarly); // no blank first frame before storage and window manager
    }

    // A start-up step that fails shows its error instead of a blank window.
    void failedStartUpShowsItsError_data()
    {
        QTest::addColumn<bool>("throwsAtOnce");
        QTest::newRow("storage throws") << true;
        QTest::newRow("storage fails after a wait") << false;
    }
    void failedStartUpShowsItsError()
    {
        QFETCH(bool, throwsAtOnce);
        // Takes the place of the handler from init(). The co_await makes the lambda a coroutine in
        // both rows, so even the immediate throw is kept in the task and reaches whoever awaits
        // it, not the caller of the handler.
        PlatformChannels::instance().registerChannel(channels::preferences, [throwsAtOnce](QString, QVariantMap) -> QCoro::Task<QVariant> {
            if (!throwsAtOnce)
                co_await delay(20ms);
            throw AppError(QStringLiteral("磁盘不可读"));
        });
        LogCapture log;
        appMain(m_window.get());
        QVERIFY(waitUntil([&] { return m_window->isVisible(); }));
        QVERIFY(!qobject_cast<RootApp *>(m_window->centralWidget()));
        auto *text = m_window->findChild<QLabel *>(QStringLiteral("startUpErrorText"));
        QVERIFY(text);
        QCOMPARE(text->text(), QStringLiteral("磁盘不可读"));
        QCOMPARE(text->textFormat(), Qt::PlainText);
        QCOMPARE(log.count(QStringLiteral("[App] start-up failed: 磁盘不可读")), 1);
        // A storage failure ends the start-up: the window manager step is not reached.
        QVERIFY(!m_events.contains(QStringLiteral("ensureInitialized")));
    }

    void missingWindowManagerIsLoggedNotFatal()
    {
        PlatformChannels::instance().unregisterChannel(channels::windowManager);
        LogCapture log;
        appMain(m_window.get());
        QVERIFY(waitUntil([&] { return rootShown(); }));
        QCOMPARE(log.count(QStringLiteral("[App] window manager init failed: ")), 1);
        // The bare name shows that storage was still read before the root came up.
        QCOMPARE(m_events.first(), QStringLiteral("storage"));
    }
};

QTEST_MAIN(TestAppMain)
#include "test_app_main.moc"
