#pragma once

#include <QCoroTask>
#include <QWidget>

class LabeledTextField;
class PageAppBar;
class PrimaryButton;
class QLineEdit;
class QVBoxLayout;
class SmsCodeButton;

// What the registration and the password reset have in common: the app bar,
// a scrolling form, the phone field, password fields with their eye, the SMS
// code row, the submit button and the line back to the login screen.
class SmsFormScreen : public QWidget {
    Q_OBJECT
public:
    // The code button: checks the phone, then asks for a code.
    QCoro::Task<> requestSmsCode();

    bool isLoading() const { return m_loading; }

    PageAppBar *appBar() const { return m_appBar; }
    QLineEdit *phoneField() const { return m_phone; }
    QLineEdit *smsCodeField() const { return m_smsCode; }
    SmsCodeButton *smsCodeButton() const { return m_smsButton; }
    PrimaryButton *submitButton() const { return m_submit; }

protected:
    SmsFormScreen(const QString &title, QWidget *parent);

    // The form's parts, added top to bottom.
    void addPhoneField();
    // A hidden field with its own eye toggle; answers the field.
    QLineEdit *addPasswordField(const QString &label, const QString &hint);
    void addSmsCodeRow();
    void addField(QWidget *field, int gapAbove = 16);
    void addSubmit(const QString &label, std::function<void()> onPressed);
    // "question" followed by the link "去登录", which goes back.
    void addBackLine(const QString &question);

    void setLoading(bool loading);
    QWidget *form() const { return m_form; }

private:
    PageAppBar *m_appBar;
    QWidget *m_form;
    QVBoxLayout *m_column;
    QLineEdit *m_phone = nullptr;
    QLineEdit *m_smsCode = nullptr;
    SmsCodeButton *m_smsButton = nullptr;
    PrimaryButton *m_submit = nullptr;
    bool m_loading = false;
};
