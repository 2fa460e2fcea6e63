#pragma once

#include "chart/page/SegmentedLabel.h"

struct KLinePageState;

// The quote row under the overlay switches: open, high, low, the price and
// the turnover rate of the latest quote.
class KLineQuoteRow : public SegmentedLabel {
    Q_OBJECT
public:
    explicit KLineQuoteRow(QWidget *parent = nullptr);

    // Hidden while open, high and low are all 0 (no quote yet).
    void showQuote(const KLinePageState &state);

    static bool hasQuote(const KLinePageState &state);
    static QList<TextSegment> segmentsFor(const KLinePageState &state);
};
