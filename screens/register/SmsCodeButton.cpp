/*
 * Allows one code request at a time and then locks the button for a counted pause. requestCode
 * awaits the server, and only a success leads to startCountdown, whose timer drives tick until the
 * count falls below 1. m_requesting and m_countdown are the shared state that decides whether a
 * press starts anything.
 */
#include "screens/register/SmsCodeButton.h"

#include "core/app/AppContext.h"
#include "core/base/AppError.h"
#include "core/base/Guarded.h"
#include "core/base/Timings.h"
#include "core/link/AccountRequests.h"
#include "core/link/SocketService.h"
#include "core/ui/Theme.h"
#include "core/ui/Toast.h"

#include <QPointer>
#include <QTimer>

SmsCodeButton::SmsCodeButton(const QString &idleLabel, QWidget *parent)
    : QPushButton(idleLabel, parent), m_idleLabel(idleLabel), m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("smsCodeButton"));
    setFixedHeight(buttonHeight);
    setCursor(Qt::PointingHandCursor);
    setFont(Theme::font(14, QFont::Medium));
    setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: 1px solid %1;"
                                 " border-radius: 8px; padding: 0 14px; }"
                                 "QPushButton:disabled { color: %2; border-color: %2; }")
                      .arg(Theme::accent.name(), Theme::textDim.name()));
    connect(m_timer, &QTimer::timeout, this, [this] { guarded(QStringLiteral("[sms] countdown: "), [this] { tick(); }); });
}

QCoro::Task<> SmsCodeButton::requestCode(QWidget *screen, QString phone, QString sentText)
{
    // A running request does not disable the button, so this test is what stops a second press
    // from sending again.
    if (!canRequest())
        co_return;
    // Button and screen can both be destroyed during the await. These pointers turn null then, so
    // self is tested before any member is touched.
    QPointer<SmsCodeButton> self(this);
    QPointer<QWidget> shown(screen);
    m_requesting = true;
    std::optional<QString> failure;
    try {
        co_await sendPhoneCode(AppContext::instance().get<SocketService>(), phone);
    } catch (const std::exception &e) {
        failure = errorText(e);
    }
    if (!self)
        co_return;
    m_requesting = false;
    if (failure) {
        showToast(shown.data(), withoutExceptionPrefix(*failure));
        co_return;
    }
    startCountdown();
    showToast(shown.data(), sentText);
}

void SmsCodeButton::startCountdown()
{
    // An older count never runs beside the new one.
    m_timer->stop();
    m_countdown = Timings::current().smsCountdownTicks;
    m_timer->start(Timings::current().smsCountdownTick);
    refresh();
}

void SmsCodeButton::tick()
{
    // A count of 3 shows "3s" at once, then "2s" and "1s"; the third tick reaches 0, stops the
    // timer and brings the idle label back.
    --m_countdown;
    if (m_countdown < 1)
        m_timer->stop();
    refresh();
}

void SmsCodeButton::refresh()
{
    setEnabled(m_countdown < 1);
    setText(m_countdown < 1 ? m_idleLabel : QString::number(m_countdown) + QStringLiteral("s"));
}
