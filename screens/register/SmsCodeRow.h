#pragma once

#include <QWidget>

class QLineEdit;
class SmsCodeButton;

// The SMS code field with its countdown button at the end of the row.
class SmsCodeRow : public QWidget {
    Q_OBJECT
public:
    SmsCodeRow(const QString &hint, const QString &buttonLabel, QWidget *parent = nullptr);

    QLineEdit *field() const { return m_field; }
    SmsCodeButton *button() const { return m_button; }

private:
    QLineEdit *m_field;
    SmsCodeButton *m_button;
};
