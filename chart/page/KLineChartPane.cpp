#include "chart/page/KLineChartPane.h"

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
    int right = w - 8;
    if (m_corner) {
        const QSize corner = m_corner->sizeHint();
        m_corner->setGeometry(right - corner.width(), m_infoBar->height() + 4 + (m_help->height() - corner.height()) / 2,
                              corner.width(), corner.height());
        right -= corner.width() + 6;
    }
    m_help->move(right - m_help->width(), m_infoBar->height() + 4);
    const QSize controls = m_controls->sizeHint();
    m_controls->setGeometry((w - controls.width()) / 2, h - controlRowLift - controls.height(), controls.width(),
                            controls.height());
    m_subChart->move(w - m_subChart->width() - 8, h - m_subChart->height() - 8);
    m_infoBar->raise();
    m_help->raise();
    m_controls->raise();
    m_subChart->raise();
    if (m_corner)
        m_corner->raise();
}
