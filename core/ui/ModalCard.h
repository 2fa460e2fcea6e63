#pragma once

#include "core/ui/WindowOverlay.h"

class QVBoxLayout;

// A modal card in the middle of its context's window over a dimmed barrier:
// the frame of every dialog. The card's column holds whatever the dialog
// puts in it. A barrier-dismissible card closes on a press outside it or on
// Escape.
class ModalCard : public WindowOverlay {
    Q_OBJECT
public:
    static constexpr int cardPadding = 24;
    static constexpr int cardMinWidth = 280;
    static constexpr int cardMaxWidth = 560;

    ModalCard(QWidget *context, bool barrierDismissible);

    QWidget *card() const { return m_card; }
    QVBoxLayout *cardColumn() const { return m_column; }

    // Shows the card; the focus goes to the widget given, else to the layer.
    void open(QWidget *focus = nullptr);

private:
    QWidget *m_card;
    QVBoxLayout *m_column;
};
