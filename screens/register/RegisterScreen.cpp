/*
 * Collects the registration data, checks them on the client, sends them and leaves the page on
 * success; a failure shows a toast and stays. showInviteRule words the invitation field from
 * ServerSettings, at construction and again at each change notice, while submitRegistration reads
 * the same settings for its own check. The phone number goes round through StorageService: written
 * after a successful request, read back when the form is next built.
 */
#include "screens/register/RegisterScreen.h"

#include "core/app/AppContext.h"
#include "core/base/AppError.h"
#include "core/base/PhoneNumber.h"
#include "core/base/Spawn.h"
#include "core/link/AccountRequests.h"
#include "core/link/ServerSettings.h"
#include "core/link/SocketService.h"
#include "core/storage/StorageService.h"
#include "core/ui/LabeledTextField.h"
#include "core/ui/PageAppBar.h"
#include "core/ui/Toast.h"
#include "screens/register/AgreementRow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace {
constexpr int minPasswordLength = 6;
constexpr int inviteCodeLength = 4;
const QString lastPhoneKey = QStringLiteral("last_phone");
} // namespace

RegisterScreen::RegisterScreen(QWidget *parent) : SmsFormScreen(QStringLiteral("注册账号"), parent)
{
    setObjectName(QStringLiteral("registerScreen"));
    addPhoneField();
    m_password = addPasswordField(QStringLiteral("设置密码"), QStringLiteral("至少6位密码"));
    m_confirmation = addPasswordField(QStringLiteral("确认密码"), QStringLiteral("再次输入密码"));
    addSmsCodeRow();
    m_invite = new LabeledTextField({.keyboard = Qt::ImhDigitsOnly, .maxLength = inviteCodeLength}, form());
    m_invite->field()->setObjectName(QStringLiteral("inviteCodeField"));
    addField(m_invite);
    m_agreement = new AgreementRow(form());
    addField(m_agreement);
    addSubmit(QStringLiteral("立即注册"), [this] { spawn(submitRegistration(), QStringLiteral("[register] ")); });
    addBackLine(QStringLiteral("已有账号？"));

    // The wording is set once by hand, since the field would otherwise have none until a change is
    // signalled.
    showInviteRule();
    connect(&ServerSettings::notifier(), &ServerSettingsNotifier::changed, this, &RegisterScreen::showInviteRule);

    const QString lastPhone = StorageService::instance().get<QString>(lastPhoneKey).value_or(QString());
    if (!lastPhone.isEmpty())
        phoneField()->setText(lastPhone);
}

void RegisterScreen::showInviteRule()
{
    const bool required = ServerSettings::current().inviteCodeRequired;
    m_invite->label()->setText(required ? QStringLiteral("邀请码（必填）") : QStringLiteral("邀请码（选填）"));
    m_invite->field()->setPlaceholderText(required ? QStringLiteral("请输入邀请码") : QStringLiteral("输入邀请码（选填）"));
}

QCoro::Task<> RegisterScreen::submitRegistration()
{
    if (isLoading())
        co_return;
    const QString phone = phoneField()->text().trimmed();
    const QString password = m_password->text();
    const QString confirmation = m_confirmation->text();
    const QString code = smsCodeField()->text().trimmed();
    const QString invite = m_invite->field()->text().trimmed();

    // The order decides which message appears: with the box unticked and a bad phone number, only
    // the agreement is asked for. The lambda captures by reference but runs at once, before the
    // first co_await.
    const auto check = [&]() -> QString {
        if (!m_agreement->agreed())
            return QStringLiteral("请先同意用户协议");
        if (!isValidPhone(phone))
            return QStringLiteral("手机号不合法");
        if (password.size() < minPasswordLength)
            return QStringLiteral("密码至少6位");
        if (password != confirmation)
            return QStringLiteral("两次密码不一致");
        if (code.isEmpty())
            return QStringLiteral("请输入验证码");
        // Read at the press: a version push may have changed the rule meanwhile.
        if (ServerSettings::current().inviteCodeRequired && invite.isEmpty())
            return QStringLiteral("请填写邀请码");
        return {};
    };
    if (const QString refusal = check(); !refusal.isEmpty()) {
        showToast(this, refusal);
        co_return;
    }

    QPointer<RegisterScreen> self(this);
    setLoading(true);
    // A set value means failure, even if its text is empty. It carries the error out of the catch
    // block, so both outcomes share the check of self and the steps after it.
    std::optional<QString> failure;
    // A named value: GCC 12 mishandles a conditional's temporary inside a co_await expression.
    std::optional<QString> inviteCode;
    // An empty field is passed on as nullopt, not as an empty string.
    if (!invite.isEmpty())
        inviteCode = invite;
    try {
        co_await registerRequest(AppContext::instance().get<SocketService>(), phone, password, code, inviteCode);
        // Runs before the check of self and uses nothing of the screen, so the phone is stored
        // even if the page was closed meanwhile. It isn't awaited, so the toast and the return
        // don't depend on the write.
        spawn(StorageService::instance().set(lastPhoneKey, phone), QStringLiteral("[register] last_phone: "));
    } catch (const std::exception &e) {
        failure = errorText(e);
    }
    if (!self)
        co_return;
    showToast(this, failure ? withoutExceptionPrefix(*failure) : QStringLiteral("注册成功"));
    setLoading(false);
    if (!failure)
        goBackFrom(this);
}
