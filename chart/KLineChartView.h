#pragma once

#include <QPointer>
#include <QWidget>

class ChartViewController;

// The on-screen chart: paints its controller over its whole area and repaints
// on every change. The controller belongs to the page, not to the view.
class KLineChartView : public QWidget {
    Q_OBJECT
public:
    explicit KLineChartView(ChartViewController *controller, QWidget *parent = nullptr);

    ChartViewController *controller() const { return m_controller; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<ChartViewController> m_controller;
};
