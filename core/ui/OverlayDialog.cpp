#include "core/ui/OverlayDialog.h"

#include "core/ui/Theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int cardPadding = 24;
constexpr int cardMinWidth = 280;
constexpr int cardMaxWidth = 560;
} // namespace

OverlayDialog::OverlayDialog(QWidget *context, const QString &title, const QString &text, bool barrierDismissible)
    : WindowOverlay(context, barrierDismissible),
      m_card(new QWidget(this)),
      m_title(new QLabel(title, m_card)),
      m_text(new QLabel(text, m_card)),
      m_buttonRow(new QHBoxLayout)
{
    setPanel(m_card);
    m_card->setObjectName(QStringLiteral("overlayDialogCard"));
    m_card->setAttribute(Qt::WA_StyledBackground);
    m_card->setStyleSheet(QStringLiteral("#overlayDialogCard { background-color: %1; border-radius: 16px; }")
                              .arg(Theme::surface.name()));
    m_card->setMinimumWidth(cardMinWidth);
    m_card->setMaximumWidth(cardMaxWidth);

    for (QLabel *label : {m_title, m_text}) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
    }
    Theme::applyTextRole(m_title, Theme::TextRole::titleLarge);
    Theme::applyTextRole(m_text, Theme::TextRole::bodyMedium);

    auto *column = new QVBoxLayout(m_card);
    column->setContentsMargins(cardPadding, cardPadding, cardPadding, cardPadding);
    column->setSpacing(16);
    column->addWidget(m_title);
    column->addWidget(m_text);
    m_buttonRow->addStretch();
    m_buttonRow->setSpacing(8);
    column->addLayout(m_buttonRow);

    auto *centre = new QGridLayout(this);
    centre->addWidget(m_card, 0, 0, Qt::AlignCenter);
}

QString OverlayDialog::title() const
{
    return m_title->text();
}

QString OverlayDialog::text() const
{
    return m_text->text();
}

QPushButton *OverlayDialog::addButton(const QString &label, std::function<void()> action)
{
    auto *button = new QPushButton(label, m_card);
    button->setFlat(true);
    button->setFont(Theme::font(Theme::TextRole::labelLarge));
    button->setCursor(Qt::PointingHandCursor);
    connect(button, &QPushButton::clicked, this, [this, action = std::move(action)] {
        if (isClosed())
            return;
        dismiss();
        if (action)
            action();
    });
    m_buttonRow->addWidget(button);
    m_buttons.append(button);
    return button;
}

void OverlayDialog::open()
{
    showOverWindow();
    if (!m_buttons.isEmpty())
        m_buttons.last()->setFocus();
    else
        setFocus();
}

QPushButton *OverlayDialog::addStayingButton(const QString &label, std::function<void()> action)
{
    QPushButton *button = addButton(label);
    disconnect(button, &QPushButton::clicked, this, nullptr);
    connect(button, &QPushButton::clicked, this, [this, action = std::move(action)] {
        if (!isClosed() && action)
            action();
    });
    return button;
}

void OverlayDialog::setContent(QWidget *content)
{
    auto *column = qobject_cast<QVBoxLayout *>(card()->layout());
    if (!column || !content)
        return;
    column->insertWidget(column->indexOf(m_text) + 1, content);
    m_text->setVisible(!m_text->text().isEmpty());
}
