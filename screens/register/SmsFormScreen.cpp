#include "screens/register/SmsFormScreen.h"

#include "core/base/PhoneNumber.h"
#include "core/base/Spawn.h"
#include "core/ui/CenteredFormBox.h"
#include "core/ui/LabeledTextField.h"
#include "core/ui/LinkButton.h"
#include "core/ui/PageAppBar.h"
#include "core/ui/PasswordToggle.h"
#include "core/ui/PrimaryButton.h"
#include "core/ui/Theme.h"
#include "core/ui/Toast.h"
#include "screens/register/SmsCodeButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr int sidePadding = 20;
constexpr int maxPasswordLength = 100;
constexpr int smsCodeLength = 6;
} // namespace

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
    padded->addStretch();

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_appBar);
    layout->addWidget(scroll, 1);
}

void SmsFormScreen::addField(QWidget *field, int gapAbove)
{
    if (m_column->count() > 0)
        m_column->addSpacing(gapAbove);
    m_column->addWidget(field);
}

void SmsFormScreen::addPhoneField()
{
    auto *phone = new LabeledTextField({.label = QStringLiteral("手机号"),
                                        .hint = QStringLiteral("输入11位手机号"),
                                        .keyboard = Qt::ImhDigitsOnly,
                                        .maxLength = 11},
                                       m_form);
    m_phone = phone->field();
    m_phone->setObjectName(QStringLiteral("phoneField"));
    addField(phone);
}

QLineEdit *SmsFormScreen::addPasswordField(const QString &label, const QString &hint)
{
    auto *toggle = new PasswordToggle;
    auto *field = new LabeledTextField(
        {.label = label, .hint = hint, .obscure = true, .maxLength = maxPasswordLength, .trailing = toggle}, m_form);
    toggle->attach(field->field());
    addField(field);
    return field->field();
}

void SmsFormScreen::addSmsCodeRow()
{
    auto *block = new QWidget(m_form);
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *label = new QLabel(QStringLiteral("短信验证码"), block);
    label->setTextFormat(Qt::PlainText);
    Theme::applyText(label, Theme::font(13, QFont::Medium), Theme::textSecondary);
    column->addWidget(label);

    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    m_smsCode = new QLineEdit(block);
    m_smsCode->setObjectName(QStringLiteral("smsCodeField"));
    m_smsCode->setPlaceholderText(QStringLiteral("验证码"));
    m_smsCode->setInputMethodHints(Qt::ImhDigitsOnly);
    m_smsCode->setMaxLength(smsCodeLength);
    m_smsCode->setFont(Theme::font(Theme::TextRole::bodyLarge));
    m_smsCode->setMinimumHeight(SmsCodeButton::buttonHeight);
    row->addWidget(m_smsCode, 1);
    m_smsButton = new SmsCodeButton(QStringLiteral("获取验证码"), block);
    connect(m_smsButton, &QPushButton::clicked, this, [this] { spawn(requestSmsCode(), QStringLiteral("[register] sms: ")); });
    row->addWidget(m_smsButton);
    column->addLayout(row);
    addField(block);
}

void SmsFormScreen::addSubmit(const QString &label, std::function<void()> onPressed)
{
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
    auto *text = new QLabel(question, line);
    text->setTextFormat(Qt::PlainText);
    Theme::applyText(text, Theme::font(14), Theme::textSecondary);
    row->addWidget(text);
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
    if (!m_smsButton->canRequest())
        co_return;
    const QString phone = m_phone->text().trimmed();
    if (!isValidPhone(phone)) {
        showToast(this, QStringLiteral("手机号不合法"));
        co_return;
    }
    co_await m_smsButton->requestCode(this, phone, QStringLiteral("已发送"));
}
