/*
 * Lays out one pane, or two with a draggable divider between them. Changes of mode, ratio, second
 * pane and size all end in place(), which works out the geometry afresh, so the setters can be
 * called in any order. The view filters the divider's mouse events and turns a drag into a new
 * ratio; ratioDragged is emitted for drags only, not when the owner calls setRatio.
 */
#include "chart/page/KLineSplitView.h"

#include "chart/page/KLinePalette.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// The bar between the panes with its centred grip.
class Divider : public QWidget {
public:
    explicit Divider(QWidget *parent) : QWidget(parent) { setObjectName(QStringLiteral("splitDivider")); }
    bool across = true; // side by side: a vertical bar

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), klinePalette::divider());
        QRectF grip(0, 0, across ? 2 : 40, across ? 40 : 2);
        grip.moveCenter(QRectF(rect()).center());
        p.fillRect(grip, klinePalette::mutedText());
    }
};

} // namespace

KLineSplitView::KLineSplitView(QWidget *first, QWidget *parent)
    : QWidget(parent), m_first(first), m_divider(new Divider(this))
{
    setObjectName(QStringLiteral("splitView"));
    first->setParent(this);
    m_divider->installEventFilter(this);
    m_divider->hide();
}

void KLineSplitView::setSecond(QWidget *second)
{
    // The old pane is deleted at once, so plain pointers to it or its children are invalid after
    // this call. Handing in the same widget again keeps it.
    if (m_second && m_second != second)
        delete m_second.data();
    m_second = second;
    if (second) {
        second->setParent(this);
        // setParent hides a widget, so its visibility has to be set again; in single mode it stays
        // hidden.
        second->setVisible(split());
    }
    place();
}

void KLineSplitView::setMode(DualViewMode mode)
{
    m_mode = mode;
    auto *divider = static_cast<Divider *>(m_divider);
    divider->across = mode == DualViewMode::horizontal;
    divider->setCursor(mode == DualViewMode::horizontal ? Qt::SplitHCursor : Qt::SplitVCursor);
    place();
}

void KLineSplitView::setRatio(double ratio)
{
    // Stored as given: place() limits it to 0..1 for the layout, and only a drag brings it into
    // minRatio..maxRatio.
    m_ratio = ratio;
    place();
}

int KLineSplitView::extent() const
{
    return m_mode == DualViewMode::horizontal ? width() : height();
}

void KLineSplitView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void KLineSplitView::place()
{
    // Also taken when the second pane was deleted elsewhere: the QPointer is then null and the
    // first pane fills the view.
    if (!split()) {
        m_divider->hide();
        if (m_second)
            m_second->hide();
        m_first->setGeometry(rect());
        return;
    }
    // A width of 1006 at ratio 0.5 leaves room 1000: the first pane is 500 wide, the divider
    // starts at 500, and the second pane starts at 506 and is 500 wide.
    const double room = std::max(0, extent() - dividerThickness);
    // A stored ratio outside 0..1 still leaves the divider on screen to be dragged back.
    const int firstSize = int(std::round(room * std::clamp(m_ratio, 0.0, 1.0)));
    const int secondStart = firstSize + dividerThickness;
    if (m_mode == DualViewMode::horizontal) {
        m_first->setGeometry(0, 0, firstSize, height());
        m_divider->setGeometry(firstSize, 0, dividerThickness, height());
        m_second->setGeometry(secondStart, 0, std::max(0, width() - secondStart), height());
    } else {
        m_first->setGeometry(0, 0, width(), firstSize);
        m_divider->setGeometry(0, firstSize, width(), dividerThickness);
        m_second->setGeometry(0, secondStart, width(), std::max(0, height() - secondStart));
    }
    m_divider->show();
    m_divider->update();
    m_second->show();
}

bool KLineSplitView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_divider)
        return QWidget::eventFilter(watched, event);
    // Global positions are needed because the divider moves under the pointer during the drag,
    // which would shift its local coordinates between two moves.
    const auto along = [this](const QMouseEvent *e) {
        return m_mode == DualViewMode::horizontal ? e->globalPosition().x() : e->globalPosition().y();
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *press = static_cast<QMouseEvent *>(event);
        if (press->button() == Qt::LeftButton)
            m_dragFrom = along(press);
        return true;
    }
    case QEvent::MouseMove: {
        auto *move = static_cast<QMouseEvent *>(event);
        if (!m_dragFrom || extent() <= 0)
            return true;
        const double at = along(move);
        // With an extent of 1000 and a ratio of 0.5, a move of 100 px gives 0.6; a further 300 px
        // would give 0.9 and stops at 0.8.
        const double next = std::clamp(m_ratio + (at - *m_dragFrom) / extent(), minRatio, maxRatio);
        // Taken over even when the ratio was clamped, so turning back after overshooting the limit
        // moves the divider immediately.
        m_dragFrom = at;
        if (next != m_ratio) {
            setRatio(next);
            emit ratioDragged(next);
        }
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            m_dragFrom.reset();
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}
