/*
 * Shows toasts on a real main window and checks their queue, their place, their text and the
 * window they attach to. init() builds a new window with shortened toast times for each test, and
 * cleanup() removes it and puts the times back. The tests find the ToastOverlay among the window's
 * children, so they see the overlay that showToast() and showLongToast() made.
 */
#include "core/base/Timings.h"
#include "core/ui/Toast.h"
#include "core/ui/ToastOverlay.h"
#include "tests/support/TestSupport.h"

#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QTest>

using namespace std::chrono_literals;

class TestToast : public QObject {
    Q_OBJECT

    Timings m_saved;
    // Owns m_screen, its central widget, so deleting the window in cleanup() deletes both.
    QMainWindow *m_window = nullptr;
    QWidget *m_screen = nullptr;

    // Null until a first toast has made the overlay, which is why shown() tests it and
    // goneScreenShowsNothing() can expect null.
    ToastOverlay *overlay() const { return m_window->findChild<ToastOverlay *>(); }
    QString shown() const { return overlay() ? overlay()->currentText() : QString(); }

private slots:
    void init()
    {
        // Timings::current() is shared by the whole process, so the values are copied before the
        // change and restored after each test.
        m_saved = Timings::current();
        Timings::current().toastShort = 80ms;
        Timings::current().toastLong = 200ms;
        m_window = new QMainWindow;
        m_screen = new QWidget;
        m_window->setCentralWidget(m_screen);
        m_window->resize(400, 300);
        m_window->show();
    }
    void cleanup()
    {
        delete m_window;
        Timings::current() = m_saved;
    }

    void queuesEachForItsDuration_data()
    {
        QTest::addColumn<bool>("longFirst");
        QTest::addColumn<int>("firstMs");
        QTest::newRow("showToast, 2 s") << false << 80;
        QTest::newRow("showLongToast, 4 s") << true << 200;
    }
    void queuesEachForItsDuration()
    {
        QFETCH(bool, longFirst);
        QFETCH(int, firstMs);
        QElapsedTimer clock;
        clock.start();
        (longFirst ? showLongToast : showToast)(m_screen, QStringLiteral("first"));
        showToast(m_screen, QStringLiteral("second"));

        QCOMPARE(shown(), QStringLiteral("first"));
        // queued() counts the waiting toasts only: "first" is on show, "second" waits, so the
        // answer is 1.
        QCOMPARE(overlay()->queued(), 1);
        QVERIFY(overlay()->isVisible());
        QVERIFY(waitUntil([&] { return shown() == QStringLiteral("second"); }));
        // Coarse timers may fire a little early; the second never shows while the first has time left.
        QVERIFY(clock.elapsed() >= firstMs * 9 / 10);
        QVERIFY(waitUntil([&] { return shown().isEmpty(); }));
        QVERIFY(!overlay()->isVisible());
    }

    void sitsAtTheBottomOfTheWindowAndShowsPlainText()
    {
        const QString markup = QStringLiteral("<b>bold</b> & <a href='x'>link</a>");
        showToast(m_screen, markup);
        auto *label = overlay()->findChild<QLabel *>();
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->text(), markup);
        QCOMPARE(overlay()->geometry().bottom(), m_window->rect().bottom());
        QCOMPARE(overlay()->width(), m_window->width());
        m_window->resize(600, 500);
        QTRY_COMPARE(overlay()->geometry().bottom(), m_window->rect().bottom());
        QCOMPARE(overlay()->width(), 600);
    }

    void goneScreenShowsNothing()
    {
        QPointer<QWidget> closed = new QWidget(m_screen);
        // Deleting the widget clears the QPointer, so both calls below are given a null screen.
        delete closed.data();
        showToast(closed, QStringLiteral("late"));
        showLongToast(closed, QStringLiteral("late"));
        QVERIFY(!overlay());
    }

    void dialogsUseTheWindowTheyWereOpenedFrom()
    {
        QDialog dialog(m_window);
        auto *inDialog = new QWidget(&dialog);
        showToast(inDialog, QStringLiteral("from dialog"));
        showToast(m_screen, QStringLiteral("from page"));
        QVERIFY(!dialog.findChild<ToastOverlay *>());
        QCOMPARE(m_window->findChildren<ToastOverlay *>().size(), 1);
        // Both toasts land in one queue, in the order of the calls, although the first came from
        // inside the dialog.
        QCOMPARE(shown(), QStringLiteral("from dialog"));
        QCOMPARE(overlay()->queued(), 1);
    }
};

QTEST_MAIN(TestToast)
#include "test_toast.moc"
