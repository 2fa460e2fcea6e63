/*
 * Centres a styled card in a WindowOverlay and hands out its column to be filled. The constructor
 * names the card as the overlay's panel; open() then shows the layer and places the focus.
 */
#include "core/ui/ModalCard.h"

#include "core/ui/Theme.h"

#include <QGridLayout>
#include <QVBoxLayout>

ModalCard::ModalCard(QWidget *context, bool barrierDismissible)
    : WindowOverlay(context, barrierDismissible), m_card(new QWidget(this)), m_column(new QVBoxLayout(m_card))
{
    setPanel(m_card);
    m_card->setObjectName(QStringLiteral("overlayDialogCard"));
    m_card->setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the background and the radius off the widgets inside the card.
    m_card->setStyleSheet(QStringLiteral("#overlayDialogCard { background-color: %1; border-radius: 16px; }")
                              .arg(Theme::surface.name()));
    m_card->setMinimumWidth(cardMinWidth);
    m_card->setMaximumWidth(cardMaxWidth);
    m_column->setContentsMargins(cardPadding, cardPadding, cardPadding, cardPadding);
    m_column->setSpacing(16);

    auto *centre = new QGridLayout(this);
    centre->addWidget(m_card, 0, 0, Qt::AlignCenter);
}

void ModalCard::open(QWidget *focus)
{
    // Shown before the focus is set, because a widget that is not visible cannot take it at once.
    showOverWindow();
    if (focus)
        focus->setFocus();
    else
        setFocus();
}
