/*
 * Builds the sign-in form and runs the login as a coroutine. submitLogin checks the input, makes
 * sure there is a connection, compares its generation with the one stored by loadLoginCaptcha, and
 * only then calls the login action. m_submitting keeps a second attempt out while one is running.
 * The coroutines may outlive the screen, so they hold a QPointer to it and check that after
 * waiting, before touching members.
 */
#include "screens/login/LoginScreen.h"

#include "core/app/AppContext.h"
#include "core/base/AppError.h"
#include "core/ui/CenteredFormBox.h"
#include "core/ui/LabeledTextField.h"
#include "core/ui/PlainLabel.h"
#include "core/ui/PrimaryButton.h"
#include "core/app/Router.h"
#include "core/link/SocketService.h"
#include "core/base/Spawn.h"
#include "core/storage/StorageService.h"
#include "core/ui/ScrollContent.h"
#include "core/ui/Theme.h"
#include "core/ui/Toast.h"
#include "core/session/UserSession.h"
#include "core/ui/CaptchaBox.h"
#include "core/ui/CaptchaRow.h"
#include "core/ui/PasswordToggle.h"
#include "core/base/PhoneNumber.h"
#include "screens/login/AccountFields.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr int sidePadding = 20;
constexpr int logoSize = 64;
constexpr int minPasswordLength = 6;

QVBoxLayout *tightColumn(QWidget *owner, int spacing)
{
    auto *column = new QVBoxLayout(owner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

// The tight variant drops the padding, so that a link can stand within a line of text or flush
// with the form's edge.
QPushButton *textButton(const QString &text, int pixelSize, const QColor &colour, QWidget *parent,
                        bool underline = false, bool tight = false)
{
    auto *button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    QFont font = Theme::font(pixelSize);
    font.setUnderline(underline);
    button->setFont(font);
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; %2 }")
                              .arg(colour.name(), tight ? QStringLiteral("padding: 0;") : QString()));
    return button;
}

// Draws the logo at twice its logical size so that it stays sharp on dense screens: 64 units
// become a pixmap of 128 by 128 pixels.
QPixmap roundedLogo()
{
    const qreal ratio = 2;
    QPixmap out(int(logoSize * ratio), int(logoSize * ratio));
    out.fill(Qt::transparent);
    // Set before the painter is created, so all drawing below is in logical units from 0 to 64
    // rather than in pixels.
    out.setDevicePixelRatio(ratio);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath shape;
    shape.addRoundedRect(0, 0, logoSize, logoSize, 16, 16);
    // The clip cuts the corners; outside it the pixmap keeps the transparent fill.
    p.setClipPath(shape);
    p.drawPixmap(QRect(0, 0, logoSize, logoSize), QPixmap(QStringLiteral(":/images/app_logo.png")));
    return out;
}
} // namespace

// The login action can be passed in, which lets the form run without a session; an empty one falls
// back to UserSession.
LoginScreen::LoginScreen(LoginAction login, QWidget *parent) : QWidget(parent), m_login(std::move(login))
{
    if (!m_login)
        m_login = [](QString phone, QString password, QString captcha) {
            return AppContext::instance().get<UserSession>().login(phone, password, captcha);
        };
    setObjectName(QStringLiteral("loginScreen"));

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(sidePadding, 0, sidePadding, 0);
    column->addWidget(new CenteredFormBox(buildForm()));

    auto *scroll = new QScrollArea(this);
    setScrollContent(scroll, content);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
}

