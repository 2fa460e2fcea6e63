/*
 * Builds the account sheet, with a fixed header of chips over three stacked tabs, and runs the
 * requests behind them. Each button starts a coroutine that checks the input, marks its button as
 * loading, awaits the server and reports by toast. The user's name and phone come from the session
 * and are refreshed on its change signal. Because the sheet can be closed during a request, code
 * after an await checks a guarded pointer before touching the panel, while changes to the session
 * go ahead without it.
 */
#include "screens/account/AccountSettingsPanel.h"

#include "core/app/AppContext.h"
#include "core/app/Router.h"
#include "core/base/AppError.h"
#include "core/base/PhoneNumber.h"
#include "core/base/Spawn.h"
#include "core/link/AccountRequests.h"
#include "core/link/SocketService.h"
#include "core/session/UserSession.h"
#include "core/ui/BottomSheet.h"
#include "core/ui/ConfirmDialog.h"
#include "core/ui/FieldEnd.h"
#include "core/ui/LineIcon.h"
#include "core/ui/PasswordToggle.h"
#include "core/ui/PlainLabel.h"
#include "core/ui/PrimaryButton.h"
#include "core/ui/ScrollContent.h"
#include "core/ui/Theme.h"
#include "core/ui/Toast.h"
#include "screens/register/SmsCodeButton.h"
#include "screens/register/SmsCodeRow.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int sidePadding = 20;
// The password field's hint and the refusal message both spell out this number, so all three
// change together.
constexpr int minPasswordLength = 6;
const QString tag = QStringLiteral("[account] ");

AppContext &context()
{
    return AppContext::instance();
}

QLineEdit *inputField(const QString &hint, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setPlaceholderText(hint);
    field->setFont(Theme::font(Theme::TextRole::bodyLarge));
    field->setMinimumHeight(SmsCodeButton::buttonHeight);
    return field;
}

// A hidden password field with its own eye at the end.
QLineEdit *passwordField(const QString &hint, QWidget *parent)
{
    QLineEdit *field = inputField(hint, parent);
    field->setEchoMode(QLineEdit::Password);
    // The field itself cuts off longer input, typed or pasted, so no later check is needed for it.
    field->setMaxLength(100);
    auto *toggle = new PasswordToggle(field);
    toggle->attach(field);
    placeAtFieldEnd(field, toggle);
    return field;
}

QVBoxLayout *tabColumn(QWidget *tab)
{
    auto *column = new QVBoxLayout(tab);
    column->setContentsMargins(sidePadding, 16, sidePadding, 24);
    column->setSpacing(12);
    return column;
}

qsizetype codePoints(const QString &text)
{
    // Counts characters outside the basic plane once: an emoji of one code point counts 1 here,
    // where QString::size() gives 2.
    return text.toUcs4().size();
}
} // namespace

// Returns null without a context. The panel becomes the content of the sheet, so the pointer
// returned is for access and not for ownership.
AccountSettingsPanel *AccountSettingsPanel::open(QWidget *context)
{
    if (!context)
        return nullptr;
    auto *sheet = new BottomSheet(context, cornerRadius);
    auto *panel = new AccountSettingsPanel;
    sheet->setContent(panel);
    // The header is found by its object name, which has to stay the same as the one set in
    // buildHeader.
    sheet->addDragArea(panel->findChild<QWidget *>(QStringLiteral("accountSettingsHeader")));
    sheet->open();
    return panel;
}

AccountSettingsPanel::AccountSettingsPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("accountSettingsPanel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = buildHeader();
    column->addWidget(m_header);
    m_tabs = new QStackedWidget;
    // The order of the pages has to match the order of the chip labels, since a chip's id is used
    // as the page index: 1 is the password tab in both.
    m_tabs->addWidget(buildNicknameTab());
    m_tabs->addWidget(buildPasswordTab());
    m_tabs->addWidget(buildDeleteTab());
    // Under the fixed header the tab scrolls when the window is too short for it.
    m_body = new QScrollArea(this);
    m_body->setObjectName(QStringLiteral("accountSettingsBody"));
    m_body->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setScrollContent(m_body, m_tabs);
    // The sheet's own colour behind the fields: a viewport that paints nothing keeps stale pixels.
    QPalette sheet = m_body->viewport()->palette();
    sheet.setColor(QPalette::Window, Theme::surface);
    m_body->viewport()->setPalette(sheet);
    m_body->viewport()->setAutoFillBackground(true);
    column->addWidget(m_body, 1);
    // Both calls need everything above: selectTab uses the chips and the stack, and showUser fills
    // labels that the tab builders create.
    selectTab(0);
    showUser();
    // With this as the receiver, the connection ends when the panel is destroyed, although the
    // session lives on.
    connect(&context().get<UserSession>(), &UserSession::changed, this, &AccountSettingsPanel::showUser);
}

