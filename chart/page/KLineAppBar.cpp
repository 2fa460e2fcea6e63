/*
 * Builds the bar's widgets, draws its icons and turns the values it is given into coloured text.
 * The constructor connects the four buttons straight to signals, so a press changes nothing here
 * by itself; the dual-view button changes its look only when setDualMode() is called. Title and
 * price texts are made by static functions, and the setters hand the resulting segments to the
 * labels.
 */
#include "chart/page/KLineAppBar.h"

#include "chart/page/KLinePalette.h"
#include "chart/page/KLineStockSwitcher.h"
#include "core/base/NumberFormat.h"
#include "core/ui/Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

constexpr int iconSize = 20;

// Auto-raise keeps the frame hidden until the pointer is over the button, and without a focus
// policy a click leaves the keyboard focus where it was.
QToolButton *actionButton(const QString &name, const QString &toolTip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(toolTip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconSize(QSize(iconSize, iconSize));
    return button;
}

// Gives the callback a 20 × 20 logical canvas backed by 40 × 40 pixels, so icons stay sharp on
// dense screens. The fill is needed because a new pixmap holds undefined pixels, and the ratio is
// set before the painter opens so that it scales the coordinates.
QPixmap drawnIcon(const std::function<void(QPainter &)> &draw)
{
    const qreal ratio = 2;
    QPixmap out(int(iconSize * ratio), int(iconSize * ratio));
    out.fill(Qt::transparent);
    out.setDevicePixelRatio(ratio);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return out;
}

QIcon refreshIcon()
{
    return drawnIcon([](QPainter &p) {
        QPen pen(Qt::white, 2);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        const QRectF arc(4, 4, 12, 12);
        // Angles are in sixteenths of a degree, counter-clockwise from three o'clock: the arc runs
        // from 60° through 280° to 340°, leaving a gap of 80°. Its centre is (10, 10) and its
        // radius 6, so the 60° end lies near (13, 4.8); the sine is subtracted because y grows
        // downward.
        p.drawArc(arc, 60 * 16, 280 * 16);
        // Arrow head at the open end of the arc.
        const QPointF tip(10 + 6 * std::cos(M_PI / 3), 10 - 6 * std::sin(M_PI / 3));
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({tip + QPointF(-3, -2.5), tip + QPointF(3, -1), tip + QPointF(-0.5, 3)}));
    });
}

QIcon dualViewIcon(DualViewMode mode)
{
    const QColor tint = mode == DualViewMode::none ? QColor(Qt::white) : klinePalette::accent();
    return drawnIcon([mode, tint](QPainter &p) {
        p.setPen(QPen(tint, 1.6));
        p.setBrush(Qt::NoBrush);
        switch (mode) {
        case DualViewMode::none:
            p.drawRoundedRect(QRectF(3, 3, 14, 6), 1.5, 1.5);
            p.drawRoundedRect(QRectF(3, 11, 14, 6), 1.5, 1.5);
            break;
        case DualViewMode::horizontal:
            p.drawRoundedRect(QRectF(3, 3, 6, 14), 1.5, 1.5);
            p.drawRoundedRect(QRectF(11, 3, 6, 14), 1.5, 1.5);
            break;
        case DualViewMode::vertical:
            // The stacked layout uses the same two boxes as the single-chart icon, so the fill and
            // the tint are what tell them apart.
            p.setBrush(tint);
            p.drawRoundedRect(QRectF(3, 3, 14, 6), 1.5, 1.5);
            p.drawRoundedRect(QRectF(3, 11, 14, 6), 1.5, 1.5);
            break;
        }
    });
}

} // namespace