// Builds the form from top to bottom and keeps pointers to the inner line edits, which submitLogin
// reads. The layout's own spacing is 0, so each gap is one of the explicit addSpacing calls.
QWidget *LoginScreen::buildForm()
{
    auto *form = new QWidget;
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 24);
    column->setSpacing(0);

    column->addSpacing(60);
    column->addWidget(buildLogoHeader());
    column->addSpacing(40);

    LabeledTextField *phone = newPhoneField(form);
    m_phone = phone->field();
    column->addWidget(phone);
    column->addSpacing(16);

    LabeledTextField *password = newPasswordField(QStringLiteral("密码"), QStringLiteral("请输入密码"), form);
    m_password = password->field();
    // The cast relies on newPasswordField putting a PasswordToggle in the trailing place; change
    // both together.
    m_toggle = static_cast<PasswordToggle *>(password->trailing());
    column->addWidget(password);
    column->addSpacing(16);

    m_captchaRow = new CaptchaRow(QFont::Medium, form);
    m_captchaBox = m_captchaRow->box();
    m_captcha = m_captchaRow->answerField();
    // A click on the captcha picture loads a new one, and with it the generation that submitLogin
    // compares.
    connect(m_captchaBox, &CaptchaBox::clicked, this,
            [this] { spawn(loadLoginCaptcha(), QStringLiteral("[login] captcha: ")); });
    column->addWidget(m_captchaRow);
    column->addSpacing(24);

    // Presses during a running attempt are dropped here, before a coroutine is started for them.
    m_loginButton = new PrimaryButton(QStringLiteral("登录"), [this] {
        if (!m_submitting)
            spawn(submitLogin(), QStringLiteral("[login] "));
    });
    column->addWidget(m_loginButton);
    column->addSpacing(12);

    column->addWidget(buildAccountLinks());
    column->addSpacing(8);
    auto *admin = textButton(QStringLiteral("管理员登录"), 13, Theme::textDim, form, true);
    admin->setObjectName(QStringLiteral("adminLoginLink"));
    connect(admin, &QPushButton::clicked, this, [this] { open(QStringLiteral("/admin/login")); });
    column->addWidget(admin, 0, Qt::AlignHCenter);
    column->addSpacing(32);

    column->addWidget(buildFooter());
    return form;
}

// The shadow is an effect on the label, so it follows the rounded shape of the pixmap and not the
// label's square.
QWidget *LoginScreen::buildLogoHeader()
{
    auto *header = new QWidget;
    auto *column = tightColumn(header, 0);

    auto *logo = new QLabel(header);
    logo->setObjectName(QStringLiteral("logo"));
    logo->setFixedSize(logoSize, logoSize);
    logo->setPixmap(roundedLogo());
    auto *shadow = new QGraphicsDropShadowEffect(logo);
    shadow->setColor(QColor(0, 0, 0, 51));
    shadow->setOffset(0, 2);
    shadow->setBlurRadius(8);
    logo->setGraphicsEffect(shadow);
    column->addWidget(logo, 0, Qt::AlignHCenter);
    column->addSpacing(12);
    column->addWidget(plainLabel(QStringLiteral("Lumeron"), Theme::font(28, QFont::Bold), Theme::onAccent, header), 0,
                      Qt::AlignHCenter);
    column->addSpacing(4);
    column->addWidget(plainLabel(QStringLiteral("专业缠论技术分析平台"), Theme::font(13), Theme::textSecondary, header), 0,
                      Qt::AlignHCenter);
    return header;
}

QWidget *LoginScreen::buildAccountLinks()
{
    auto *links = new QWidget;
    auto *row = new QHBoxLayout(links);
    row->setContentsMargins(0, 0, 0, 0);
    auto *registerLink = textButton(QStringLiteral("注册新账号"), 14, Theme::accent, links, false, true);
    registerLink->setObjectName(QStringLiteral("registerLink"));
    connect(registerLink, &QPushButton::clicked, this, [this] { open(QStringLiteral("/register")); });
    auto *forgotLink = textButton(QStringLiteral("忘记密码？"), 14, Theme::accent, links, false, true);
    forgotLink->setObjectName(QStringLiteral("forgotPasswordLink"));
    connect(forgotLink, &QPushButton::clicked, this, [this] { open(QStringLiteral("/forgot-password")); });
    row->addWidget(registerLink);
    row->addStretch();
    row->addWidget(forgotLink);
    return links;
}

QWidget *LoginScreen::buildFooter()
{
    auto *footer = new QWidget;
    auto *column = tightColumn(footer, 12);

    // The sentence is put together from labels and link buttons with no spacing, between two
    // stretches that keep it centred as a whole.
    auto *consent = new QHBoxLayout;
    consent->setSpacing(0);
    consent->addStretch();
    consent->addWidget(plainLabel(QStringLiteral("登录即代表您同意"), Theme::font(12), Theme::textDim, footer));
    auto *agreement = textButton(QStringLiteral("《服务协议》"), 12, Theme::accent, footer, false, true);
    agreement->setObjectName(QStringLiteral("agreementLink"));
    connect(agreement, &QPushButton::clicked, this, [this] { open(QStringLiteral("/agreement")); });
    consent->addWidget(agreement);
    consent->addWidget(plainLabel(QStringLiteral("与"), Theme::font(12), Theme::textDim, footer));
    auto *privacy = textButton(QStringLiteral("《隐私政策》"), 12, Theme::accent, footer, false, true);
    privacy->setObjectName(QStringLiteral("privacyLink"));
    connect(privacy, &QPushButton::clicked, this, [this] { open(QStringLiteral("/privacy")); });
    consent->addWidget(privacy);
    consent->addStretch();
    column->addLayout(consent);

    // LUMERON_VERSION has to be a string literal, since it is joined to the text at compile time.
    auto *version = plainLabel(QStringLiteral("版本 v" LUMERON_VERSION), Theme::font(12), Theme::textDim, footer);
    version->setObjectName(QStringLiteral("versionLine"));
    column->addWidget(version, 0, Qt::AlignHCenter);
    return footer;
}

