#include "chart/page/KLineChartPane.h"

#include "chart/view/ChartFrame.h"
#include "chart/view/ChartViewController.h"
#include "chart/input/KLineChartView.h"
#include "chart/page/KLineControlRow.h"
#include "chart/page/KLineCrosshairInfoBar.h"
#include "chart/page/KLinePalette.h"
#include "chart/page/KLineRoundButton.h"
#include "core/base/Guarded.h"

#include <QResizeEvent>
#include <QToolButton>

namespace {

constexpr int edgeGap = 4;    // between a control and the edge of the candles
constexpr int controlGap = 6; // between two controls

QString failed(const QString &what)
{
    return QStringLiteral("[kline] ") + what + QStringLiteral(" failed: ");
}

} // namespace

KLineChartPane::KLineChartPane(ChartViewController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("chartPane"));
    m_view = new KLineChartView(controller, this);
    m_infoBar = new KLineCrosshairInfoBar(controller, this);
    m_help = makeKLineRoundButton(QStringLiteral("?"), QStringLiteral("helpButton"), 28, klinePalette::secondaryText(), this);
    m_help->setToolTip(QStringLiteral("帮助"));
    m_controls = new KLineControlRow(this);
    m_subChart = makeKLineRoundButton(QString(), QStringLiteral("subChartSwitch"), 28, klinePalette::secondaryText(), this);

    connect(m_help, &QToolButton::clicked, this, [this] { guarded(failed(QStringLiteral("help")), [this] { if (onHelp) onHelp(); }); });
    connect(m_subChart, &QToolButton::clicked, this, [this] {
        guarded(failed(QStringLiteral("sub-chart switch")), [this] {
            if (!m_controller)
                return;
            const ChartViewOptions &o = m_controller->options();
            m_controller->setOptions(
                o.withSubIndicator(o.subIndicator() == SubIndicator::macd ? SubIndicator::vol : SubIndicator::macd));
        });
    });
    connect(m_controls, &KLineControlRow::collapseToggled, this,
            [this] { guarded(failed(QStringLiteral("controls")), [this] { if (onControlsToggled) onControlsToggled(); }); });
    // Pan by whole bars: one bar counts as one pixel here.
    connect(m_controls, &KLineControlRow::panLeft, this, [this] { if (m_controller) m_controller->pan(-panBars, 1); });
    connect(m_controls, &KLineControlRow::panRight, this, [this] { if (m_controller) m_controller->pan(panBars, 1); });
    connect(m_controls, &KLineControlRow::zoomIn, this, [this] { if (m_controller) m_controller->zoom(zoomInFactor); });
    connect(m_controls, &KLineControlRow::zoomOut, this, [this] { if (m_controller) m_controller->zoom(zoomOutFactor); });
    if (controller)
        connect(controller, &ChartViewController::changed, this, &KLineChartPane::syncSubChartSwitch);
    syncSubChartSwitch();
}

void KLineChartPane::setControlsExpanded(bool expanded)
{
    m_controls->setExpanded(expanded);
    placeOverlays();
}

void KLineChartPane::setCornerWidget(QWidget *widget)
{
    m_corner = widget;
    widget->setParent(this);
    widget->show();
    placeOverlays();
}

void KLineChartPane::syncSubChartSwitch()
{
    const bool macd = !m_controller || m_controller->options().subIndicator() == SubIndicator::macd;
    const QString text = macd ? QStringLiteral("M") : QStringLiteral("V");
    if (m_subChart->text() != text)
        m_subChart->setText(text);
}

void KLineChartPane::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeOverlays();
}

void KLineChartPane::placeOverlays()
{
    const int w = width();
    const int h = height();
    m_view->setGeometry(rect());
    m_infoBar->setGeometry(0, 0, w, m_infoBar->sizeHint().height());
    // The controls lie over the candles, clear of the price axis on the right
    // and the time axis at the bottom: they would hide the axis labels.
    const int chartRight = w - int(ChartFrame::priceAxisWidth) - edgeGap;
    const int chartBottom = h - int(ChartFrame::timeAxisHeight) - edgeGap;
    const int top = m_infoBar->height() + edgeGap;
    // Top right: the corner widget, then the help button left of it.
    int right = chartRight;
    if (m_corner) {
        const QSize corner = m_corner->sizeHint();
        m_corner->setGeometry(right - corner.width(), top + (m_help->height() - corner.height()) / 2, corner.width(),
                              corner.height());
        right -= corner.width() + controlGap;
    }
    m_help->move(right - m_help->width(), top);
    right -= m_help->width() + controlGap;
    // Bottom right: the sub-chart switch; a pane too short for it under the top row takes it into that row.
    QPoint subChart(chartRight - m_subChart->width(), chartBottom - m_subChart->height());
    if (subChart.y() < top + m_help->height() + controlGap)
        subChart = QPoint(right - m_subChart->width(), top);
    m_subChart->move(subChart);
    // Bottom centre; moved left of the switch when they would meet, or above it where there is no room.
    const QSize controlsSize = m_controls->sizeHint();
    QRect controls(QPoint((w - controlsSize.width()) / 2, h - controlRowLift - controlsSize.height()), controlsSize);
    const QRect keepClear = m_subChart->geometry().adjusted(-controlGap, -controlGap, controlGap, controlGap);
    if (controls.intersects(keepClear)) {
        controls.moveRight(keepClear.left() - 1);
        if (controls.left() < edgeGap) {
            controls.moveLeft((w - controlsSize.width()) / 2);
            controls.moveBottom(keepClear.top() - 1);
        }
    }
    m_controls->setGeometry(controls);
    m_infoBar->raise();
    m_help->raise();
    m_controls->raise();
    m_subChart->raise();
    if (m_corner)
        m_corner->raise();
}
