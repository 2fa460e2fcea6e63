#pragma once

class LabeledTextField;
class QString;
class QWidget;

// The fields the sign-in, registration and reset forms share.

// "手机号": eleven digits.
LabeledTextField *newPhoneField(QWidget *parent);
// A hidden password of at most 100 characters, with its eye toggle (the
// field's trailing element) at the end.
LabeledTextField *newPasswordField(const QString &label, const QString &hint, QWidget *parent);
