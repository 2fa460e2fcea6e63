#pragma once

#include "core/storage/PlatformChannels.h"

// The plug-ins that the library registers but never calls: device, package
// and screen information and keep-awake. They answer with what Qt knows.
namespace infoPlugins {
// "deviceInfo" → {computerName, prettyName, kernelVersion, productType, cpuArchitecture}
PlatformChannels::Handler deviceInfo();
// "getAll" → {appName, packageName, version, buildNumber}
PlatformChannels::Handler packageInfo();
// "getPrimaryDisplay" → a display; "getAllDisplays" → list of displays
// {name, width, height, visibleWidth, visibleHeight, scaleFactor}
PlatformChannels::Handler screenInfo();
// "toggle" {enable}; "enabled" → bool (the flag only: nothing is inhibited)
PlatformChannels::Handler keepAwake();
} // namespace infoPlugins
