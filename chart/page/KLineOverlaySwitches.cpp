#include "chart/page/KLineOverlaySwitches.h"

#include "chart/paint/ChartPalette.h"
#include "chart/view/ChartViewController.h"
#include "chart/page/KLineChipButton.h"
#include "chart/page/KLinePalette.h"
#include "core/base/Guarded.h"

#include <QFrame>
#include <QHBoxLayout>
#include <algorithm>

namespace {

KLineChipButton *makeSwitch(const QString &label, const QString &name, QWidget *parent)
{
    const KLineChipButton::Look on{klinePalette::accent(), klinePalette::withAlpha(klinePalette::accent(), 0.16),
                                   klinePalette::accent()};
    const KLineChipButton::Look off{klinePalette::secondaryText(), klinePalette::chip(), std::nullopt};
    auto *button = new KLineChipButton(label, on, off, parent);
    button->setObjectName(name);
    return button;
}

KLineChipButton *makeAverageChip(int period, QWidget *parent)
{
    const KLineChipButton::Look lit{klinePalette::neutral(), klinePalette::chip(), std::nullopt};
    const KLineChipButton::Look unlit{klinePalette::mutedText(), Qt::transparent, std::nullopt};
    auto *chip = new KLineChipButton(QStringLiteral("MA") + QString::number(period), lit, unlit, parent);
    chip->setObjectName(QStringLiteral("ma%1Chip").arg(period));
    chip->setDot(chartPalette::movingAverageLine(period));
    return chip;
}

const QString switchFailed = QStringLiteral("[kline] overlay switch failed: ");

} // namespace

KLineOverlaySwitches::KLineOverlaySwitches(ChartViewController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 2, 8, 2);
    row->setSpacing(6);

    m_bi = makeSwitch(QStringLiteral("笔"), QStringLiteral("biSwitch"), this);
    m_zhongShu = makeSwitch(QStringLiteral("中枢"), QStringLiteral("zhongShuSwitch"), this);
    m_gap = makeSwitch(QStringLiteral("跳空"), QStringLiteral("gapSwitch"), this);
    m_alert = makeSwitch(QStringLiteral("预警"), QStringLiteral("alertSwitch"), this);
    for (KLineChipButton *b : {m_bi, m_zhongShu, m_gap, m_alert})
        row->addWidget(b);
    connect(m_bi, &QAbstractButton::clicked, this, [this] { guarded(switchFailed, [this] { if (m_controller) m_controller->toggleBi(); }); });
    connect(m_zhongShu, &QAbstractButton::clicked, this,
            [this] { guarded(switchFailed, [this] { if (m_controller) m_controller->toggleZhongShu(); }); });
    connect(m_gap, &QAbstractButton::clicked, this, [this] { guarded(switchFailed, [this] { if (m_controller) m_controller->toggleGap(); }); });
    connect(m_alert, &QAbstractButton::clicked, this, [this] { guarded(switchFailed, [this] { if (onAlertSwitch) onAlertSwitch(); }); });

    auto *divider = new QFrame(this);
    divider->setFixedSize(1, 16);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(klinePalette::divider().name()));
    row->addWidget(divider);

    for (int period : averagePeriods) {
        KLineChipButton *chip = makeAverageChip(period, this);
        connect(chip, &QAbstractButton::clicked, this, [this, period] { guarded(switchFailed, [this, period] { toggleAverage(period); }); });
        row->addWidget(chip);
        m_averages.insert(period, chip);
    }
    row->addStretch(1);

    if (controller)
        connect(controller, &ChartViewController::changed, this, &KLineOverlaySwitches::sync);
    sync();
}

QList<int> KLineOverlaySwitches::toggledAverages(QList<int> periods, int period)
{
    if (periods.contains(period))
        periods.removeAll(period);
    else
        periods.append(period);
    std::sort(periods.begin(), periods.end());
    return periods;
}

void KLineOverlaySwitches::toggleAverage(int period)
{
    if (!m_controller)
        return;
    const ChartViewOptions &options = m_controller->options();
    const QList<int> periods = toggledAverages(options.maPeriods(), period);
    m_controller->dropMovingAverage(period);
    m_controller->setOptions(options.withMaPeriods(periods));
}

void KLineOverlaySwitches::sync()
{
    if (!m_controller)
        return;
    const ChartViewOptions &options = m_controller->options();
    m_bi->setLit(options.showBi());
    m_zhongShu->setLit(options.showZhongShu());
    m_gap->setLit(options.showGap());
    m_alert->setLit(!m_controller->alerts().isEmpty());
    for (auto it = m_averages.cbegin(); it != m_averages.cend(); ++it)
        it.value()->setLit(options.maPeriods().contains(it.key()));
}