QSize AccountSettingsPanel::sizeHint() const
{
    // The header and the whole tab: the sheet is as tall as that while the window has room.
    const QSize header = m_header->sizeHint();
    // The stack's hint covers its largest page, so the sheet keeps one height when tabs change.
    // The scroll area is not asked, because its own hint is bounded and could be shorter than the
    // tab.
    const QSize body = m_tabs->sizeHint();
    return QSize(std::max(header.width(), body.width()), header.height() + body.height());
}

QWidget *AccountSettingsPanel::buildHeader()
{
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("accountSettingsHeader"));
    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(sidePadding, 0, 12, 4);
    column->setSpacing(12);

    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(plainLabel(QStringLiteral("账号设置"), Theme::font(18, QFont::DemiBold), Theme::onAccent, header), 1);
    auto *close = m_close = new QToolButton(header);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setToolTip(QStringLiteral("关闭"));
    close->setIcon(lineIcon(LineIcon::close, Theme::textSecondary, 22));
    close->setIconSize(QSize(22, 22));
    close->setAutoRaise(true);
    close->setCursor(Qt::PointingHandCursor);
    connect(close, &QToolButton::clicked, this, &AccountSettingsPanel::closePanel);
    titleRow->addWidget(close);
    column->addLayout(titleRow);

    auto *chips = new QHBoxLayout;
    chips->setSpacing(8);
    // A button group is exclusive by default, so checking one chip unchecks the one before.
    m_chipGroup = new QButtonGroup(this);
    const QStringList labels = {QStringLiteral("修改昵称"), QStringLiteral("修改密码"), QStringLiteral("注销账号")};
    for (int i = 0; i < labels.size(); ++i) {
        auto *chip = new QPushButton(labels[i], header);
        chip->setCheckable(true);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setFont(Theme::font(13, QFont::Medium));
        chip->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: none; border-radius: 14px;"
                                           " padding: 6px 14px; }"
                                           "QPushButton:checked { color: white; background: %3; }")
                                .arg(Theme::textSecondary.name(), Theme::card.name(), Theme::accent.name()));
        m_chipGroup->addButton(chip, i);
        m_chips.append(chip);
        chips->addWidget(chip);
    }
    // The stretch takes the spare width, which keeps the chips at their natural size on the left.
    chips->addStretch();
    // idClicked is sent for user clicks only, so the setChecked call in selectTab does not call
    // back into it.
    connect(m_chipGroup, &QButtonGroup::idClicked, this, &AccountSettingsPanel::selectTab);
    column->addLayout(chips);
    return header;
}

QWidget *AccountSettingsPanel::buildNicknameTab()
{
    auto *tab = new QWidget(this);
    QVBoxLayout *column = tabColumn(tab);
    m_currentNickname = plainLabel(QString(), Theme::font(14), Theme::textSecondary, tab);
    m_currentNickname->setObjectName(QStringLiteral("currentNickname"));
    column->addWidget(m_currentNickname);
    m_nickname = inputField(QStringLiteral("请输入新昵称"), tab);
    m_nickname->setObjectName(QStringLiteral("nicknameField"));
    column->addWidget(m_nickname);
    // The button is made without a parent; adding it to the tab's layout gives it one. The lambda
    // only starts the coroutine, which handles its own request errors.
    m_saveNickname = new PrimaryButton(QStringLiteral("保存昵称"), [this] { spawn(saveNickname(), tag + QStringLiteral("nickname: ")); });
    column->addSpacing(8);
    column->addWidget(m_saveNickname);
    column->addStretch();
    return tab;
}

QWidget *AccountSettingsPanel::buildPasswordTab()
{
    auto *tab = new QWidget(this);
    QVBoxLayout *column = tabColumn(tab);
    m_phoneLine = plainLabel(QString(), Theme::font(14), Theme::textSecondary, tab);
    m_phoneLine->setObjectName(QStringLiteral("phoneLine"));
    column->addWidget(m_phoneLine);

    auto *codeRow = new SmsCodeRow(QStringLiteral("短信验证码"), QStringLiteral("发送验证码"), tab);
    // The row owns its field and button. The panel keeps pointers to them because changePassword
    // reads the code and sendCode drives the button.
    m_smsCode = codeRow->field();
    m_smsButton = codeRow->button();
    connect(m_smsButton, &QPushButton::clicked, this, [this] { spawn(sendCode(), tag + QStringLiteral("sms: ")); });
    column->addWidget(codeRow);

    m_newPassword = passwordField(QStringLiteral("新密码（至少6位）"), tab);
    m_newPassword->setObjectName(QStringLiteral("newPasswordField"));
    column->addWidget(m_newPassword);
    m_confirmPassword = passwordField(QStringLiteral("确认新密码"), tab);
    m_confirmPassword->setObjectName(QStringLiteral("confirmPasswordField"));
    column->addWidget(m_confirmPassword);
    m_changePassword =
        new PrimaryButton(QStringLiteral("修改密码"), [this] { spawn(changePassword(), tag + QStringLiteral("password: ")); });
    column->addSpacing(8);
    column->addWidget(m_changePassword);
    column->addStretch();
    return tab;
}

