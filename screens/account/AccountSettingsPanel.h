#pragma once

#include <QCoroTask>
#include <QWidget>

class BottomSheet;
class PrimaryButton;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class SmsCodeButton;

// "账号设置": a bottom sheet with three tabs: the nickname, the password (with
// an SMS code to the user's own phone) and the deletion of the account. The
// tab scrolls under the header when the window is too short for it.
class AccountSettingsPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int cornerRadius = 16;
    static constexpr int maxNicknameLength = 16; // code points, after trimming

    // Opens the sheet over the context's window; answers its panel.
    static AccountSettingsPanel *open(QWidget *context);

    explicit AccountSettingsPanel(QWidget *parent = nullptr);

    QCoro::Task<> saveNickname();
    QCoro::Task<> sendCode();
    QCoro::Task<> changePassword();
    // Asks first; only a yes deletes.
    QCoro::Task<> deleteAccount();

    int tab() const;
    void selectTab(int tab);
    // Closes the sheet that holds the panel.
    void closePanel();

    QList<QPushButton *> tabChips() const { return m_chips; }
    QToolButton *closeButton() const { return m_close; }
    QLabel *currentNickname() const { return m_currentNickname; }
    QLineEdit *nicknameField() const { return m_nickname; }
    PrimaryButton *saveNicknameButton() const { return m_saveNickname; }
    QLabel *phoneLine() const { return m_phoneLine; }
    QLineEdit *smsCodeField() const { return m_smsCode; }
    SmsCodeButton *smsCodeButton() const { return m_smsButton; }
    QLineEdit *newPasswordField() const { return m_newPassword; }
    QLineEdit *confirmPasswordField() const { return m_confirmPassword; }
    PrimaryButton *changePasswordButton() const { return m_changePassword; }
    PrimaryButton *deleteButton() const { return m_delete; }

    QSize sizeHint() const override;

private:
    QWidget *buildHeader();
    QWidget *buildNicknameTab();
    QWidget *buildPasswordTab();
    QWidget *buildDeleteTab();
    void showUser();
    QString userPhone() const;

    QToolButton *m_close = nullptr;
    QList<QPushButton *> m_chips;
    QButtonGroup *m_chipGroup = nullptr;
    QWidget *m_header = nullptr;
    QStackedWidget *m_tabs = nullptr;
    QScrollArea *m_body = nullptr;
    QLabel *m_currentNickname = nullptr;
    QLineEdit *m_nickname = nullptr;
    PrimaryButton *m_saveNickname = nullptr;
    QLabel *m_phoneLine = nullptr;
    QLineEdit *m_smsCode = nullptr;
    SmsCodeButton *m_smsButton = nullptr;
    QLineEdit *m_newPassword = nullptr;
    QLineEdit *m_confirmPassword = nullptr;
    PrimaryButton *m_changePassword = nullptr;
    PrimaryButton *m_delete = nullptr;
};
