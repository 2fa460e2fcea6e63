/*
 * Fills a modal card with a title, a text and a row of buttons, and ties the buttons to the
 * closing of the dialog. Both kinds of button ask isClosed() first, so a click that arrives after
 * closing runs no action. open() reads the list of buttons to choose the focus, so they are best
 * added before it.
 */
#include "core/ui/OverlayDialog.h"

#include "core/ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

OverlayDialog::OverlayDialog(QWidget *context, const QString &title, const QString &text, bool barrierDismissible)
    : ModalCard(context, barrierDismissible),
      m_title(new QLabel(title, card())),
      m_text(new QLabel(text, card())),
      m_buttonRow(new QHBoxLayout)
{
    for (QLabel *label : {m_title, m_text}) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
    }
    Theme::applyTextRole(m_title, Theme::TextRole::titleLarge);
    Theme::applyTextRole(m_text, Theme::TextRole::bodyMedium);

    QVBoxLayout *column = cardColumn();
    column->addWidget(m_title);
    column->addWidget(m_text);
    // Added ahead of any button, so the stretch pushes them to the end of the row.
    m_buttonRow->addStretch();
    m_buttonRow->setSpacing(8);
    column->addLayout(m_buttonRow);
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
    auto *button = new QPushButton(label, card());
    button->setFlat(true);
    button->setFont(Theme::font(Theme::TextRole::labelLarge));
    button->setCursor(Qt::PointingHandCursor);
    connect(button, &QPushButton::clicked, this, [this, action = std::move(action)] {
        if (isClosed())
            return;
        // Dismissed first, so that an action which opens another dialog or changes the page does
        // not run under this one.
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
    // The button added last gets the focus; with no buttons, null is passed on and the layer takes
    // it.
    ModalCard::open(m_buttons.isEmpty() ? nullptr : m_buttons.last());
}

QPushButton *OverlayDialog::addStayingButton(const QString &label, std::function<void()> action)
{
    QPushButton *button = addButton(label);
    // addButton() has just connected the closing handler. It is cut here and replaced, while the
    // button keeps the shared look, its place in the row and its entry in m_buttons.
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
    // Goes directly after the text, which keeps it above the button row. The widget of a second
    // call lands above that of the first.
    column->insertWidget(column->indexOf(m_text) + 1, content);
    // Even an empty label would cost the column its spacing, so it is hidden.
    m_text->setVisible(!m_text->text().isEmpty());
}
