/*
 * Places a code field of at most six characters beside its SmsCodeButton; nothing is wired here,
 * so the owner connects the two through field() and button().
 */
#include "screens/register/SmsCodeRow.h"

#include "core/ui/Theme.h"
#include "screens/register/SmsCodeButton.h"

#include <QHBoxLayout>
#include <QLineEdit>

namespace {
constexpr int smsCodeLength = 6;
} // namespace

SmsCodeRow::SmsCodeRow(const QString &hint, const QString &buttonLabel, QWidget *parent)
    : QWidget(parent), m_field(new QLineEdit(this)), m_button(new SmsCodeButton(buttonLabel, this))
{
    m_field->setObjectName(QStringLiteral("smsCodeField"));
    m_field->setPlaceholderText(hint);
    m_field->setInputMethodHints(Qt::ImhDigitsOnly);
    m_field->setMaxLength(smsCodeLength);
    m_field->setFont(Theme::font(Theme::TextRole::bodyLarge));
    // Matches the button's fixed height, so both ends of the row line up.
    m_field->setMinimumHeight(SmsCodeButton::buttonHeight);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(m_field, 1);
    row->addWidget(m_button);
}
