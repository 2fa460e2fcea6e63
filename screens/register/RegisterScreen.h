#pragma once

#include "screens/register/SmsFormScreen.h"

class AgreementRow;
class LabeledTextField;

// "/register": phone, password twice, the SMS code, the invitation code (its
// label follows the server's rule) and the agreement; "Reg", then back to
// the login screen.
class RegisterScreen : public SmsFormScreen {
    Q_OBJECT
public:
    explicit RegisterScreen(QWidget *parent = nullptr);

    // The "立即注册" button: the checks in order, then the request.
    QCoro::Task<> submitRegistration();

    QLineEdit *passwordField() const { return m_password; }
    QLineEdit *confirmationField() const { return m_confirmation; }
    LabeledTextField *inviteCode() const { return m_invite; }
    AgreementRow *agreementRow() const { return m_agreement; }

private:
    void showInviteRule();

    QLineEdit *m_password;
    QLineEdit *m_confirmation;
    LabeledTextField *m_invite;
    AgreementRow *m_agreement;
};