QWidget *AccountSettingsPanel::buildDeleteTab()
{
    auto *tab = new QWidget(this);
    QVBoxLayout *column = tabColumn(tab);
    column->addSpacing(8);
    column->addWidget(lineIconLabel(LineIcon::warning, Theme::error, 56, tab), 0, Qt::AlignHCenter);
    column->addWidget(plainLabel(QStringLiteral("注销账号"), Theme::font(18, QFont::DemiBold), Theme::onAccent, tab), 0, Qt::AlignHCenter);
    QLabel *warning = plainLabel(QStringLiteral("注销后您的账号将无法恢复\n手机号、密码等数据将被清除"), Theme::font(14), Theme::textSecondary, tab);
    warning->setAlignment(Qt::AlignHCenter);
    column->addWidget(warning, 0, Qt::AlignHCenter);
    // This click deletes nothing yet: deleteAccount asks for confirmation first.
    m_delete = new PrimaryButton(QStringLiteral("确认注销账号"), [this] { spawn(deleteAccount(), tag + QStringLiteral("delete: ")); });
    m_delete->setObjectName(QStringLiteral("deleteAccountButton"));
    m_delete->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; }").arg(Theme::error.name()));
    column->addSpacing(8);
    column->addWidget(m_delete);
    column->addStretch();
    return tab;
}

// Runs once from the constructor and again on each session change. A line with nothing to show is
// hidden, so without a user both the nickname and the phone line disappear.
void AccountSettingsPanel::showUser()
{
    const std::optional<UserInfo> &user = context().get<UserSession>().user();
    const QString nickname = user ? user->account.value_or(QString()) : QString();
    m_currentNickname->setText(QStringLiteral("当前昵称：") + nickname);
    m_currentNickname->setVisible(!nickname.isEmpty());
    const QString phone = userPhone();
    m_phoneLine->setText(QStringLiteral("手机号：") + maskPhone(phone));
    m_phoneLine->setVisible(!phone.isEmpty());
}

// An empty string stands for no user as well as for a user without a phone; sendCode and
// changePassword both refuse to go on with it.
QString AccountSettingsPanel::userPhone() const
{
    const std::optional<UserInfo> &user = context().get<UserSession>().user();
    return user ? user->phone : QString();
}

int AccountSettingsPanel::tab() const
{
    return m_tabs->currentIndex();
}

// Switches page and chip together, so that calls from code leave the header right too. The index
// has to be 0, 1 or 2, because the chip is used without a null check.
void AccountSettingsPanel::selectTab(int tab)
{
    m_tabs->setCurrentIndex(tab);
    m_chips.value(tab)->setChecked(true);
}

void AccountSettingsPanel::closePanel()
{
    // Does nothing when the panel is shown outside a sheet.
    if (BottomSheet *sheet = BottomSheet::enclosing(this))
        sheet->dismiss();
}

// Sends the trimmed nickname and closes the sheet on success. On failure the sheet stays open with
// the text in place, so the user can try again.
QCoro::Task<> AccountSettingsPanel::saveNickname()
{
    // A click during a running request is dropped, so one save is under way at a time.
    if (m_saveNickname->isLoading())
        co_return;
    const QString nickname = m_nickname->text().trimmed();
    if (nickname.isEmpty()) {
        showToast(this, QStringLiteral("请输入新昵称"));
        co_return;
    }
    // The limit counts code points, so 16 such emoji are 16 characters and not 32. The message
    // spells out the number and has to follow the constant.
    if (codePoints(nickname) > maxNicknameLength) {
        showToast(this, QStringLiteral("昵称不能超过16个字符"));
        co_return;
    }
    // The panel may be deleted while the request is awaited; this pointer then turns null, whereas
    // this would dangle.
    QPointer<AccountSettingsPanel> self(this);
    m_saveNickname->setLoading(true);
    try {
        const QString inForce = co_await updateAccount(context().get<SocketService>(), nickname);
        // The session takes the name the request returned, not the one typed, and does so even if
        // the panel has gone, because the change has already been made.
        context().get<UserSession>().updateNickname(inForce);
        if (self) {
            showToast(this, QStringLiteral("修改成功"));
            m_nickname->clear();
            m_saveNickname->setLoading(false);
            closePanel();
        }
    } catch (const std::exception &e) {
        // Loading has to be switched off here as well, or the guard at the top would refuse every
        // further attempt.
        if (self) {
            showToast(this, withoutExceptionPrefix(errorText(e)));
            m_saveNickname->setLoading(false);
        }
    }
}

