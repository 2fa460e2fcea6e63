#pragma once

#include <QWidget>

class ChartViewController;
class KLineOverlaySwitches;
class KLinePeriodBar;

// One pane of the dual view: its own period bar and overlay row over its
// chart area. The chart area is handed in and kept, so that the main chart
// stays the same widget in both layouts.
class KLinePaneColumn : public QWidget {
    Q_OBJECT
public:
    KLinePaneColumn(ChartViewController *controller, QWidget *chartArea, QWidget *parent = nullptr);

    KLinePeriodBar *periodBar() const { return m_periodBar; }
    KLineOverlaySwitches *overlaySwitches() const { return m_overlays; }
    QWidget *chartArea() const { return m_chartArea; }

    // In single view the page's own bars stand above the chart instead.
    void setBarsVisible(bool visible);

private:
    KLinePeriodBar *m_periodBar;
    KLineOverlaySwitches *m_overlays;
    QWidget *m_chartArea;
};
