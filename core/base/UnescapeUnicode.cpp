/*
 * Replaces the escapes in one left-to-right pass, copying the text between matches unchanged.
 */
#include "core/base/UnescapeUnicode.h"

#include <QRegularExpression>

QString unescapeUnicode(const QString &text)
{
    static const QRegularExpression escape(QStringLiteral("\\\\u([0-9a-fA-F]{4})"));
    QString out;
    out.reserve(text.size());
    qsizetype last = 0;
    for (auto it = escape.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(last, m.capturedStart() - last);
        out += QChar(static_cast<char16_t>(m.capturedView(1).toUShort(nullptr, 16)));
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}
