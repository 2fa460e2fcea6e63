/*
 * Reads single fields of a video's JSON object and gives each missing key a default.
 */
#include "admin/videos/VideoRow.h"

#include "admin/common/LooseInt.h"
#include "core/base/JsonField.h"

namespace videoRow {

QString text(const QJsonObject &row, const char *key) { return jsonField::textForm(row.value(QLatin1String(key))); }

qint64 vid(const QJsonObject &row) { return toIntLoose(row.value(QLatin1String("vid"))); }

qint64 flag(const QJsonObject &row)
{
    // Missing is tested before the conversion, which would yield 0 as it does for vid().
    const QJsonValue value = row.value(QLatin1String("flag"));
    return jsonField::isMissing(value) ? 1 : toIntLoose(value);
}

} // namespace videoRow
