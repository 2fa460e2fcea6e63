#include "chart/page/KLineViewSettings.h"

#include "core/storage/StorageService.h"

#include <QJsonObject>

KLineViewSettings KLineViewSettings::load(const StorageService &storage)
{
    KLineViewSettings settings;
    const std::optional<QJsonObject> saved = storage.getJson(storageKey);
    if (!saved)
        return settings;
    const auto text = [&saved](const QString &key, const QString &fallback) {
        const QJsonValue value = saved->value(key);
        return value.isString() ? value.toString() : fallback;
    };
    settings.period = text(QStringLiteral("period"), settings.period);
    settings.period2 = text(QStringLiteral("period2"), settings.period2);
    return settings;
}
