/*
 * Connects the desktop implementations to the channel registry that the rest of the program calls
 * through, and settles where the program's own files live. Registration builds the preferences
 * path from that folder once, so a later change of the environment variable does not move the
 * file.
 */
#include "host/DesktopPlugins.h"

#include "core/storage/PlatformChannels.h"
#include "host/CharsetConverterPlugin.h"
#include "host/FilePickerPlugin.h"
#include "host/InfoPlugins.h"
#include "host/PhotoAlbumPlugin.h"
#include "host/PreferencesPlugin.h"
#include "host/UrlLauncherPlugin.h"
#include "host/VideoPlayerPlugin.h"
#include "host/WindowManagerPlugin.h"

#include <QDir>
#include <QStandardPaths>

QString dataFolder()
{
    // A variable that is set but empty counts as unset. With /tmp/x the preferences file becomes
    // /tmp/x/preferences.json.
    const QString overridden = qEnvironmentVariable("LUMERON_DATA_DIR");
    if (!overridden.isEmpty())
        return overridden;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

void registerDesktopPlugins(QMainWindow *window)
{
    PlatformChannels &registry = PlatformChannels::instance();
    const QString preferencesPath = QDir(dataFolder()).filePath(QStringLiteral("preferences.json"));

    registry.registerChannel(channels::charsetConverter, CharsetConverterPlugin::handler());
    registry.registerChannel(channels::deviceInfo, infoPlugins::deviceInfo());
    registry.registerChannel(channels::filePicker, FilePickerPlugin::handler());
    registry.registerChannel(channels::photoAlbum, PhotoAlbumPlugin::handler());
    // The video output needs no channel of its own: the player hands out its view.
    registry.registerChannel(channels::packageInfo, infoPlugins::packageInfo());
    registry.registerChannel(channels::screenInfo, infoPlugins::screenInfo());
    // This plug-in and the video player are objects with state, handed to their handlers as shared
    // pointers; nothing here keeps a second reference.
    registry.registerChannel(channels::preferences,
                             PreferencesPlugin::handler(std::make_shared<PreferencesPlugin>(preferencesPath, chooseSecretStore())));
    registry.registerChannel(channels::urlLauncher, UrlLauncherPlugin::handler());
    registry.registerChannel(channels::videoPlayer, VideoPlayerPlugin::handler(std::make_shared<VideoPlayerPlugin>()));
    registry.registerChannel(channels::keepAwake, infoPlugins::keepAwake());
    registry.registerChannel(channels::windowManager, WindowManagerPlugin::handler(window));
}
