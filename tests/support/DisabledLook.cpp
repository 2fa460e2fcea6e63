/*
 * Picks the palette role a control's text is drawn with by its type, then compares that role's
 * colour in the disabled and active groups.
 */
#include "tests/support/DisabledLook.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QWidget>

namespace {

QPalette::ColorRole textRole(const QWidget *control)
{
    if (qobject_cast<const QAbstractButton *>(control))
        return QPalette::ButtonText;
    // An editable drop-down shows its text in an input field, so it falls through to Text.
    if (const auto *box = qobject_cast<const QComboBox *>(control); box && !box->isEditable())
        return QPalette::ButtonText;
    return QPalette::Text;
}

} // namespace

QColor disabledTextColour(QWidget *control)
{
    control->ensurePolished();
    return control->palette().color(QPalette::Disabled, textRole(control));
}

QColor enabledTextColour(QWidget *control)
{
    control->ensurePolished();
    return control->palette().color(QPalette::Active, textRole(control));
}

bool looksDisabled(QWidget *control)
{
    return !control->isEnabled() && disabledTextColour(control) != enabledTextColour(control);
}
