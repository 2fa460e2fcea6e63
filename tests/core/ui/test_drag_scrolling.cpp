/*
 * Checks that a list added to the root app's pages can be scrolled by dragging with the mouse,
 * without any set-up by the page, and that plain clicks still select rows.
 */
#include "core/app/AppContext.h"
#include "core/app/RootApp.h"
#include "tests/support/OnScreen.h"
#include "tests/support/TestSupport.h"

#include <QListWidget>
#include <QMainWindow>
#include <QScrollBar>
#include <QScroller>
#include <QStackedWidget>
#include <QTest>
#include <QWindow>

class TestDragScrolling : public QObject {
    Q_OBJECT
private slots:
    void listsFollowAMouseDrag()
    {
        AppContext context;
        AppContext::setInstance(&context);
        QMainWindow window;
        window.resize(400, 400);
        RootApp *root = runRootApp(&window);
        auto *list = new QListWidget;
        for (int i = 0; i < 200; ++i)
            list->addItem(QStringLiteral("row %1").arg(i));
        root->pages()->addWidget(list);
        root->pages()->setCurrentWidget(list);
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QWidget *viewport = list->viewport();
        QVERIFY(QScroller::hasScroller(viewport));
        // Dragging 240 pixels upwards pulls later rows into view, so the scroll bar's value must
        // grow.
        mouseDrag(viewport, QPoint(100, 300), QPoint(0, -240));
        QVERIFY(waitUntil([&] { return list->verticalScrollBar()->value() > 0; }, 2000));

        // A click without a drag still reaches the row.
        QScroller::scroller(viewport)->stop();
        // While the list is still gliding, a press would be taken by the scroller to halt it and
        // would not reach the row.
        QVERIFY(waitUntil([&] { return QScroller::scroller(viewport)->state() == QScroller::Inactive; }));
        // Looked up only after the list has come to rest, since the row under this point changes
        // while it scrolls.
        QListWidgetItem *row = list->itemAt(QPoint(20, 20));
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, viewport->mapTo(&window, QPoint(20, 20)));
        QTRY_COMPARE(list->currentItem(), row);
    }
};

QTEST_MAIN(TestDragScrolling)
#include "test_drag_scrolling.moc"
