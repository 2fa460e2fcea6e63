#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class ChartViewController;
class KLineChartView;
class KLineControlRow;
class KLineCrosshairInfoBar;
class QToolButton;

// One chart of the K-line page with what lies over it: the crosshair info
// bar along the top, the help button at the top right, the pan and zoom row
// at the bottom centre and the sub-chart switch in the bottom-right corner,
// all over the candles, none over another or over an axis label.
class KLineChartPane : public QWidget {
    Q_OBJECT
public:
    static constexpr double zoomInFactor = 1.2;  // the visible bar count divided by it
    static constexpr double zoomOutFactor = 0.8;
    static constexpr int panBars = 10;
    static constexpr int controlRowLift = 30; // above the bottom edge

    explicit KLineChartPane(ChartViewController *controller, QWidget *parent = nullptr);

    KLineChartView *chartView() const { return m_view; }
    KLineCrosshairInfoBar *crosshairInfoBar() const { return m_infoBar; }
    KLineControlRow *controlRow() const { return m_controls; }
    QToolButton *helpButton() const { return m_help; }
    QToolButton *subChartSwitch() const { return m_subChart; }

    void setControlsExpanded(bool expanded);
    // A widget for the top-right corner (the link button of the second chart); the help button moves left of it.
    void setCornerWidget(QWidget *widget);
    QWidget *cornerWidget() const { return m_corner; }

    std::function<void()> onHelp;
    // The collapse button was pressed; the page keeps the flag.
    std::function<void()> onControlsToggled;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeOverlays();
    void syncSubChartSwitch();

    QPointer<ChartViewController> m_controller;
    KLineChartView *m_view;
    KLineCrosshairInfoBar *m_infoBar;
    QToolButton *m_help;
    KLineControlRow *m_controls;
    QToolButton *m_subChart;
    QWidget *m_corner = nullptr;
};
