/*
 * Stateless helpers that read an analysis object and turn its fields into text or a yes or no; the
 * caller's object is left unchanged.
 */
#include "screens/ai/AiAnalysisResult.h"

#include "core/base/JsonField.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace aiAnalysisResult {

QString dayText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

bool hasError(const QJsonObject &analysis)
{
    return !jsonField::isMissing(analysis.value(QLatin1String("error")));
}

QString errorText(const QJsonObject &analysis)
{
    // Objects and arrays become compact JSON; the last line handles the rest, so 404 gives "404".
    const QJsonValue error = analysis.value(QLatin1String("error"));
    if (error.isString())
        return error.toString();
    if (error.isObject())
        return QString::fromUtf8(QJsonDocument(error.toObject()).toJson(QJsonDocument::Compact));
    if (error.isArray())
        return QString::fromUtf8(QJsonDocument(error.toArray()).toJson(QJsonDocument::Compact));
    return error.toVariant().toString();
}

bool isShowableOn(const QJsonObject &analysis, const QDate &day)
{
    const QJsonValue date = analysis.value(QLatin1String("analysisDate"));
    // The dates are compared as text, so another format of the same day does not match.
    return date.isString() && date.toString() == dayText(day) && !hasError(analysis);
}

QString summaryParagraph(const QString &summary)
{
    // "a\r\n\nb" becomes "a b"; blanks next to a break are kept.
    static const QRegularExpression breaks(QStringLiteral("[\\r\\n]+"));
    return QString(summary).replace(breaks, QStringLiteral(" ")).trimmed();
}

} // namespace aiAnalysisResult
