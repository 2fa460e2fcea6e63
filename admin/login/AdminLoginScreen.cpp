#include "admin/login/AdminLoginScreen.h"

#include "core/app/AppContext.h"
#include "core/app/Router.h"
#include "core/base/AppError.h"
#include "core/base/Spawn.h"
#include "core/link/SocketService.h"
#include "core/session/OperatorSession.h"
#include "core/ui/CaptchaBox.h"
#include "core/ui/CaptchaRow.h"
#include "core/ui/CenteredFormBox.h"
#include "core/ui/LabeledTextField.h"
#include "core/ui/LineIcon.h"
#include "core/ui/PasswordToggle.h"
#include "core/ui/PlainLabel.h"
#include "core/ui/PrimaryButton.h"
#include "core/ui/ScrollContent.h"
#include "core/ui/Theme.h"
#include "core/ui/Toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

namespace {

constexpr int appBarHeight = 56;
constexpr int sidePadding = 20;
constexpr int fieldIconSize = 20;

void addLeadingIcon(QLineEdit *field, LineIcon icon)
{
    field->addAction(lineIcon(icon, Theme::textSecondary, fieldIconSize), QLineEdit::LeadingPosition);
}

} // namespace

AdminLoginScreen::AdminLoginScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("adminLoginScreen"));

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(sidePadding, 0, sidePadding, 0);
    column->addWidget(new CenteredFormBox(buildForm()));

    auto *scroll = new QScrollArea;
    setScrollContent(scroll, content);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildAppBar());
    layout->addWidget(scroll, 1);

    QTimer::singleShot(0, this, [this] { spawn(loadCaptcha(), QStringLiteral("[admin] captcha: ")); });
}

QWidget *AdminLoginScreen::buildAppBar()
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("adminLoginAppBar"));
    bar->setFixedHeight(appBarHeight);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 0, 16, 0);
    row->setSpacing(8);
    m_back = new QToolButton(bar);
    m_back->setObjectName(QStringLiteral("adminLoginBack"));
    m_back->setIcon(lineIcon(LineIcon::back, Theme::onAccent, 24));
    m_back->setIconSize(QSize(24, 24));
    m_back->setAutoRaise(true);
    m_back->setCursor(Qt::PointingHandCursor);
    m_back->setFixedSize(40, 40);
    m_back->setFocusPolicy(Qt::NoFocus);
    connect(m_back, &QToolButton::clicked, this, [] { AppContext::instance().get<Router>().go(QStringLiteral("/login")); });
    row->addWidget(m_back);
    row->addWidget(plainLabel(QStringLiteral("管理员登录"), Theme::font(Theme::TextRole::titleLarge), Theme::onAccent, bar), 1);
    return bar;
}

QWidget *AdminLoginScreen::buildForm()
{
    auto *form = new QWidget;
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 40, 0, 24);
    column->setSpacing(0);

    column->addWidget(lineIconLabel(LineIcon::adminPanel, Theme::accent, 64, form), 0, Qt::AlignHCenter);
    column->addSpacing(16);
    auto *heading = plainLabel(QStringLiteral("后台管理系统"), Theme::font(20, QFont::Bold), Theme::onAccent, form);
    heading->setAlignment(Qt::AlignCenter);
    column->addWidget(heading);
    column->addSpacing(32);

    auto *account = new LabeledTextField({.label = QStringLiteral("管理员账号"), .hint = QString()}, form);
    m_account = account->field();
    addLeadingIcon(m_account, LineIcon::person);
    column->addWidget(account);
    column->addSpacing(16);

    m_toggle = new PasswordToggle;
    auto *password = new LabeledTextField({.label = QStringLiteral("密码"), .hint = QString(), .obscure = true, .trailing = m_toggle},
                                          form);
    m_password = password->field();
    addLeadingIcon(m_password, LineIcon::lock);
    m_toggle->attach(m_password);
    column->addWidget(password);
    column->addSpacing(16);

    m_captchaRow = new CaptchaRow(QFont::Normal, form);
    m_captchaBox = m_captchaRow->box();
    m_captcha = m_captchaRow->answerField();
    connect(m_captchaBox, &CaptchaBox::clicked, this, [this] { spawn(loadCaptcha(), QStringLiteral("[admin] captcha: ")); });
    column->addWidget(m_captchaRow);
    column->addSpacing(24);

    m_loginButton = new PrimaryButton(QStringLiteral("登录"), [this] {
        if (!m_loading)
            spawn(submitLogin(), QStringLiteral("[admin] login: "));
    });
    column->addWidget(m_loginButton);
    return form;
}

void AdminLoginScreen::setLoading(bool loading)
{
    m_loading = loading;
    m_loginButton->setLoading(loading);
}

QCoro::Task<> AdminLoginScreen::loadCaptcha()
{
    try {
        co_await m_captchaRow->load(AppContext::instance().get<SocketService>());
    } catch (const std::exception &) {
        // The picture shown stays; a tap on the box tries again.
    }
}

QCoro::Task<> AdminLoginScreen::submitLogin()
{
    if (m_loading)
        co_return;
    const QString account = m_account->text().trimmed();
    const QString password = m_password->text();
    const QString captcha = m_captcha->text().trimmed();
    if (account.isEmpty()) {
        showAdminToast(this, QStringLiteral("请输入管理员账号"));
        co_return;
    }
    if (password.isEmpty()) {
        showAdminToast(this, QStringLiteral("请输入密码"));
        co_return;
    }
    if (captcha.isEmpty()) {
        showAdminToast(this, QStringLiteral("请输入图形验证码"));
        co_return;
    }

    QPointer<AdminLoginScreen> self(this);
    setLoading(true);
    std::optional<QString> failure;
    try {
        co_await AppContext::instance().get<OperatorSession>().login(account, password, captcha);
    } catch (const std::exception &e) {
        failure = errorText(e);
    }
    if (!self)
        co_return;
    if (!failure) {
        AppContext::instance().get<Router>().go(QStringLiteral("/admin"));
    } else {
        showAdminToast(this, withoutExceptionPrefix(*failure));
        m_captcha->clear();
        spawn(loadCaptcha(), QStringLiteral("[admin] captcha: "));
    }
    setLoading(false);
}
