#pragma once

#include "screens/register/SmsFormScreen.h"

// "/forgot-password": phone, the new password twice and the SMS code; "Reg"
// without an invitation code, then back to the login screen.
class ForgotPasswordScreen : public SmsFormScreen {
    Q_OBJECT
public:
    explicit ForgotPasswordScreen(QWidget *parent = nullptr);

    // The "确定" button: the checks in order, then the request.
    QCoro::Task<> submitReset();

    QLineEdit *passwordField() const { return m_password; }
    QLineEdit *confirmationField() const { return m_confirmation; }

private:
    QLineEdit *m_password;
    QLineEdit *m_confirmation;
};
