/*
 * Builds a three-row panel once and afterwards changes only texts, tints and visibility. Data
 * enters through showFor, which returns early when its inputs are those of the last call;
 * otherwise signalPanelValues turns them into display values for showValues, which returns early
 * again when the result is equal. Each row holds its possible contents beside a muted placeholder,
 * and showValues picks between them. Button clicks are passed on as the panel's own signals.
 */
#include "chart/page/SignalPanel.h"

#include "chart/page/KLinePalette.h"
#include "core/ui/LineIcon.h"
#include "core/ui/LineLimitedLabel.h"
#include "core/ui/StaticTextLabel.h"
#include "core/ui/TextLinkButton.h"
#include "core/ui/Theme.h"
#include "core/ui/TintedBadge.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <algorithm>

namespace {

constexpr double currentOpacity = 0.15;
constexpr double divergenceOpacity = 0.12;
constexpr int iconSize = 14;

QLabel *mutedLabel(const QString &text, QWidget *parent)
{
    auto *label = new StaticTextLabel(text, parent);
    Theme::applyText(label, Theme::font(12), klinePalette::mutedText());
    return label;
}

TextLinkButton *linkButton(const QString &name, LineIcon icon, const QString &text, QWidget *parent)
{
    auto *button = new TextLinkButton(lineIcon(icon, klinePalette::accent(), iconSize), text, klinePalette::accent(), parent);
    button->setObjectName(name);
    button->setFont(Theme::font(12));
    return button;
}

// Text and tint are fixed here, so later updates only show or hide the badge.
TintedBadge *divergenceBadge(const QString &name, const QString &text, QWidget *parent)
{
    auto *badge = new TintedBadge(text, klinePalette::rise(), divergenceOpacity, parent);
    badge->setObjectName(name);
    badge->setBold(true);
    badge->hide();
    return badge;
}

} // namespace

SignalPanel::SignalPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("signalPanel"));
    // Promises Qt that paintEvent covers every pixel, so nothing is erased beforehand. The full
    // fill there must stay as long as this is set.
    setAttribute(Qt::WA_OpaquePaintEvent);

    m_current = new TintedBadge(QString(), klinePalette::rise(), currentOpacity, this);
    m_current->setObjectName(QStringLiteral("currentSignal"));
    m_current->hide();
    m_noSignal = mutedLabel(QStringLiteral("暂无信号"), this);
    m_fractalCount = mutedLabel(QStringLiteral("0 个分型"), this);
    m_fractalCount->setObjectName(QStringLiteral("fractalCount"));

    m_fractalMark = divergenceBadge(QStringLiteral("fractalMark"), QStringLiteral("分型✓"), this);
    m_trendMark = divergenceBadge(QStringLiteral("trendMark"), QStringLiteral("趋势✓"), this);
    m_priceMark = divergenceBadge(QStringLiteral("priceMark"), QStringLiteral("价格✓"), this);
    m_noDivergence = mutedLabel(QStringLiteral("无"), this);
    m_broadcasts = linkButton(QStringLiteral("broadcastButton"), LineIcon::speaker, QStringLiteral("大盘播报"), this);

    m_grid = new LineLimitedLabel(gridLines, this);
    m_grid->setObjectName(QStringLiteral("gridText"));
    Theme::applyText(m_grid, Theme::font(12), klinePalette::secondaryText());
    m_grid->hide();
    m_noGrid = mutedLabel(QStringLiteral("暂无"), this);
    m_ai = linkButton(QStringLiteral("aiButton"), LineIcon::sparkle, QStringLiteral("AI分析"), this);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(12, 8, 8, 8);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    // Only the middle column stretches, which keeps the titles at their natural width and the end
    // widgets at the right edge.
    grid->setColumnStretch(1, 1);
    // Title, the row's content from the left, its button or count at the right end.
    const auto row = [&](int index, const QString &title, std::initializer_list<QWidget *> middle, QWidget *end) {
        grid->addWidget(mutedLabel(title, this), index, 0, Qt::AlignLeft | Qt::AlignVCenter);
        auto *line = new QHBoxLayout;
        line->setSpacing(6);
        for (QWidget *w : middle)
            line->addWidget(w, w == m_grid ? 1 : 0);
        // A trailing stretch pushes badges to the left. The grid label takes the spare width
        // itself, and a second stretch in its row would claim half of it.
        if (std::find(middle.begin(), middle.end(), m_grid) == middle.end())
            line->addStretch(1);
        grid->addLayout(line, index, 1);
        grid->addWidget(end, index, 2, Qt::AlignRight | Qt::AlignVCenter);
    };
    row(0, QStringLiteral("当前信号"), {m_current, m_noSignal}, m_fractalCount);
    row(1, QStringLiteral("背离信号"), {m_fractalMark, m_trendMark, m_priceMark, m_noDivergence}, m_broadcasts);
    row(2, QStringLiteral("网格提示"), {m_grid, m_noGrid}, m_ai);

    connect(m_broadcasts, &TextLinkButton::clicked, this, &SignalPanel::broadcastsPressed);
    connect(m_ai, &TextLinkButton::clicked, this, &SignalPanel::aiPressed);
}

void SignalPanel::showFor(const std::optional<ChanDataSnapshot> &snapshot, const QList<ChanSignal> &signalList)
{
    // Being an lvalue of the same type as *points, this lets the choice below bind a reference
    // instead of copying a list.
    static const QList<ChanPoint> none;
    std::shared_ptr<const QList<ChanPoint>> points = snapshot ? snapshot->points : nullptr;
    const QJsonValue weighting = snapshot ? snapshot->weighting : QJsonValue();
    // The store hands out the same lists until a push replaces them.
    if (m_shown && points == m_inputs.points && weighting == m_inputs.weighting
        && signalList.isSharedWith(m_inputs.signalList))
        return;
    showValues(signalPanelValues(points ? *points : none, weighting, signalList));
    // The copy shares its data with the caller's list, which is what isSharedWith tests next time.
    // Holding it and the shared pointer also keeps both lists alive, so a match cannot come from a
    // new list at a reused address.
    m_inputs = {std::move(points), weighting, signalList};
}

void SignalPanel::showValues(const SignalPanelValues &values)
{
    // The page rebuilds often; unchanged values touch no widget.
    if (m_shown && values == m_values)
        return;
    m_values = values;
    // Until this is set neither early return applies, so the first call gets through even when its
    // data equals the default-constructed members.
    m_shown = true;

    // A hidden badge keeps its old text and tint; they are replaced here before it is shown again.
    if (values.current) {
        m_current->setTint(values.current->text, values.current->colour);
        m_current->setBold(values.current->bold);
    }
    m_current->setVisible(values.current.has_value());
    m_noSignal->setVisible(!values.current);
    m_fractalCount->setText(QString::number(values.fractalCount) + QStringLiteral(" 个分型"));

    m_fractalMark->setVisible(values.fractalMark);
    m_trendMark->setVisible(values.trendMark);
    m_priceMark->setVisible(values.priceMark);
    m_noDivergence->setVisible(!values.fractalMark && !values.trendMark && !values.priceMark);

    if (values.gridText)
        m_grid->setFullText(*values.gridText);
    m_grid->setVisible(values.gridText.has_value());
    m_noGrid->setVisible(!values.gridText);
}

void SignalPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), klinePalette::panel());
    // The divider lies on the top pixel row of the panel, so it has to be painted after the fill.
    p.fillRect(QRect(0, 0, width(), 1), klinePalette::divider());
}
