#pragma once

#include <QIcon>
#include <QPushButton>
#include <functional>

class QLabel;
class ProgressSpinner;

// The full-width, 48 px high accent button of the forms. While loading it
// shows only a spinner and cannot be pressed.
class PrimaryButton : public QPushButton {
    Q_OBJECT
public:
    static constexpr int buttonHeight = 48;

    PrimaryButton(const QString &label, std::function<void()> onPressed, bool loading = false,
                  const QIcon &icon = QIcon(), QWidget *parent = nullptr);

    void setLoading(bool loading);
    bool isLoading() const { return m_loading; }
    QString label() const;

private:
    std::function<void()> m_onPressed;
    QLabel *m_icon;
    QLabel *m_label;
    ProgressSpinner *m_spinner;
    bool m_hasIcon;
    bool m_loading = false;
};
