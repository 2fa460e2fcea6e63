/*
 * Stacks a label over a line edit and sets both up from the options, with an optional trailing
 * widget placed at the field's end.
 */
#include "core/ui/LabeledTextField.h"

#include "core/ui/FieldEnd.h"
#include "core/ui/Theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int labelPixelSize = 13;
constexpr int labelGap = 8;
} // namespace

LabeledTextField::LabeledTextField(const Options &options, QWidget *parent)
    : QWidget(parent), m_label(new QLabel(options.label, this)), m_field(new QLineEdit(this)), m_trailing(options.trailing)
{
    // Plain text keeps markup in a label from being interpreted.
    m_label->setTextFormat(Qt::PlainText);
    Theme::applyText(m_label, Theme::font(labelPixelSize, QFont::Medium), Theme::textSecondary);

    m_field->setPlaceholderText(options.hint);
    m_field->setEchoMode(options.obscure ? QLineEdit::Password : QLineEdit::Normal);
    m_field->setInputMethodHints(options.keyboard);
    m_field->setMaxLength(options.maxLength);
    m_field->setFont(Theme::font(Theme::TextRole::bodyLarge));

    if (m_trailing) {
        placeAtFieldEnd(m_field, m_trailing);
        // The field makes room for the trailing widget: a hint height of 32 gives a minimum of 36.
        m_field->setMinimumHeight(m_trailing->sizeHint().height() + 4);
    }

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(labelGap);
    column->addWidget(m_label);
    column->addWidget(m_field);
}
