#pragma once

#include <QDate>
#include <QJsonObject>
#include <QString>

// Reads of one AI analysis object, as pushed and cached: "code", "summary",
// "priceLevels", "analysisDate" ("yyyy-MM-dd") and, on failure, "error".
namespace aiAnalysisResult {

// The local date as the server writes "analysisDate".
QString dayText(const QDate &date);

// A result that failed: "error" is present and not null.
bool hasError(const QJsonObject &analysis);
// The text of "error" (a value that is not a text in its JSON form).
QString errorText(const QJsonObject &analysis);

// A cached result worth showing on the given day: of that day and without error.
bool isShowableOn(const QJsonObject &analysis, const QDate &day);

// The summary as one paragraph: every run of line breaks one blank, trimmed.
QString summaryParagraph(const QString &summary);

} // namespace aiAnalysisResult