KLineAppBar::KLineAppBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("klineAppBar"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, klinePalette::panel());
    setPalette(pal);

    m_back = actionButton(QStringLiteral("backButton"), QStringLiteral("返回"), this);
    m_back->setText(QStringLiteral("‹"));
    m_back->setFont(Theme::font(22, QFont::Bold));
    m_back->setStyleSheet(QStringLiteral("QToolButton { color: white; background: transparent; border: none; }"));
    m_title = new SegmentedLabel(16, this);
    m_title->setObjectName(QStringLiteral("titleLabel"));
    m_switcher = new KLineStockSwitcher(this);
    m_price = new SegmentedLabel(13, this);
    m_price->setObjectName(QStringLiteral("priceRow"));
    m_price->hide();

    m_refresh = actionButton(QStringLiteral("refreshButton"), QStringLiteral("刷新数据"), this);
    m_refresh->setIcon(refreshIcon());
    m_dualView = actionButton(QStringLiteral("dualViewButton"), QString(), this);
    m_ai = new QPushButton(QStringLiteral("AI分析"), this);
    m_ai->setObjectName(QStringLiteral("aiButton"));
    m_ai->setFlat(true);
    m_ai->setCursor(Qt::PointingHandCursor);
    m_ai->setFocusPolicy(Qt::NoFocus);
    m_ai->setFont(Theme::font(13, QFont::DemiBold));
    m_ai->setStyleSheet(QStringLiteral("QPushButton { color: %1; padding: 4px 8px; }").arg(klinePalette::accent().name()));
    // m_mode is still empty here, and an empty optional equals no mode, so this call passes the
    // early return and gives the button its first icon and tooltip. It must come after m_dualView
    // is created.
    setDualMode(DualViewMode::none);

    auto *titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(2);
    titleRow->addWidget(m_title);
    titleRow->addWidget(m_switcher);
    titleRow->addStretch(1);
    auto *titleColumn = new QVBoxLayout;
    titleColumn->setContentsMargins(0, 0, 0, 0);
    titleColumn->setSpacing(0);
    titleColumn->addLayout(titleRow);
    titleColumn->addWidget(m_price);

    auto *bar = new QHBoxLayout(this);
    bar->setContentsMargins(4, 4, 8, 4);
    bar->setSpacing(4);
    bar->addWidget(m_back);
    bar->addLayout(titleColumn, 1);
    bar->addWidget(m_refresh);
    bar->addWidget(m_dualView);
    bar->addWidget(m_ai);

    connect(m_back, &QToolButton::clicked, this, &KLineAppBar::backPressed);
    connect(m_refresh, &QToolButton::clicked, this, &KLineAppBar::refreshPressed);
    connect(m_dualView, &QToolButton::clicked, this, &KLineAppBar::dualViewPressed);
    connect(m_ai, &QPushButton::clicked, this, &KLineAppBar::aiPressed);
}

QList<TextSegment> KLineAppBar::titleSegments(const QString &name, const QString &code)
{
    if (name.isEmpty())
        return {{code, klinePalette::neutral(), true}};
    return {{name, klinePalette::neutral(), true}, {QStringLiteral(" ") + code, klinePalette::mutedText(), false, 11}};
}

// The sign is put before the absolute amount, so a change of -0.25 gives a minus and
// formatPrice(0.25), while formatPercent receives changePct with its own sign. The colour follows
// change rather than changePct, and a change of zero leaves only the price.
QList<TextSegment> KLineAppBar::priceSegments(double price, double change, double changePct)
{
    const QColor colour = klinePalette::ofChange(change);
    QList<TextSegment> out = {{formatPrice(price), colour, true}};
    if (change != 0) {
        out.append({QStringLiteral("  ") + (change > 0 ? QStringLiteral("+") : QStringLiteral("-"))
                        + formatPrice(std::fabs(change)),
                    colour});
        out.append({QStringLiteral("  ") + formatPercent(changePct), colour});
    }
    return out;
}

// Describes what the next press brings, not the present layout: none leads to side by side, that
// to stacked, and stacked back to a single chart.
QString KLineAppBar::dualViewToolTip(DualViewMode mode)
{
    switch (mode) {
    case DualViewMode::none: return QStringLiteral("开启左右分屏");
    case DualViewMode::horizontal: return QStringLiteral("切换上下分屏");
    case DualViewMode::vertical: return QStringLiteral("关闭双视图");
    }
    return {};
}

void KLineAppBar::setTitle(const QString &name, const QString &code)
{
    m_title->setSegments(titleSegments(name, code));
}

void KLineAppBar::setPrice(double price, double change, double changePct)
{
    // A zero, negative or NaN price hides the row, though its segments are still replaced.
    m_price->setVisible(price > 0);
    m_price->setSegments(priceSegments(price, change, changePct));
}

void KLineAppBar::setDualMode(DualViewMode mode)
{
    if (m_mode == mode)
        return;
    m_mode = mode;
    m_dualView->setIcon(dualViewIcon(mode));
    m_dualView->setToolTip(dualViewToolTip(mode));
}

void KLineAppBar::setBackVisible(bool visible)
{
    m_back->setVisible(visible);
}
