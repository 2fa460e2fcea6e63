#pragma once

#include <QCoroTask>
#include <QWidget>

class CaptchaBox;
class CaptchaRow;
class PasswordToggle;
class PrimaryButton;
class QLineEdit;
class QToolButton;

// "/admin/login": an operator signs in to the back office with account,
// password and the image captcha, and lands on "/admin". The back arrow
// leads to "/login", also while a sign-in runs.
class AdminLoginScreen : public QWidget {
    Q_OBJECT
public:
    explicit AdminLoginScreen(QWidget *parent = nullptr);

    // Fetches a new captcha; a failure keeps the picture shown.
    QCoro::Task<> loadCaptcha();
    // The login button: checks the input, then signs the operator in.
    QCoro::Task<> submitLogin();

    bool isLoading() const { return m_loading; }

    QToolButton *backButton() const { return m_back; }
    QLineEdit *accountField() const { return m_account; }
    QLineEdit *passwordField() const { return m_password; }
    QLineEdit *captchaField() const { return m_captcha; }
    PasswordToggle *passwordToggle() const { return m_toggle; }
    CaptchaBox *captchaBox() const { return m_captchaBox; }
    PrimaryButton *loginButton() const { return m_loginButton; }

private:
    QWidget *buildAppBar();
    QWidget *buildForm();
    void setLoading(bool loading);

    QToolButton *m_back = nullptr;
    QLineEdit *m_account = nullptr;
    QLineEdit *m_password = nullptr;
    QLineEdit *m_captcha = nullptr;
    PasswordToggle *m_toggle = nullptr;
    CaptchaRow *m_captchaRow = nullptr;
    CaptchaBox *m_captchaBox = nullptr;
    PrimaryButton *m_loginButton = nullptr;
    bool m_loading = false;
};
