#pragma once

class QLineEdit;
class QWidget;

// Puts the widget inside the field's end (an eye toggle, a code button);
// the text stops before it.
void placeAtFieldEnd(QLineEdit *field, QWidget *widget);
