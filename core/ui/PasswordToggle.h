#pragma once

#include <QToolButton>

class QLineEdit;

// The eye inside a password field: an open eye while the text is hidden, a
// crossed-out one while it is shown; a press flips the field.
class PasswordToggle : public QToolButton {
    Q_OBJECT
public:
    static constexpr int iconSize = 20;

    explicit PasswordToggle(QWidget *parent = nullptr);

    // The field whose echo mode follows the toggle.
    void attach(QLineEdit *field);
    bool showsPassword() const { return m_shown; }

private:
    void flip();
    void refresh();

    QLineEdit *m_field = nullptr;
    bool m_shown = false;
};
