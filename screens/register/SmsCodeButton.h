#pragma once

#include <QCoroTask>
#include <QPushButton>

class QTimer;

// The outlined button beside an SMS code field. Idle it shows its label and
// asks for a code; after a code was sent it counts the seconds down ("119s")
// and is disabled until the count is below 1. While a request runs, or
// during the count, presses start nothing.
class SmsCodeButton : public QPushButton {
    Q_OBJECT
public:
    static constexpr int buttonHeight = 48;

    explicit SmsCodeButton(const QString &idleLabel, QWidget *parent = nullptr);

    // Sends a code to the phone unless a request runs or the count is on;
    // on success starts the count and shows sentText at the screen, on
    // failure the error's text. The phone is checked by the caller.
    QCoro::Task<> requestCode(QWidget *screen, QString phone, QString sentText);

    // Seconds before another code may be asked for; 0 when one may.
    int countdown() const { return m_countdown; }
    bool requesting() const { return m_requesting; }
    bool canRequest() const { return !m_requesting && m_countdown < 1; }

private:
    void startCountdown();
    void tick();
    void refresh();

    QString m_idleLabel;
    QTimer *m_timer = nullptr;
    int m_countdown = 0;
    bool m_requesting = false;
};
