#pragma once

#include <QString>

// Turns every "\uXXXX" (exactly four hex digits, either case) into that UTF-16 unit.
QString unescapeUnicode(const QString &text);
