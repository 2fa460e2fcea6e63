#pragma once

#include "core/storage/PlatformChannels.h"

#include <QMainWindow>
#include <QPointer>

// "ensureInitialized" (the window exists once the plug-in is registered) and
// "setTitle" {title} on the main window.
class WindowManagerPlugin {
public:
    static PlatformChannels::Handler handler(QMainWindow *window);
    static QCoro::Task<QVariant> handle(QPointer<QMainWindow> window, QString method, QVariantMap args);
};
