/*
 * Lays the widget over the field's right end and reserves its size hint plus a gap, measured once,
 * as text margin.
 */
#include "core/ui/FieldEnd.h"

#include <QHBoxLayout>
#include <QLineEdit>

namespace {
constexpr int endGap = 8;
} // namespace

void placeAtFieldEnd(QLineEdit *field, QWidget *widget)
{
    auto *inside = new QHBoxLayout(field);
    inside->setContentsMargins(0, 0, endGap, 0);
    inside->addStretch();
    inside->addWidget(widget);
    field->setTextMargins(0, 0, widget->sizeHint().width() + endGap, 0);
}
