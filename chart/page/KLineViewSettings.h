#pragma once

#include <QString>

class StorageService;

// The K-line page's saved view settings (stored under "kline_view_settings").
// A key that is missing or of another kind keeps its default.
struct KLineViewSettings {
    static inline const QString storageKey = QStringLiteral("kline_view_settings");

    QString period = QStringLiteral("1d");  // main chart
    QString period2 = QStringLiteral("5m"); // second chart

    // What is stored now; the defaults when nothing readable is.
    static KLineViewSettings load(const StorageService &storage);
};
