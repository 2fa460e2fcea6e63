#pragma once

#include <QString>

// A mainland mobile number: exactly 11 ASCII digits, a leading 1 and a second
// digit from 3 to 9. The whole text must match (no trailing newline).
bool isValidPhone(const QString &text);

// The number as shown to its owner: the first three characters, "****", then
// everything from the eighth on. Texts shorter than 7 characters stay as they are.
QString maskPhone(const QString &text);
