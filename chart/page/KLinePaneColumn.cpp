/*
 * Stacks a period bar and an overlay row above a chart area that the caller supplies.
 */
#include "chart/page/KLinePaneColumn.h"

#include "chart/page/KLineOverlaySwitches.h"
#include "chart/page/KLinePeriodBar.h"

#include <QVBoxLayout>

KLinePaneColumn::KLinePaneColumn(ChartViewController *controller, QWidget *chartArea, QWidget *parent)
    : QWidget(parent), m_periodBar(new KLinePeriodBar(this)), m_overlays(new KLineOverlaySwitches(controller, this)),
      m_chartArea(chartArea)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_periodBar);
    column->addWidget(m_overlays);
    // Only the chart area has a stretch factor, so it takes the height the bars leave, and all of
    // it once they are hidden.
    column->addWidget(chartArea, 1);
}

void KLinePaneColumn::setBarsVisible(bool visible)
{
    m_periodBar->setVisible(visible);
    m_overlays->setVisible(visible);
}
