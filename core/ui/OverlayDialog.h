#pragma once

#include "core/ui/ModalCard.h"

#include <functional>

class QHBoxLayout;
class QLabel;
class QPushButton;

// A dialog drawn over its context's window: a dimmed barrier that takes all
// input, and a card with a title, a plain text and a row of buttons.
// A barrier-dismissible dialog closes on a press outside the card or on
// Escape; the others close only through their buttons.
class OverlayDialog : public ModalCard {
    Q_OBJECT
public:
    OverlayDialog(QWidget *context, const QString &title, const QString &text, bool barrierDismissible);

    // Pressing the button closes the dialog, then runs the action.
    QPushButton *addButton(const QString &label, std::function<void()> action = {});
    // Pressing this one runs the action and leaves the dialog open (a form's
    // save that closes it only when it succeeds).
    QPushButton *addStayingButton(const QString &label, std::function<void()> action);
    // Puts a widget of the dialog's own under the text (hidden when empty),
    // above the buttons; the dialog takes it over.
    void setContent(QWidget *content);

    void open();

    QString title() const;
    QString text() const;
    QList<QPushButton *> buttons() const { return m_buttons; }

private:
    QLabel *m_title;
    QLabel *m_text;
    QHBoxLayout *m_buttonRow;
    QList<QPushButton *> m_buttons;
};
