/*
 * Shows one watchlist stock and hands presses on it to the callbacks it was given. The constructor
 * builds the widgets of both modes once; setRow then fills them and shows the set that the mode
 * needs, so a row can take another stock or mode without being rebuilt. setRow also stores the
 * stock and the mode, and the press handlers read both at the time of the press. The row never
 * reorders or deletes anything itself.
 */
#include "screens/home/WatchlistRow.h"

#include "core/ui/InfoCard.h"
#include "core/base/NumberFormat.h"
#include "core/ui/Theme.h"
#include "core/ui/LineIcon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {
constexpr int buttonIconSize = 20;

QLabel *textLabel(const QString &objectName, const QFont &font, const QColor &colour, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    // Names come in as data, so markup in one is shown literally instead of being rendered as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    Theme::applyText(label, font, colour);
    return label;
}

// The icon carries two pixmaps, one in the given colour and a dimmed one for the disabled state,
// so setRow only has to call setEnabled and Qt picks the shape.
QToolButton *iconButton(const QString &objectName, LineIcon icon, const QColor &colour, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    QIcon shape = lineIcon(icon, colour, buttonIconSize);
    // Disabled buttons show the greyed shape.
    shape.addPixmap(lineIcon(icon, Theme::textDim, buttonIconSize).pixmap(buttonIconSize, buttonIconSize),
                    QIcon::Disabled);
    button->setIcon(shape);
    button->setIconSize(QSize(buttonIconSize, buttonIconSize));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}
} // namespace

WatchlistRow::WatchlistRow(Actions actions, QWidget *parent) : QWidget(parent), m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("watchlistRow"));
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);

    m_handle = lineIconLabel(LineIcon::dragHandle, Theme::textDim, 20, content);
    row->addWidget(m_handle);
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    m_name = textLabel(QStringLiteral("rowName"), Theme::font(Theme::TextRole::titleMedium), Theme::onAccent, content);
    m_code = textLabel(QStringLiteral("rowCode"), Theme::font(Theme::TextRole::bodySmall), Theme::textDim, content);
    names->addWidget(m_name);
    names->addWidget(m_code);
    // The stretch of 1 gives the names all spare width, which pushes the quote or the edit buttons
    // to the right edge.
    row->addLayout(names, 1);

    // The price labels sit in a container of their own so that setRow can hide the whole quote in
    // edit mode with one call.
    m_quote = new QWidget(content);
    auto *quote = new QVBoxLayout(m_quote);
    quote->setContentsMargins(0, 0, 0, 0);
    quote->setSpacing(2);
    m_price = textLabel(QStringLiteral("rowPrice"), Theme::font(17, QFont::DemiBold), Theme::onAccent, m_quote);
    m_change = textLabel(QStringLiteral("rowChange"), Theme::font(12), Theme::onAccent, m_quote);
    m_noQuote = textLabel(QStringLiteral("rowNoQuote"), Theme::font(13), Theme::textDim, m_quote);
    m_noQuote->setText(QStringLiteral("暂无行情"));
    // All three labels share the column, but setRow shows either the price with its change or the
    // "no quote" text, never both.
    for (QLabel *label : {m_price, m_change, m_noQuote}) {
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        quote->addWidget(label);
    }
    row->addWidget(m_quote);
    m_chevron = lineIconLabel(LineIcon::chevron, Theme::textDim, 18, content);
    row->addWidget(m_chevron);

    m_editButtons = new QWidget(content);
    auto *buttons = new QHBoxLayout(m_editButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(2);
    m_up = iconButton(QStringLiteral("rowUp"), LineIcon::arrowUp, Theme::onAccent, m_editButtons);
    m_down = iconButton(QStringLiteral("rowDown"), LineIcon::arrowDown, Theme::onAccent, m_editButtons);
    m_delete = iconButton(QStringLiteral("rowDelete"), LineIcon::trash, Theme::error, m_editButtons);
    for (QToolButton *button : {m_up, m_down, m_delete})
        buttons->addWidget(button);
    row->addWidget(m_editButtons);

    // Calling an empty std::function throws, so each handler checks its callback first; a caller
    // may leave out the actions it does not need.
    connect(m_up, &QToolButton::clicked, this, [this] {
        if (m_actions.moveUp)
            m_actions.moveUp(m_stock.code);
    });
    connect(m_down, &QToolButton::clicked, this, [this] {
        if (m_actions.moveDown)
            m_actions.moveDown(m_stock.code);
    });
    connect(m_delete, &QToolButton::clicked, this, [this] {
        if (m_actions.remove)
            m_actions.remove(m_stock);
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new InfoCard(content, QMargins(16, 12, 12, 12), QMargins(16, 4, 16, 4), [this] { tapped(); }));
}

// The card reports taps in both modes; the mode check here is what keeps a tap from opening the
// stock while the list is being edited.
void WatchlistRow::tapped()
{
    if (!m_editMode && m_actions.open)
        m_actions.open(m_stock);
}

QString WatchlistRow::changeText(const WatchStock &stock)
{
    return (stock.change > 0 ? QStringLiteral("+") : QString()) + QString::number(stock.change, 'f', 2)
           + QStringLiteral(" (") + formatPercent(stock.changePct) + QStringLiteral(")");
}

void WatchlistRow::setRow(const WatchStock &stock, bool editMode, int index, int rowCount)
{
    m_stock = stock;
    m_editMode = editMode;
    // A stock without a name shows its code in both lines, so the title is not left blank.
    m_name->setText(stock.name.isEmpty() ? stock.code : stock.name);
    m_code->setText(stock.code);

    m_handle->setVisible(editMode);
    m_quote->setVisible(!editMode);
    m_chevron->setVisible(!editMode);
    m_editButtons->setVisible(editMode);
    // The ends of the list cannot move further. With rowCount 3, index 0 disables up and index 2
    // disables down (2 < 2 is false); a single row disables both.
    m_up->setEnabled(index > 0);
    m_down->setEnabled(index < rowCount - 1);

    const bool quoted = stock.price > 0; // false for NaN too
    // These flags act inside the quote container, so in edit mode they change nothing on screen
    // until the container is shown again.
    m_price->setVisible(quoted);
    m_change->setVisible(quoted);
    m_noQuote->setVisible(!quoted);
    if (quoted) {
        const QColor colour = Theme::changeColour(stock.change);
        m_price->setText(formatPrice(stock.price));
        m_change->setText(changeText(stock));
        // The colour depends on the sign of the change and is set again on every call; passing
        // each label's own font back leaves its size and weight alone.
        Theme::applyText(m_price, m_price->font(), colour);
        Theme::applyText(m_change, m_change->font(), colour);
    }
}
