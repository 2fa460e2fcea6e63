#pragma once

#include "chart/page/SegmentedLabel.h"

#include <QPointer>

struct ChanBar;
class ChartViewController;

// The line along the top of a chart that describes the bar under the
// crosshair; shown only while the crosshair points at a bar.
class KLineCrosshairInfoBar : public SegmentedLabel {
    Q_OBJECT
public:
    explicit KLineCrosshairInfoBar(ChartViewController *controller, QWidget *parent = nullptr);

    static QList<TextSegment> segmentsFor(const ChanBar &bar);
    // "(周一)" … "(周日)" for a time text that reads as a date; else empty.
    static QString weekdayText(const QString &timeText);
    // Traded amounts: "亿" with two decimals, "万" with one, else whole.
    static QString amountText(double value);

    // Follows the controller: shows, hides and fills itself.
    void sync();

private:
    QPointer<ChartViewController> m_controller;
};
