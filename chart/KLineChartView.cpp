/*
 * Paints the controller's chart over the whole widget and asks for a repaint whenever the
 * controller changes. A resize passes the new plot width on, without the price axis.
 */
#include "chart/KLineChartView.h"

#include "chart/ChartFrame.h"
#include "chart/ChartPalette.h"
#include "chart/ChartViewController.h"
#include "chart/KLineChartPainter.h"

#include <QPainter>
#include <QResizeEvent>

KLineChartView::KLineChartView(ChartViewController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setAttribute(Qt::WA_OpaquePaintEvent); // the painter fills every pixel
    // update() only schedules a paint, so several changes in a row can share one.
    if (controller)
        connect(controller, &ChartViewController::changed, this, qOverload<>(&QWidget::update));
}

void KLineChartView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The controller maps crosshair positions with the width really laid out.
    if (m_controller)
        m_controller->setChartWidth(event->size().width() - ChartFrame::priceAxisWidth);
}

void KLineChartView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setClipRect(rect());
    // The controller may be destroyed before the view. The area must still be filled, since Qt
    // does not clear an opaque widget.
    if (!m_controller) {
        painter.fillRect(rect(), chartPalette::background());
        return;
    }
    KLineChartPainter(*m_controller).paintChart(painter, QSizeF(size()));
}
