/*
 * Builds and paints one stock row that can be picked. The two factories make a leading widget,
 * pass it to the private constructor, which sets it before name and detail, and then append the
 * trailing parts. The subscribed flag is fixed at construction and governs the name's colour, the
 * trailing parts, the cursor, hover and clicks, so a changed mark needs a new row. A pick is a
 * left press and a release inside the row, reported through picked.
 */
#include "screens/search/StockSearchRow.h"

#include "core/ui/PlainLabel.h"
#include "core/ui/Theme.h"
#include "core/ui/LineIcon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int iconSize = 22;
constexpr int rowPadding = 12;
const QColor flameColour(0xFF, 0x70, 0x43);

QLabel *chip(QWidget *parent)
{
    QLabel *label = plainLabel(QStringLiteral("已订阅"), Theme::font(12), Theme::textSecondary, parent);
    label->setStyleSheet(QStringLiteral("QLabel { background-color: %1; border-radius: 10px; padding: 2px 10px; }")
                             .arg(Theme::divider.name()));
    return label;
}
} // namespace

StockSearchRow::StockSearchRow(QWidget *leading, const QString &name, const QString &detail, bool subscribed, QWidget *parent)
    : QWidget(parent), m_subscribed(subscribed)
{
    // The factories create the leading widget without a parent; from here on the row owns it.
    leading->setParent(this);
    m_name = plainLabel(name, Theme::font(Theme::TextRole::bodyLarge), subscribed ? Theme::textDim : Theme::onAccent, this);
    m_detail = plainLabel(detail, Theme::font(13), Theme::textSecondary, this);
    if (!subscribed)
        setCursor(Qt::PointingHandCursor);

    auto *text = new QVBoxLayout;
    text->setSpacing(2);
    text->addWidget(m_name);
    text->addWidget(m_detail);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(rowPadding, 8, rowPadding, 8);
    row->setSpacing(rowPadding);
    row->addWidget(leading, 0, Qt::AlignVCenter);
    // The text column takes all spare width, which pushes whatever addTrailing appends to the
    // right edge.
    row->addLayout(text, 1);
}

void StockSearchRow::addTrailing(QWidget *widget)
{
    // The cast holds only because the constructor installs a QHBoxLayout; a different layout there
    // must change this line too. Widgets appear from left to right in the order of the calls.
    static_cast<QHBoxLayout *>(layout())->addWidget(widget, 0, Qt::AlignVCenter);
}

StockSearchRow *StockSearchRow::forHotStock(const HotStock &stock, bool subscribed, QWidget *parent)
{
    auto *leading = new QLabel;
    leading->setFixedSize(leadingSize, leadingSize);
    leading->setAlignment(Qt::AlignCenter);
    leading->setPixmap(lineIcon(LineIcon::flame, flameColour).pixmap(iconSize, iconSize));

    auto *row = new StockSearchRow(leading, stock.name, stock.code, subscribed, parent);
    if (subscribed) {
        row->m_trailingText = chip(row);
        row->addTrailing(row->m_trailingText);
    } else {
        // A count of 7 reads "7人订阅", with the add icon after it.
        row->m_trailingText =
            plainLabel(QString::number(stock.count) + QStringLiteral("人订阅"), Theme::font(12), Theme::textSecondary, row);
        row->addTrailing(row->m_trailingText);
        row->addTrailing(lineIconLabel(LineIcon::addFilled, Theme::accent, iconSize, row));
    }
    return row;
}

StockSearchRow *StockSearchRow::forResult(const StockRef &stock, bool subscribed, QWidget *parent)
{
    // With an empty market the badge has no text but keeps its fixed square, so names stay aligned
    // across rows.
    QLabel *badge = plainLabel(stock.market.toUpper(), Theme::font(13, QFont::Bold), Theme::accent, nullptr);
    badge->setFixedSize(leadingSize, leadingSize);
    badge->setAlignment(Qt::AlignCenter);
    QColor fill = Theme::accent;
    fill.setAlpha(40);
    // The fill is the accent colour at alpha 40 of 255, about 16 percent. HexArgb is needed
    // because the plain name() leaves the alpha out.
    badge->setStyleSheet(QStringLiteral("QLabel { background-color: %1; border-radius: 8px; }").arg(fill.name(QColor::HexArgb)));

    auto *row = new StockSearchRow(badge, stock.name, stock.market + stock.code, subscribed, parent);
    row->m_badge = badge;
    if (subscribed) {
        row->m_trailingText = chip(row);
        row->addTrailing(row->m_trailingText);
    } else {
        row->addTrailing(lineIconLabel(LineIcon::addRing, Theme::accent, iconSize, row));
    }
    return row;
}

QString StockSearchRow::name() const
{
    return m_name->text();
}

QString StockSearchRow::detail() const
{
    return m_detail->text();
}

QString StockSearchRow::badge() const
{
    // Only forResult sets m_badge, so a hot stock's row answers with an empty string.
    return m_badge ? m_badge->text() : QString();
}

QString StockSearchRow::trailingText() const
{
    return m_trailingText ? m_trailingText->text() : QString();
}

void StockSearchRow::mousePressEvent(QMouseEvent *event)
{
    // An accepted press makes Qt send the matching release to this row; a refused one travels on
    // to the parent widget.
    event->setAccepted(event->button() == Qt::LeftButton && !m_subscribed);
}

void StockSearchRow::mouseReleaseEvent(QMouseEvent *event)
{
    // The release arrives even when the pointer has left the row, so the rect test lets the user
    // cancel by dragging away.
    if (event->button() == Qt::LeftButton && !m_subscribed && rect().contains(event->position().toPoint()))
        emit picked();
}

void StockSearchRow::enterEvent(QEnterEvent *)
{
    m_hovered = !m_subscribed;
    update();
}

void StockSearchRow::leaveEvent(QEvent *)
{
    m_hovered = false;
    update();
}

void StockSearchRow::paintEvent(QPaintEvent *)
{
    if (m_hovered)
        QPainter(this).fillRect(rect(), Theme::card);
}
