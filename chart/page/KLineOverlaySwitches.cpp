/*
 * Builds a row of chips that mirror the options of one chart controller, and breaks it into more
 * lines when it is too narrow. A tap asks the controller for a change, or calls onAlertSwitch for
 * the alert chip; the chips are lit again in sync, which follows the controller's changed signal.
 * One routine, layOut, both measures the height and places the items, so the two cannot disagree.
 */
#include "chart/page/KLineOverlaySwitches.h"

#include "chart/paint/ChartPalette.h"
#include "chart/view/ChartViewController.h"
#include "chart/page/KLineChipButton.h"
#include "chart/page/KLinePalette.h"
#include "core/base/Guarded.h"

#include <QFrame>
#include <QResizeEvent>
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
    // The dot has the colour of this period's line, which ties the chip to its line on the chart.
    chip->setDot(chartPalette::movingAverageLine(period));
    return chip;
}

const QString switchFailed = QStringLiteral("[kline] overlay switch failed: ");

constexpr int sideMargin = 8;
constexpr int verticalMargin = 2;
constexpr int spacing = 6;
constexpr int lineHeight = 26; // a chip's
constexpr int lineGap = 4;

} // namespace

KLineOverlaySwitches::KLineOverlaySwitches(ChartViewController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    m_bi = makeSwitch(QStringLiteral("笔"), QStringLiteral("biSwitch"), this);
    m_zhongShu = makeSwitch(QStringLiteral("中枢"), QStringLiteral("zhongShuSwitch"), this);
    m_gap = makeSwitch(QStringLiteral("跳空"), QStringLiteral("gapSwitch"), this);
    m_alert = makeSwitch(QStringLiteral("预警"), QStringLiteral("alertSwitch"), this);
    for (KLineChipButton *b : {m_bi, m_zhongShu, m_gap, m_alert})
        m_items.append(b);
    // The click leaves the chip's own look alone; sync lights it from the controller's options.
    connect(m_bi, &QAbstractButton::clicked, this, [this] { guarded(switchFailed, [this] { if (m_controller) m_controller->toggleBi(); }); });
    connect(m_zhongShu, &QAbstractButton::clicked, this,
            [this] { guarded(switchFailed, [this] { if (m_controller) m_controller->toggleZhongShu(); }); });
    connect(m_gap, &QAbstractButton::clicked, this, [this] { guarded(switchFailed, [this] { if (m_controller) m_controller->toggleGap(); }); });
    connect(m_alert, &QAbstractButton::clicked, this, [this] { guarded(switchFailed, [this] { if (onAlertSwitch) onAlertSwitch(); }); });

    m_divider = new QFrame(this);
    m_divider->setFixedSize(1, 16);
    m_divider->setStyleSheet(QStringLiteral("background: %1;").arg(klinePalette::divider().name()));
    m_items.append(m_divider);

    for (int period : averagePeriods) {
        KLineChipButton *chip = makeAverageChip(period, this);
        connect(chip, &QAbstractButton::clicked, this, [this, period] { guarded(switchFailed, [this, period] { toggleAverage(period); }); });
        m_items.append(chip);
        m_averages.insert(period, chip);
    }

    if (controller)
        connect(controller, &ChartViewController::changed, this, &KLineOverlaySwitches::sync);
    sync();
}

int KLineOverlaySwitches::layOut(int width, bool place) const
{
    // A trace with two 40-wide chips at width 100: right is 92 and the first chip sits at x = 8.
    // The second would start at 54 and end at 94, so it moves to y = 2 + 26 + 4 = 32. The height
    // is then 32 + 26 + 2 = 60.
    const int right = width - sideMargin;
    int x = sideMargin;
    int y = verticalMargin;
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        QWidget *item = m_items.at(i);
        const QSize hint = item->sizeHint();
        // The divider goes to a new line only with the chip after it, and is left out there.
        const bool divider = item == m_divider;
        const int needed = divider && i + 1 < m_items.size() ? hint.width() + spacing + m_items.at(i + 1)->sizeHint().width()
                                                             : hint.width();
        // The first item of a line is not wrapped, even when it is wider than the row; wrapping it
        // would just leave an empty line above.
        if (x > sideMargin && x + needed > right) {
            x = sideMargin;
            y += lineHeight + lineGap;
            if (divider) {
                if (place)
                    item->hide();
                continue;
            }
        }
        if (place) {
            // Items lower than a line are centred in its 26 pixels.
            item->setGeometry(x, y + (lineHeight - hint.height()) / 2, hint.width(), hint.height());
            item->show();
        }
        x += hint.width() + spacing;
    }
    return y + lineHeight + verticalMargin;
}

QSize KLineOverlaySwitches::sizeHint() const
{
    // Starts one spacing short because the loop adds one per item. Two 40-wide items give 10 + 46
    // + 46 = 102, which is 8 + 40 + 6 + 40 + 8.
    int width = 2 * sideMargin - spacing;
    for (const QWidget *item : m_items)
        width += item->sizeHint().width() + spacing;
    return QSize(width, lineHeight + 2 * verticalMargin);
}

QSize KLineOverlaySwitches::minimumSizeHint() const
{
    // The narrowest useful row holds the widest item alone between its margins; heightForWidth
    // then accounts for the extra lines.
    int widest = 0;
    for (const QWidget *item : m_items)
        widest = std::max(widest, item->sizeHint().width());
    return QSize(widest + 2 * sideMargin, lineHeight + 2 * verticalMargin);
}

int KLineOverlaySwitches::heightForWidth(int width) const
{
    return layOut(width, false);
}

void KLineOverlaySwitches::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut(event->size().width(), true);
}

QList<int> KLineOverlaySwitches::toggledAverages(QList<int> periods, int period)
{
    if (periods.contains(period))
        periods.removeAll(period);
    else
        periods.append(period);
    // Taps come in any order, so the list is sorted again: {5, 20} with 10 tapped becomes {5, 10,
    // 20}, and with 5 tapped becomes {20}.
    std::sort(periods.begin(), periods.end());
    return periods;
}

void KLineOverlaySwitches::toggleAverage(int period)
{
    if (!m_controller)
        return;
    const ChartViewOptions &options = m_controller->options();
    // Worked out before the controller is touched, from the periods in force at the tap.
    const QList<int> periods = toggledAverages(options.maPeriods(), period);
    m_controller->dropMovingAverage(period);
    m_controller->setOptions(options.withMaPeriods(periods));
}

void KLineOverlaySwitches::sync()
{
    // The pointer is weak and turns null when the controller is deleted; the chips then keep their
    // last look.
    if (!m_controller)
        return;
    const ChartViewOptions &options = m_controller->options();
    m_bi->setLit(options.showBi());
    m_zhongShu->setLit(options.showZhongShu());
    m_gap->setLit(options.showGap());
    // Lit by whether the chart has alerts, not by an option of its own.
    m_alert->setLit(!m_controller->alerts().isEmpty());
    for (auto it = m_averages.cbegin(); it != m_averages.cend(); ++it)
        it.value()->setLit(options.maPeriods().contains(it.key()));
}
