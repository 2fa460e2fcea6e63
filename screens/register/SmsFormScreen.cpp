/*
 * Builds the common frame of a phone-and-code form, which a subclass fills from top to bottom. The
 * constructor puts the app bar above a scroll area, and the add methods append to a single column,
 * so the order of calls is the order on screen. Those methods also set the pointers used later:
 * addPhoneField and addSmsCodeRow must run before requestSmsCode, and addSubmit before setLoading.
 */
#include "screens/register/SmsFormScreen.h"

#include "core/base/PhoneNumber.h"
#include "core/base/Spawn.h"
#include "core/ui/CenteredFormBox.h"
#include "core/ui/LabeledTextField.h"
#include "core/ui/LinkButton.h"
#include "core/ui/PageAppBar.h"
#include "core/ui/PlainLabel.h"
#include "core/ui/PrimaryButton.h"
#include "core/ui/ScrollContent.h"
#include "core/ui/Theme.h"
#include "core/ui/Toast.h"
#include "screens/login/AccountFields.h"
#include "screens/register/SmsCodeButton.h"
#include "screens/register/SmsCodeRow.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr int sidePadding = 20;
} // namespace

// m_column is built on m_form, so m_form has to stay declared before it: members are initialised
// in declaration order.
SmsFormScreen::SmsFormScreen(const QString &title, QWidget *parent)
    : QWidget(parent), m_appBar(new PageAppBar(title, this)), m_form(new QWidget), m_column(new QVBoxLayout(m_form))
{
    connect(m_appBar, &PageAppBar::backPressed, this, [this] { goBackFrom(this); });
    m_column->setContentsMargins(0, 8, 0, 24);
    m_column->setSpacing(0);

    auto *content = new QWidget;
    auto *padded = new QVBoxLayout(content);
    padded->setContentsMargins(sidePadding, 0, sidePadding, 0);
    padded->addWidget(new CenteredFormBox(m_form));
    // Takes up the spare height, so a short form stays at the top.
    padded->addStretch();

    auto *scroll = new QScrollArea(this);
    setScrollContent(scroll, content);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_appBar);
    layout->addWidget(scroll, 1);
}

void SmsFormScreen::addField(QWidget *field, int gapAbove)
{
    // The first field gets no gap and starts at the column's top margin of 8; later ones follow
    // after gapAbove.
    if (m_column->count() > 0)
        m_column->addSpacing(gapAbove);
    m_column->addWidget(field);
}

void SmsFormScreen::addPhoneField()
{
    LabeledTextField *phone = newPhoneField(m_form);
    m_phone = phone->field();
    m_phone->setObjectName(QStringLiteral("phoneField"));
    addField(phone);
}

QLineEdit *SmsFormScreen::addPasswordField(const QString &label, const QString &hint)
{
    LabeledTextField *field = newPasswordField(label, hint, m_form);
    addField(field);
    return field->field();
}

void SmsFormScreen::addSmsCodeRow()
{
    // Label and row go into one block, so addField sees a single field: 8 between the two, the
    // usual 16 above both.
    auto *block = new QWidget(m_form);
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(plainLabel(QStringLiteral("短信验证码"), Theme::font(13, QFont::Medium), Theme::textSecondary, block));

    auto *row = new SmsCodeRow(QStringLiteral("验证码"), QStringLiteral("获取验证码"), block);
    m_smsCode = row->field();
    m_smsButton = row->button();
    // A clicked handler cannot await, so the coroutine is handed to spawn.
    connect(m_smsButton, &QPushButton::clicked, this, [this] { spawn(requestSmsCode(), QStringLiteral("[register] sms: ")); });
    column->addWidget(row);
    addField(block);
}

void SmsFormScreen::addSubmit(const QString &label, std::function<void()> onPressed)
{
    // Created without a parent; adding it to the column's layout makes m_form its owner.
    m_submit = new PrimaryButton(label, std::move(onPressed));
    m_submit->setObjectName(QStringLiteral("submitButton"));
    addField(m_submit, 24);
}

void SmsFormScreen::addBackLine(const QString &question)
{
    auto *line = new QWidget(m_form);
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch();
    row->addWidget(plainLabel(question, Theme::font(14), Theme::textSecondary, line));
    auto *link = new LinkButton(QStringLiteral("去登录"), 14, line);
    link->setObjectName(QStringLiteral("backToLoginLink"));
    connect(link, &QPushButton::clicked, this, [this] { goBackFrom(this); });
    row->addWidget(link);
    row->addStretch();
    addField(line, 16);
}

void SmsFormScreen::setLoading(bool loading)
{
    m_loading = loading;
    m_submit->setLoading(loading);
}

QCoro::Task<> SmsFormScreen::requestSmsCode()
{
    // requestCode makes the same test, but asking here first also spares the user the phone check
    // and its toast while a count is on.
    if (!m_smsButton->canRequest())
        co_return;
    // The trimmed copy is both checked and sent, so spaces around the number do no harm.
    const QString phone = m_phone->text().trimmed();
    if (!isValidPhone(phone)) {
        showToast(this, QStringLiteral("手机号不合法"));
        co_return;
    }
    co_await m_smsButton->requestCode(this, phone, QStringLiteral("已发送"));
}