void LoginScreen::open(const QString &path)
{
    AppContext::instance().get<Router>().push(path);
}

void LoginScreen::setLoading(bool loading)
{
    m_loading = loading;
    m_loginButton->setLoading(loading);
}

// Loads a captcha and remembers the connection generation it belongs to. When load returns
// nothing, the stored generation stays as it was. A failure is shown as a toast and does not leave
// the coroutine.
QCoro::Task<> LoginScreen::loadLoginCaptcha()
{
    QPointer<LoginScreen> self(this);
    try {
        const std::optional<qint64> generation = co_await m_captchaRow->load(AppContext::instance().get<SocketService>());
        if (self && generation)
            m_captchaGeneration = generation;
    } catch (const std::exception &e) {
        showToast(self.data(), QStringLiteral("获取验证码失败: ") + errorText(e));
    }
}

// The checks run from cheap to costly: the three fields first, each with its own message and
// before any state is set, then the connection, then the login itself.
QCoro::Task<> LoginScreen::submitLogin()
{
    if (m_submitting)
        co_return;
    // Blanks around the phone number and the answer are dropped, but the password is taken exactly
    // as typed, since a space may belong to it.
    const QString phone = m_phone->text().trimmed();
    const QString password = m_password->text();
    const QString answer = m_captcha->text().trimmed();
    if (!isValidPhone(phone)) {
        showToast(this, QStringLiteral("请输入正确的11位手机号"));
        co_return;
    }
    // Five characters are refused and six pass; the length counts UTF-16 units, as QString does.
    if (password.size() < minPasswordLength) {
        showToast(this, QStringLiteral("密码至少6位"));
        co_return;
    }
    if (answer.isEmpty()) {
        showToast(this, QStringLiteral("请输入图形验证码"));
        co_return;
    }

    QPointer<LoginScreen> self(this);
    // Set before the first co_await, because the event loop runs during the reconnect and another
    // press could otherwise start a second login. Every later return on a living screen has to
    // clear it.
    m_submitting = true;
    SocketService &socket = AppContext::instance().get<SocketService>();
    if (!socket.connected()) {
        try {
            co_await socket.ensureConnected();
        } catch (const std::exception &) {
            // Not connected: the generation check below refreshes the captcha.
        }
        // The screen may have been destroyed while the reconnect was awaited; m_captchaGeneration
        // and the widgets are gone then.
        if (!self)
            co_return;
    }

    // A captcha is only good on the connection it was issued on.
    if (m_captchaGeneration != socket.generation()) {
        showToast(this, QStringLiteral("连接已重连，验证码已刷新，请重新输入"));
        m_captcha->clear();
        // Released at once, since this attempt ends without a login and the user must be able to
        // submit the new answer. The loading state has not been set yet.
        m_submitting = false;
        spawn(loadLoginCaptcha(), QStringLiteral("[login] captcha: "));
        co_return;
    }

    setLoading(true);
    // Spawned rather than awaited, so the login neither waits for the storage nor fails with it.
    // The number is stored whatever the outcome of the login.
    spawn(AppContext::instance().get<StorageService>().set(QStringLiteral("last_phone"), phone),
          QStringLiteral("[login] last_phone: "));

    // Carries the error out of the catch block, so that one check of the screen covers both
    // outcomes. Being optional, it counts an error with an empty text as a failure too.
    std::optional<QString> failure;
    try {
        co_await m_login(phone, password, answer);
    } catch (const std::exception &e) {
        failure = errorText(e);
    }
    // After the wait the screen may no longer exist; then there is no toast, no navigation and no
    // member access.
    if (!self)
        co_return;
    if (!failure) {
        showToast(this, QStringLiteral("登录成功"));
        AppContext::instance().get<Router>().go(QStringLiteral("/"));
    } else {
        showToast(this, withoutExceptionPrefix(*failure));
        // A captcha answer is good for one attempt.
        spawn(loadLoginCaptcha(), QStringLiteral("[login] captcha: "));
    }
    setLoading(false);
    m_submitting = false;
}
