/*
 * Reads a JSON value as a qint64, directly when it is an integer and else from its trimmed text.
 */
#include "admin/common/LooseInt.h"

#include "core/base/JsonField.h"

#include <QRegularExpression>

qint64 toIntLoose(const QJsonValue &value)
{
    if (jsonField::isInteger(value))
        return value.toInteger();
    const QString text = jsonField::textForm(value).trimmed();
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    if (!decimal.match(text).hasMatch())
        return 0;
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    // Digits beyond the range of qint64 give 0 too.
    return ok ? number : 0;
}
