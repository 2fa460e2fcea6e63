#pragma once

#include <QCoroTask>
#include <QFont>
#include <QWidget>
#include <optional>

class CaptchaBox;
class QLineEdit;
class SocketService;

// The image captcha block of the sign-in forms: "图形验证码" above the
// tap-to-refresh box and the answer field.
class CaptchaRow : public QWidget {
    Q_OBJECT
public:
    explicit CaptchaRow(QFont::Weight labelWeight, QWidget *parent = nullptr);

    // Connects the link if needed and shows a new captcha. Answers the link
    // generation the captcha belongs to, or nothing when the row went away
    // meanwhile; a failure throws and keeps the picture shown.
    QCoro::Task<std::optional<qint64>> load(SocketService &socket);

    CaptchaBox *box() const { return m_box; }
    QLineEdit *answerField() const { return m_answer; }

private:
    CaptchaBox *m_box;
    QLineEdit *m_answer;
};
