#pragma once

#include <QString>

class QMainWindow;

// Registers every native plug-in with PlatformChannels, in the host's order,
// before the library runs.
void registerDesktopPlugins(QMainWindow *window);

// The folder of the program's own files: LUMERON_DATA_DIR when set
// (tests, scripts), else the per-user application data folder.
QString dataFolder();
