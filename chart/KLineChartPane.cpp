/*
 * Stacks the chart view, the crosshair info bar, the control row and two round corner buttons in
 * one widget, and turns clicks into calls on the shared controller or on callbacks of the page.
 * Nothing is drawn or stored here: a click changes the controller, and its changed signal brings
 * the sub-chart button's letter up to date. The parts overlap, so they are placed by hand on a
 * resize or when the control row expands, not by a layout.
 */
#include "chart/KLineChartPane.h"

#include "chart/ChartViewController.h"
#include "chart/KLineChartView.h"
#include "chart/KLineControlRow.h"
#include "chart/KLineCrosshairInfoBar.h"
#include "chart/KLinePalette.h"
#include "core/Log.h"
#include "core/Theme.h"

#include <QResizeEvent>
#include <QToolButton>

namespace {

QToolButton *cornerButton(const QString &text, const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setFixedSize(28, 28);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(Theme::font(13, QFont::Bold));
    // The panel colour is written with its alpha (HexArgb), as the plain name() would drop it and
    // make the button opaque.
    button->setStyleSheet(QStringLiteral("QToolButton { color: %1; background: %2; border: 1px solid %3; border-radius: 14px; }")
                              .arg(klinePalette::secondaryText().name(),
                                   klinePalette::withAlpha(klinePalette::panel(), 0.85).name(QColor::HexArgb),
                                   klinePalette::divider().name()));
    return button;
}

// Runs a click's action and logs a standard exception with the given label, so that it does not
// travel out through Qt's signal delivery.
void guarded(const char *what, const std::function<void()> &action)
{
    try {
        action();
    } catch (const std::exception &e) {
        logLine(QStringLiteral("[kline] %1 failed: ").arg(QLatin1String(what)) + QString::fromUtf8(e.what()));
    }
}

} // namespace

KLineChartPane::KLineChartPane(ChartViewController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("chartPane"));
    m_view = new KLineChartView(controller, this);
    m_infoBar = new KLineCrosshairInfoBar(controller, this);
    m_help = cornerButton(QStringLiteral("?"), QStringLiteral("helpButton"), this);
    m_help->setToolTip(QStringLiteral("帮助"));
    m_controls = new KLineControlRow(this);
    m_subChart = cornerButton(QString(), QStringLiteral("subChartSwitch"), this);

    // The callback is looked up at the click, so the page may set it after construction or leave
    // it empty.
    connect(m_help, &QToolButton::clicked, this, [this] { guarded("help", [this] { if (onHelp) onHelp(); }); });
    connect(m_subChart, &QToolButton::clicked, this, [this] {
        guarded("sub-chart switch", [this] {
            if (!m_controller)
                return;
            const ChartViewOptions &o = m_controller->options();
            m_controller->setOptions(
                o.withSubIndicator(o.subIndicator() == SubIndicator::macd ? SubIndicator::vol : SubIndicator::macd));
        });
    });
    connect(m_controls, &KLineControlRow::collapseToggled, this,
            [this] { guarded("controls", [this] { if (onControlsToggled) onControlsToggled(); }); });
    // Pan by whole bars: one bar counts as one pixel here.
    connect(m_controls, &KLineControlRow::panLeft, this, [this] { if (m_controller) m_controller->pan(-panBars, 1); });
    connect(m_controls, &KLineControlRow::panRight, this, [this] { if (m_controller) m_controller->pan(panBars, 1); });
    connect(m_controls, &KLineControlRow::zoomIn, this, [this] { if (m_controller) m_controller->zoom(zoomInFactor); });
    connect(m_controls, &KLineControlRow::zoomOut, this, [this] { if (m_controller) m_controller->zoom(zoomOutFactor); });
    // A pane without a controller is allowed; its chart buttons then do nothing.
    if (controller)
        connect(controller, &ChartViewController::changed, this, &KLineChartPane::syncSubChartSwitch);
    // No change has been signalled yet, so the first letter has to be set here.
    syncSubChartSwitch();
}

void KLineChartPane::setControlsExpanded(bool expanded)
{
    m_controls->setExpanded(expanded);
    // The row's size hint may differ once it is expanded or collapsed, and its position is
    // computed from that hint.
    placeOverlays();
}

void KLineChartPane::syncSubChartSwitch()
{
    const bool macd = !m_controller || m_controller->options().subIndicator() == SubIndicator::macd;
    const QString text = macd ? QStringLiteral("M") : QStringLiteral("V");
    // This runs on each change of the controller, so the text is set only when the letter really
    // differs.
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
    // Uses the info bar's height, so the bar has to be placed first.
    m_help->move(w - m_help->width() - 8, m_infoBar->height() + 4);
    const QSize controls = m_controls->sizeHint();
    // Centred and lifted off the bottom edge: a row 300 wide in a pane of 1,000 starts at x = 350.
    m_controls->setGeometry((w - controls.width()) / 2, h - controlRowLift - controls.height(), controls.width(),
                            controls.height());
    m_subChart->move(w - m_subChart->width() - 8, h - m_subChart->height() - 8);
    // The view fills the whole pane, so the others are raised to stay visible and clickable above
    // it.
    m_infoBar->raise();
    m_help->raise();
    m_controls->raise();
    m_subChart->raise();
}
