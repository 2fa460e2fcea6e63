/*
 * Builds the phone and password inputs in one place, so that the account forms get the same
 * labels, limits and keyboard hints.
 */
#include "screens/login/AccountFields.h"

#include "core/ui/LabeledTextField.h"
#include "core/ui/PasswordToggle.h"

namespace {
constexpr int phoneLength = 11;
constexpr int maxPasswordLength = 100;
} // namespace

LabeledTextField *newPhoneField(QWidget *parent)
{
    return new LabeledTextField({.label = QStringLiteral("手机号"),
                                 .hint = QStringLiteral("输入11位手机号"),
                                 .keyboard = Qt::ImhDigitsOnly,
                                 .maxLength = phoneLength},
                                parent);
}

LabeledTextField *newPasswordField(const QString &label, const QString &hint, QWidget *parent)
{
    // The toggle must exist before the field, which takes it as its trailing element, but it can
    // only be attached afterwards, when the line edit is there.
    auto *toggle = new PasswordToggle;
    auto *field = new LabeledTextField(
        {.label = label, .hint = hint, .obscure = true, .maxLength = maxPasswordLength, .trailing = toggle}, parent);
    toggle->attach(field->field());
    return field;
}