QCoro::Task<> AccountSettingsPanel::sendCode()
{
    if (!m_smsButton->canRequest())
        co_return;
    // The code goes to the phone of the signed-in user; the tab has no field for another number.
    const QString phone = userPhone();
    if (phone.isEmpty()) {
        showToast(this, QStringLiteral("未获取到手机号"));
        co_return;
    }
    // Nothing of the panel is used after this await, so no guarded pointer is needed here.
    co_await m_smsButton->requestCode(this, phone, QStringLiteral("验证码已发送"));
}

// Sets the new password by sending phone, password and SMS code through registerRequest. Input is
// checked locally first, so a refused form sends no request.
QCoro::Task<> AccountSettingsPanel::changePassword()
{
    if (m_changePassword->isLoading())
        co_return;
    const QString phone = userPhone();
    // Passwords go as typed, as login sends them; only the code is trimmed.
    const QString password = m_newPassword->text();
    const QString confirmation = m_confirmPassword->text();
    const QString code = m_smsCode->text().trimmed();
    // The first check that fails gives the only message: a five-character password with an empty
    // code is reported as too short, and the missing code shows up on the next try.
    QString refusal;
    if (phone.isEmpty())
        refusal = QStringLiteral("未获取到手机号");
    else if (password.size() < minPasswordLength)
        refusal = QStringLiteral("密码至少6位");
    else if (password != confirmation)
        refusal = QStringLiteral("两次密码不一致");
    else if (code.isEmpty())
        refusal = QStringLiteral("请输入验证码");
    if (!refusal.isEmpty()) {
        showToast(this, refusal);
        co_return;
    }
    QPointer<AccountSettingsPanel> self(this);
    m_changePassword->setLoading(true);
    // The error is kept as text beyond the handler, so that one check of the panel and one reset
    // of the button serve both outcomes.
    std::optional<QString> failure;
    try {
        co_await registerRequest(context().get<SocketService>(), phone, password, code);
    } catch (const std::exception &e) {
        failure = errorText(e);
    }
    if (!self)
        co_return;
    m_changePassword->setLoading(false);
    if (failure) {
        // The fields keep their contents after a failure, so that a single wrong entry can be
        // corrected.
        showToast(this, withoutExceptionPrefix(*failure));
        co_return;
    }
    showToast(this, QStringLiteral("密码修改成功"));
    // Neither the passwords nor the code remain in the fields once they have been accepted.
    m_smsCode->clear();
    m_newPassword->clear();
    m_confirmPassword->clear();
    closePanel();
}

// Confirms, deletes on the server, then signs out locally. The order matters: logging out first
// would end the session although the deletion might still fail.
QCoro::Task<> AccountSettingsPanel::deleteAccount()
{
    if (m_delete->isLoading())
        co_return;
    QPointer<AccountSettingsPanel> self(this);
    // Named, not a temporary of the co_await: GCC 12 may destroy such temporaries twice.
    const ConfirmDialogTexts texts{.title = QStringLiteral("确认注销"),
                                   .text = QStringLiteral("注销后账号将无法恢复，所有数据将被清除。确定要注销吗？"),
                                   .cancelLabel = QStringLiteral("取消"),
                                   .confirmLabel = QStringLiteral("确认注销"),
                                   .destructive = true};
    const bool yes = co_await confirmDialog(this, texts);
    // The panel can disappear while the dialog is open, so it is checked along with the answer
    // before the button is touched.
    if (!yes || !self)
        co_return;
    m_delete->setLoading(true);
    try {
        // The leading colons pick the free function; the plain name would find this member, which
        // takes no arguments.
        co_await ::deleteAccount(context().get<SocketService>());
    } catch (const std::exception &e) {
        if (self) {
            showToast(this, withoutExceptionPrefix(errorText(e)));
            m_delete->setLoading(false);
        }
        // A failed deletion ends here, with the user still signed in and the account unchanged on
        // this side.
        co_return;
    }
    // From here on no member is touched, since the panel may be gone; context() is a free function
    // and works without it.
    context().get<UserSession>().logout();
    // The account is gone whether or not the sheet is still open: the user
    // belongs on the login screen either way, with this sheet closed.
    Router &router = context().get<Router>();
    router.resetTo(QStringLiteral("/login"));
    // Shown on the page that is current after the reset, because this panel and the page below it
    // are being left.
    showToast(router.currentPage(), QStringLiteral("账号已注销"));
}
