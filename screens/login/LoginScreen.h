#pragma once

#include <QCoroTask>
#include <QWidget>
#include <functional>
#include <optional>

class CaptchaBox;
class CaptchaRow;
class QLineEdit;
class PasswordToggle;
class PrimaryButton;

// "/login": phone, password and the image captcha of the current connection.
class LoginScreen : public QWidget {
    Q_OBJECT
public:
    // Signs the user in; fails with the text to show.
    using LoginAction = std::function<QCoro::Task<>(QString phone, QString password, QString captcha)>;

    // Without an action the user session's login is used.
    explicit LoginScreen(LoginAction login = {}, QWidget *parent = nullptr);

    // Fetches and shows a new captcha; a failure ends in a toast.
    QCoro::Task<> loadLoginCaptcha();
    // The login button: checks the input and the captcha's connection, then signs in.
    QCoro::Task<> submitLogin();

    bool isLoading() const { return m_loading; }

    QLineEdit *phoneField() const { return m_phone; }
    QLineEdit *passwordField() const { return m_password; }
    QLineEdit *captchaField() const { return m_captcha; }
    PasswordToggle *passwordToggle() const { return m_toggle; }
    CaptchaBox *captchaBox() const { return m_captchaBox; }
    PrimaryButton *loginButton() const { return m_loginButton; }

private:
    QWidget *buildForm();
    QWidget *buildLogoHeader();
    QWidget *buildAccountLinks();
    QWidget *buildFooter();
    void setLoading(bool loading);
    void open(const QString &path);

    LoginAction m_login;
    QLineEdit *m_phone = nullptr;
    QLineEdit *m_password = nullptr;
    QLineEdit *m_captcha = nullptr;
    PasswordToggle *m_toggle = nullptr;
    CaptchaRow *m_captchaRow = nullptr;
    CaptchaBox *m_captchaBox = nullptr;
    PrimaryButton *m_loginButton = nullptr;

    bool m_loading = false;
    // From the first press until the attempt ends, also while waiting for the link.
    bool m_submitting = false;
    std::optional<qint64> m_captchaGeneration;
};
