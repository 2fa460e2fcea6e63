#include "core/base/PhoneNumber.h"

#include <QRegularExpression>

bool isValidPhone(const QString &text)
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral("1[3-9][0-9]{9}")));
    return pattern.match(text).hasMatch();
}

QString maskPhone(const QString &text)
{
    if (text.size() < 7)
        return text;
    return text.left(3) + QStringLiteral("****") + text.mid(7);
}
