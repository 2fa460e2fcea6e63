/*
 * Keeps the switches, sub-chart choice and average periods of one chart as a value: the with
 * functions go through one private template that returns an altered copy, so a caller has to store
 * the result for the change to count.
 */
#pragma once

#include "chart/view/SubIndicator.h"

#include <QList>

// What one chart draws. Immutable: every change is a changed copy.
class ChartViewOptions {
public:
    bool showBi() const { return m_showBi; }
    bool showZhongShu() const { return m_showZhongShu; }
    bool showGap() const { return m_showGap; }
    SubIndicator subIndicator() const { return m_subIndicator; }
    const QList<int> &maPeriods() const { return m_maPeriods; }

    ChartViewOptions withShowBi(bool on) const { return changed(&ChartViewOptions::m_showBi, on); }
    ChartViewOptions withShowZhongShu(bool on) const { return changed(&ChartViewOptions::m_showZhongShu, on); }
    ChartViewOptions withShowGap(bool on) const { return changed(&ChartViewOptions::m_showGap, on); }
    ChartViewOptions withSubIndicator(SubIndicator s) const { return changed(&ChartViewOptions::m_subIndicator, s); }
    ChartViewOptions withMaPeriods(QList<int> periods) const
    {
        // Moves the list into the copy instead of copying it a second time.
        return changed(&ChartViewOptions::m_maPeriods, std::move(periods));
    }

    bool operator==(const ChartViewOptions &) const = default;

private:
    // T is the member's type and V that of the argument, so a plain or a moved value fits wherever
    // the member can be assigned from it.
    template <typename T, typename V>
    ChartViewOptions changed(T ChartViewOptions::*member, V &&value) const
    {
        ChartViewOptions copy = *this;
        copy.*member = std::forward<V>(value);
        return copy;
    }

    bool m_showBi = true;       // strokes
    bool m_showZhongShu = true; // pivot boxes
    bool m_showGap = false;     // open price gaps
    SubIndicator m_subIndicator = SubIndicator::macd;
    QList<int> m_maPeriods;     // moving averages on the main chart, in drawing order
};
