#include "admin/login/AdminLoginScreen.h"

#include "core/app/AppContext.h"
#include "core/app/Router.h"
#include "core/base/AppError.h"
#include "core/base/Spawn.h"
#include "core/link/ImageCaptcha.h"
#include "core/link/SocketService.h"
#include "core/session/OperatorSession.h"
#include "core/ui/CaptchaBox.h"
#include "core/ui/CenteredFormBox.h"
#include "core/ui/LabeledTextField.h"
#include "core/ui/LineIcon.h"
#include "core/ui/PasswordToggle.h"
#include "core/ui/PrimaryButton.h"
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

QLabel *plainLabel(const QString &text, const QFont &font, const QColor &colour, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    Theme::applyText(label, font, colour);
    return label;
}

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
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);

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

    column->addWidget(buildCaptchaBlock());
    column->addSpacing(24);

    m_loginButton = new PrimaryButton(QStringLiteral("登录"), [this] {
        if (!m_loading)
            spawn(submitLogin(), QStringLiteral("[admin] login: "));
    });
    column->addWidget(m_loginButton);
    return form;
}

QWidget *AdminLoginScreen::buildCaptchaBlock()
{
    auto *block = new QWidget;
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(plainLabel(QStringLiteral("图形验证码"), Theme::font(13), Theme::textSecondary, block));

    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    m_captchaBox = new CaptchaBox(block);
    connect(m_captchaBox, &CaptchaBox::clicked, this, [this] { spawn(loadCaptcha(), QStringLiteral("[admin] captcha: ")); });
    row->addWidget(m_captchaBox);
    m_captcha = new QLineEdit(block);
    m_captcha->setPlaceholderText(QStringLiteral("输入验证码"));
    m_captcha->setMaxLength(4);
    m_captcha->setFont(Theme::font(Theme::TextRole::bodyLarge));
    m_captcha->setMinimumHeight(CaptchaBox::boxHeight);
    row->addWidget(m_captcha, 1);
    column->addLayout(row);
    return block;
}

void AdminLoginScreen::setLoading(bool loading)
{
    m_loading = loading;
    m_loginButton->setLoading(loading);
}

QCoro::Task<> AdminLoginScreen::loadCaptcha()
{
    QPointer<AdminLoginScreen> self(this);
    SocketService &socket = AppContext::instance().get<SocketService>();
    try {
        if (!socket.connected())
            co_await socket.ensureConnected();
        if (!self)
            co_return;
        const QString image = co_await getImageCode(socket);
        if (self)
            m_captchaBox->setImageBase64(image);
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
