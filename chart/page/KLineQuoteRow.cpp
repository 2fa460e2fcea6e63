/*
 * Turns the quote fields of the page state into coloured text segments and shows or hides the row
 * with them.
 */
#include "chart/page/KLineQuoteRow.h"

#include "chart/page/KLinePageState.h"
#include "chart/page/KLinePalette.h"
#include "core/base/NumberFormat.h"

KLineQuoteRow::KLineQuoteRow(QWidget *parent) : SegmentedLabel(12, parent)
{
    setObjectName(QStringLiteral("quoteRow"));
}

bool KLineQuoteRow::hasQuote(const KLinePageState &state)
{
    // One value other than 0 is enough: open 0, high 10.5, low 0 shows the row. The price is not
    // tested, so a state with a price alone stays hidden.
    return state.open != 0 || state.high != 0 || state.low != 0;
}

QList<TextSegment> KLineQuoteRow::segmentsFor(const KLinePageState &state)
{
    const QColor label = klinePalette::secondaryText();
    QList<TextSegment> out = {
        {QStringLiteral("开 "), label}, {formatPrice(state.open), klinePalette::neutral()},
        {QStringLiteral("  高 "), label}, {formatPrice(state.high), klinePalette::rise()},
        {QStringLiteral("  低 "), label}, {formatPrice(state.low), klinePalette::fall()},
        {QStringLiteral("  收 "), label}, {formatPrice(state.price), klinePalette::neutral()},
    };
    // A rate of 0 or less adds no segment; 1.234 adds "换手 1.23%".
    if (state.turnoverRate > 0)
        out.append({QStringLiteral("  换手 ") + QString::number(state.turnoverRate, 'f', 2) + QStringLiteral("%"),
                    klinePalette::accent()});
    return out;
}

void KLineQuoteRow::showQuote(const KLinePageState &state)
{
    setVisible(hasQuote(state));
    setSegments(segmentsFor(state));
}
