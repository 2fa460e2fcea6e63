/*
 * Watches the whole application's events and, when a list or scroll area is polished, attaches a
 * scroller driven by left-button drags. The filter returns false on every path, so it consumes no
 * event.
 */
#include "core/ui/DragScrolling.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QScrollArea>
#include <QScroller>

void DragScrolling::install()
{
    auto *app = QCoreApplication::instance();
    // The filter object is a direct child of the application and so marks itself as installed; a
    // second call does nothing.
    if (!app || app->findChild<DragScrolling *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    app->installEventFilter(new DragScrolling(app));
}

bool DragScrolling::eventFilter(QObject *watched, QEvent *event)
{
    // Polish comes before a widget is first shown, so the drag mode and the opt-out property must
    // be set by then.
    if (event->type() != QEvent::Polish)
        return false;
    QAbstractScrollArea *area = qobject_cast<QAbstractItemView *>(watched);
    if (!area)
        area = qobject_cast<QScrollArea *>(watched);
    // Views that move their items by dragging keep the mouse for that.
    auto *view = qobject_cast<QAbstractItemView *>(area);
    if (!area || (view && view->dragDropMode() != QAbstractItemView::NoDragDrop)
        || area->property(noDragScrollingProperty).toBool())
        return false;
    QWidget *viewport = area->viewport();
    if (QScroller::hasScroller(viewport))
        return false;
    QScroller::grabGesture(viewport, QScroller::LeftMouseButtonGesture);
    QScrollerProperties properties = QScroller::scroller(viewport)->scrollerProperties();
    // Presses reach the items at once; only a real drag turns into scrolling.
    properties.setScrollMetric(QScrollerProperties::MousePressEventDelay, 0);
    // scrollerProperties() returned a copy, so the change takes effect only once written back.
    QScroller::scroller(viewport)->setScrollerProperties(properties);
    return false;
}
