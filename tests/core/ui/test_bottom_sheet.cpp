/*
 * Opens a BottomSheet over a real 400 by 800 window and checks its geometry, dragging, closing and
 * hold on input. openSheet() builds the sheet with or without a draggable extent, drag() plays a
 * mouse drag in screen coordinates, and sheetGone() runs pending deletions before it looks at the
 * guarded pointer. Expected heights are fractions of the window's height, so they depend on the
 * size set in init().
 */
#include "core/ui/BottomSheet.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {
// Fractions of the window's height: at 800 pixels the panel opens at 720 and can be dragged
// between 400 and 760.
constexpr BottomSheet::Extent searchExtent{.initial = 0.9, .min = 0.5, .max = 0.95};
}

class TestBottomSheet : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> m_window;
    // Turns null by itself when the sheet is destroyed, which is how sheetGone() notices it.
    QPointer<BottomSheet> m_sheet;

    BottomSheet *openSheet(std::optional<BottomSheet::Extent> extent, QWidget *content)
    {
        m_sheet = new BottomSheet(m_window.get(), 16);
        if (extent)
            m_sheet->setDraggableExtent(*extent);
        m_sheet->setContent(content);
        m_sheet->open();
        return m_sheet;
    }

    // The pointer's path is fixed on the screen while the area moves with the panel.
    void drag(QWidget *area, int dy)
    {
        const QPoint from = area->mapToGlobal(area->rect().center());
        // Maps the screen point anew for every event, because the area may have moved since the
        // last one.
        const auto at = [&](int offset) { return area->mapFromGlobal(from + QPoint(0, offset)); };
        QTest::mousePress(area, Qt::LeftButton, {}, at(0));
        QTest::mouseMove(area, at(dy / 2));
        QTest::mouseMove(area, at(dy));
        QTest::mouseRelease(area, Qt::LeftButton, {}, at(dy));
    }

    // Deferred deletions run; the sheet is gone when it was closed.
    bool sheetGone()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return m_sheet.isNull();
    }

private slots:
    void init()
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(400, 800);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup() { m_window.reset(); }

    void opensAtTheBottomAndFollowsTheWindow()
    {
        BottomSheet *sheet = openSheet(searchExtent, new QWidget);
        QCOMPARE(sheet->geometry(), m_window->rect());
        // 0.9 of 800 is 720, which leaves 80 above the panel.
        QCOMPARE(sheet->panel()->geometry(), QRect(0, 80, 400, 720));

        m_window->resize(1000, 600);
        // 0.9 of 600 is 540, so the top is at 60. The width is now capped, and the rest is split
        // evenly with 180 on each side. The check is retried because the resize may arrive later.
        QTRY_COMPARE(sheet->panel()->geometry(), QRect(180, 60, BottomSheet::maxPanelWidth, 540));
        QCOMPARE(sheet->geometry(), m_window->rect());
    }

    void dragResizesWithinTheExtent_data()
    {
        QTest::addColumn<int>("dy");
        QTest::addColumn<int>("height");
        // Starting from 720, dragging up by 200 would give 920 and is held at 760. Down by 120
        // gives 600, and down by 600 would give 120 and is held at 400.
        QTest::newRow("up, stops at the largest") << -200 << 760;
        QTest::newRow("down a little") << 120 << 600;
        QTest::newRow("down, stops at the smallest") << 600 << 400;
    }
    void dragResizesWithinTheExtent()
    {
        QFETCH(int, dy);
        QFETCH(int, height);
        auto *content = new QWidget;
        auto *header = new QWidget(content);
        header->setFixedHeight(40);
        (new QVBoxLayout(content))->addWidget(header);
        BottomSheet *sheet = openSheet(searchExtent, content);
        sheet->addDragArea(header);

        drag(sheet->grip(), dy);
        QCOMPARE(sheet->panel()->height(), height);
        QCOMPARE(sheet->panel()->geometry().bottom(), m_window->rect().bottom());

        // From 760 this drags 40 down, from 400 it drags 320 up. Arriving at exactly 720 also
        // shows that the distance beyond a limit was not remembered.
        drag(header, height - 720); // back to where it began
        QCOMPARE(sheet->panel()->height(), 720);
    }

    void contentSizedWithoutExtent()
    {
        auto *content = new QWidget;
        content->setFixedHeight(200);
        BottomSheet *sheet = openSheet(std::nullopt, content);
        QCOMPARE(sheet->panel()->height(), 200 + BottomSheet::gripHeight);
        // Without an extent there is no range to move in, so the drag leaves the height as it was.
        drag(sheet->grip(), -100);
        QCOMPARE(sheet->panel()->height(), 200 + BottomSheet::gripHeight);
    }

    void closes_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("escape in a field") << 0;
        QTest::newRow("press on the barrier") << 1;
    }
    void closes()
    {
        QFETCH(int, how);
        auto *field = new QLineEdit;
        auto *content = new QWidget;
        (new QVBoxLayout(content))->addWidget(field);
        BottomSheet *sheet = openSheet(searchExtent, content);
        int closed = 0;
        connect(sheet, &WindowOverlay::closed, this, [&] { ++closed; });

        // A press inside the panel must not count as one on the barrier. The sheet has to survive
        // it.
        QTest::mouseClick(sheet->panel(), Qt::LeftButton, {}, QPoint(10, 300));
        QVERIFY(!sheetGone());
        // Escape goes to the focused field and must still reach the sheet. The point (200, 20)
        // lies above the panel, whose top is at 80.
        if (how == 0)
            QTest::keyClick(field, Qt::Key_Escape);
        else
            QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(200, 20));
        QCOMPARE(closed, 1);
        QVERIFY(sheetGone());
    }

    void barrierKeepsInputFromThePage()
    {
        auto *page = new QPushButton(QStringLiteral("behind"), m_window.get());
        page->setGeometry(0, 0, 400, 60);
        page->show();
        int pressed = 0;
        connect(page, &QPushButton::clicked, this, [&] { ++pressed; });
        auto *content = new QWidget;
        auto *first = new QLineEdit(content);
        auto *second = new QLineEdit(content);
        auto *column = new QVBoxLayout(content);
        column->addWidget(first);
        column->addWidget(second);
        openSheet(searchExtent, content);
        first->setFocus();

        // Focus goes from the first field to the second, back to the first and again to the
        // second. If it could leave the sheet, the button behind would take a turn and the result
        // would differ.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), second);

        // Through the window, so that the press goes to whatever lies on top.
        QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
        // The point (20, 20) lies over the button and above the panel, so the one click must close
        // the sheet without pressing what is behind it.
        QCOMPARE(pressed, 0);
        QVERIFY(sheetGone());
    }
};

QTEST_MAIN(TestBottomSheet)
#include "test_bottom_sheet.moc"
