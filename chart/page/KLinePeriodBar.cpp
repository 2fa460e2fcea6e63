/*
 * Builds one button for each entry of klinePeriods() and reports a click as periodChosen with that
 * entry's code. The click handler only emits; the lit state is set through setCurrentPeriod, which
 * the owner has to call once it accepts the choice.
 */
#include "chart/page/KLinePeriodBar.h"

#include "chart/page/KLineChipButton.h"
#include "chart/page/KLinePalette.h"
#include "chart/page/KLinePeriod.h"

#include <QHBoxLayout>

KLinePeriodBar::KLinePeriodBar(QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(6);
    const KLineChipButton::Look current{klinePalette::accent(), klinePalette::withAlpha(klinePalette::accent(), 0.16),
                                        std::nullopt, true};
    const KLineChipButton::Look other{klinePalette::secondaryText(), Qt::transparent, std::nullopt};
    for (const KLinePeriod &period : klinePeriods()) {
        auto *button = new KLineChipButton(period.label, current, other, this);
        button->setObjectName(QStringLiteral("period_") + period.code);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(button, &QAbstractButton::clicked, this, [this, code = period.code] { emit periodChosen(code); });
        row->addWidget(button, 1);
        m_buttons.insert(period.code, button);
    }
}

void KLinePeriodBar::setCurrentPeriod(const QString &code)
{
    // Goes over all the buttons, so the one lit before goes dark in the same pass: "1d" passes
    // true to one button and false to the rest.
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it)
        it.value()->setLit(it.key() == code);
}
