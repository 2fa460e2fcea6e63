/*
 * Sizes a panel and pins it to the bottom edge of a window overlay. Content changes, limits,
 * resizes and drags all end in placePanel, which derives the geometry from the overlay's current
 * height. With an extent, m_fraction is the input that placePanel turns into pixels; without one
 * it is a result computed from the content's height. Drags arrive through eventFilter, which is
 * installed on the grip and on added areas and keeps m_fraction within the extent.
 */
#include "core/ui/BottomSheet.h"

#include "core/ui/Theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

namespace {
constexpr QSize gripBar(32, 4);

// The short bar that shows where the panel can be dragged.
class Grip : public QWidget {
public:
    explicit Grip(QWidget *parent) : QWidget(parent)
    {
        setFixedHeight(BottomSheet::gripHeight);
        setCursor(Qt::SizeVerCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::textDim);
        QRectF bar(QPointF(0, 0), QSizeF(gripBar));
        bar.moveCenter(QRectF(rect()).center());
        p.drawRoundedRect(bar, gripBar.height() / 2.0, gripBar.height() / 2.0);
    }
};
} // namespace

BottomSheet::BottomSheet(QWidget *context, int cornerRadius)
    : WindowOverlay(context, true), m_panel(new QWidget(this)), m_grip(new Grip(m_panel)), m_column(new QVBoxLayout(m_panel)),
      m_cornerRadius(cornerRadius)
{
    setPanel(m_panel);
    m_panel->setObjectName(QStringLiteral("bottomSheetPanel"));
    m_panel->setAttribute(Qt::WA_StyledBackground);
    m_panel->setStyleSheet(
        QStringLiteral("#bottomSheetPanel { background-color: %1; border-top-left-radius: %2px; border-top-right-radius: %2px; }")
            .arg(Theme::surface.name())
            .arg(cornerRadius));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_column->addWidget(m_grip);
    addDragArea(m_grip);
}

void BottomSheet::setContent(QWidget *content)
{
    if (m_content) {
        m_column->removeWidget(m_content);
        // Deferred deletion lets content be replaced from within one of its own signal handlers.
        m_content->deleteLater();
    }
    m_content = content;
    m_column->addWidget(content, 1);
    placePanel();
}

void BottomSheet::setDraggableExtent(Extent extent)
{
    // The minimum is settled first because it is the lower bound of the next two clamps, and
    // std::clamp needs its low bound not above its high one. A min of 0.6, max of 0.4 and initial
    // of 0.5 all end as 0.6.
    extent.min = std::clamp(extent.min, 0.0, 1.0);
    extent.max = std::clamp(extent.max, extent.min, 1.0);
    extent.initial = std::clamp(extent.initial, extent.min, extent.max);
    m_extent = extent;
    m_fraction = extent.initial;
    placePanel();
}

void BottomSheet::setMaxHeightFraction(double fraction)
{
    m_maxFraction = std::clamp(fraction, 0.0, 1.0);
    placePanel();
}

void BottomSheet::addDragArea(QWidget *area)
{
    area->installEventFilter(this);
}

void BottomSheet::open()
{
    showOverWindow();
    placePanel();
    setFocus();
}

BottomSheet *BottomSheet::enclosing(const QWidget *widget)
{
    // The search starts at the parent, so a sheet passed in does not find itself.
    for (QObject *o = widget ? widget->parent() : nullptr; o; o = o->parent()) {
        if (auto *sheet = qobject_cast<BottomSheet *>(o))
            return sheet;
    }
    return nullptr;
}

void BottomSheet::resizeEvent(QResizeEvent *event)
{
    WindowOverlay::resizeEvent(event);
    placePanel();
}

void BottomSheet::placePanel()
{
    const int windowHeight = height();
    const int width = std::min(this->width(), maxPanelWidth);
    int panelHeight;
    if (m_extent) {
        // Rounds to the nearest pixel: 0.5 of a 701 px window gives 351.
        panelHeight = int(m_fraction * windowHeight + 0.5);
    } else {
        const int wanted = m_panel->hasHeightForWidth() ? m_panel->heightForWidth(width) : m_panel->sizeHint().height();
        panelHeight = std::min(wanted, int(m_maxFraction * windowHeight));
        m_fraction = windowHeight > 0 ? double(panelHeight) / windowHeight : 0;
    }
    m_panel->setGeometry((this->width() - width) / 2, windowHeight - panelHeight, width, panelHeight);
}

bool BottomSheet::eventFilter(QObject *watched, QEvent *event)
{
    // The host window's events go to the base class alone. Without an extent there is nothing to
    // drag, and height() is a divisor below.
    if (watched != hostWindow() && m_extent && height() > 0) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *press = static_cast<QMouseEvent *>(event);
            if (press->button() != Qt::LeftButton)
                break;
            // Global coordinates are needed because the drag area moves with the panel, which
            // would shift local positions under the pointer.
            m_dragStart = std::make_pair(press->globalPosition().y(), m_panel->height());
            return true;
        }
        case QEvent::MouseMove:
            if (m_dragStart) {
                const double y = static_cast<QMouseEvent *>(event)->globalPosition().y();
                // Moving up lowers y and grows the panel: from 400 px in an 800 px window, 80 px
                // up gives (400 + 80) / 800 = 0.6.
                const double wanted = (m_dragStart->second - (y - m_dragStart->first)) / height();
                m_fraction = std::clamp(wanted, m_extent->min, m_extent->max);
                placePanel();
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            m_dragStart.reset();
            break;
        default:
            break;
        }
    }
    return WindowOverlay::eventFilter(watched, event);
}
