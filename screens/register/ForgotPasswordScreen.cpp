/*
 * Collects a phone number, a new password twice and an SMS code, sends them through
 * registerRequest and leaves through goBackFrom. The base class supplies the form and the loading
 * state. submitReset reads the fields once, stops at the first failed check, and otherwise holds
 * the loading state until the request has failed or the return delay has passed.
 */
#include "screens/register/ForgotPasswordScreen.h"

#include "core/app/AppContext.h"
#include "core/base/AppError.h"
#include "core/base/Delay.h"
#include "core/base/PhoneNumber.h"
#include "core/base/Spawn.h"
#include "core/base/Timings.h"
#include "core/link/AccountRequests.h"
#include "core/link/SocketService.h"
#include "core/ui/PageAppBar.h"
#include "core/ui/Toast.h"

#include <QLineEdit>
#include <QPointer>

namespace {
constexpr int minPasswordLength = 6;
// Both limits are allowed lengths: 6 and 20 characters pass, 5 and 21 are refused.
constexpr int maxPasswordLength = 20;
} // namespace

ForgotPasswordScreen::ForgotPasswordScreen(QWidget *parent) : SmsFormScreen(QStringLiteral("找回密码"), parent)
{
    setObjectName(QStringLiteral("forgotPasswordScreen"));
    addPhoneField();
    m_password = addPasswordField(QStringLiteral("新密码"), QStringLiteral("6-20位字母数字组合"));
    m_confirmation = addPasswordField(QStringLiteral("确认新密码"), QStringLiteral("再次输入新密码"));
    addSmsCodeRow();
    addSubmit(QStringLiteral("确定"), [this] { spawn(submitReset(), QStringLiteral("[register] reset: ")); });
    addBackLine(QStringLiteral("想起密码？"));
}

QCoro::Task<> ForgotPasswordScreen::submitReset()
{
    if (isLoading())
        co_return;
    const QString phone = phoneField()->text().trimmed();
    // The passwords aren't trimmed, unlike the phone and the code, so a space typed at either end
    // is part of the password.
    const QString password = m_password->text();
    const QString confirmation = m_confirmation->text();
    const QString code = smsCodeField()->text().trimmed();

    QString refusal;
    if (!isValidPhone(phone))
        refusal = QStringLiteral("手机号不合法");
    else if (password.size() < minPasswordLength || password.size() > maxPasswordLength)
        refusal = QStringLiteral("密码需6-20位");
    else if (password != confirmation)
        refusal = QStringLiteral("两次密码不一致");
    else if (code.isEmpty())
        refusal = QStringLiteral("请输入验证码");
    if (!refusal.isEmpty()) {
        showToast(this, refusal);
        co_return;
    }

    QPointer<ForgotPasswordScreen> self(this);
    setLoading(true);
    try {
        co_await registerRequest(AppContext::instance().get<SocketService>(), phone, password, code);
    } catch (const std::exception &e) {
        if (self) {
            showToast(this, withoutExceptionPrefix(errorText(e)));
            setLoading(false);
        }
        co_return;
    }
    if (!self)
        co_return;
    showToast(this, QStringLiteral("密码重置成功"));
    // Loading stays on through the delay, so another submit meanwhile stops at the isLoading
    // check. The screen may also be closed during it, hence the second check of self.
    co_await delay(Timings::current().resetReturnDelay);
    if (!self)
        co_return;
    setLoading(false);
    goBackFrom(this);
}
