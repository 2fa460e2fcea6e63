#include "core/ui/PullToRefresh.h"

#include "core/base/Guarded.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QScrollEvent>
#include <QScroller>

PullToRefresh::PullToRefresh(QAbstractScrollArea *area, int threshold) : QObject(area), m_threshold(threshold)
{
    QWidget *viewport = area->viewport();
    QScroller::grabGesture(viewport, QScroller::LeftMouseButtonGesture);
    QScroller *scroller = QScroller::scroller(viewport);
    QScrollerProperties properties = scroller->scrollerProperties();
    // Presses reach the rows at once; the list may be pulled down even when it all fits.
    properties.setScrollMetric(QScrollerProperties::MousePressEventDelay, 0);
    properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                               QVariant::fromValue(QScrollerProperties::OvershootAlwaysOn));
    scroller->setScrollerProperties(properties);
    viewport->installEventFilter(this);
    connect(scroller, &QScroller::stateChanged, this,
            [this](QScroller::State state) { guarded(QStringLiteral("[ui] pull: "), [&] { onState(int(state)); }); });
}

bool PullToRefresh::eventFilter(QObject *, QEvent *event)
{
    // The scroller moves the content on its own clock, so the pull of a drag
    // is the furthest overshoot seen until the gesture ends.
    if (m_dragging && event->type() == QEvent::Scroll) {
        const QPointF overshoot = static_cast<QScrollEvent *>(event)->overshootDistance();
        m_pull = std::max(m_pull, -overshoot.y());
    }
    return false;
}

void PullToRefresh::onState(int state)
{
    if (state == QScroller::Pressed) {
        m_dragging = false;
        m_pull = 0;
    } else if (state == QScroller::Dragging) {
        m_dragging = true;
    } else if (state == QScroller::Inactive && m_dragging) {
        m_dragging = false;
        if (m_pull >= m_threshold)
            emit pulled();
    }
}
