/*
 * Keeps one child centred without using a layout. place() recomputes the child's geometry on
 * construction, on each resize and when the child asks for a new layout.
 */
#include "core/ui/CenteredFormBox.h"

#include <QEvent>

CenteredFormBox::CenteredFormBox(QWidget *child, QWidget *parent) : QWidget(parent), m_child(child)
{
    child->setParent(this);
    child->installEventFilter(this);
    place();
}

QSize CenteredFormBox::sizeHint() const
{
    const QSize hint = m_child->sizeHint();
    return {qMin(hint.width(), maxChildWidth), hint.height()};
}

QSize CenteredFormBox::minimumSizeHint() const
{
    return {0, m_child->minimumSizeHint().height()};
}

void CenteredFormBox::resizeEvent(QResizeEvent *)
{
    place();
}

bool CenteredFormBox::eventFilter(QObject *watched, QEvent *event)
{
    // The child's contents changed its wanted height.
    if (watched == m_child && event->type() == QEvent::LayoutRequest) {
        // Tells the layout around this box that its size hint may have changed; place() alone
        // would only move the child within the old size.
        updateGeometry();
        place();
    }
    return QWidget::eventFilter(watched, event);
}

void CenteredFormBox::place()
{
    // A 600 px box gives the child 400 px with 100 px on the left; a 300 px box gives it the full
    // 300.
    const int w = qMin(width(), maxChildWidth);
    int h = m_child->hasHeightForWidth() ? m_child->heightForWidth(w) : m_child->sizeHint().height();
    h = qMax(h, m_child->minimumHeight());
    // A child taller than the box keeps its top in view.
    m_child->setGeometry((width() - w) / 2, qMax(0, (height() - h) / 2), w, h);
}
