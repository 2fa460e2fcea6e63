#pragma once

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>

// The native plug-ins, reached by channel name and method. The host
// registers the real handlers; tests register fakes.
class PlatformChannels {
public:
    using Handler = std::function<QCoro::Task<QVariant>(QString method, QVariantMap args)>;

    static PlatformChannels &instance();

    void registerChannel(const QString &channel, Handler handler);
    void unregisterChannel(const QString &channel);
    bool has(const QString &channel) const { return m_handlers.contains(channel); }
    QStringList channels() const { return m_order; }

    // Throws AppError when no handler is registered for the channel.
    // Arguments by value: the task may outlive the caller's temporaries.
    QCoro::Task<QVariant> invoke(QString channel, QString method, QVariantMap args = {});

private:
    QHash<QString, Handler> m_handlers;
    QStringList m_order;
};

// Channel names used by the library and the host, in the order the host
// registers them.
namespace channels {
inline const QString charsetConverter = QStringLiteral("plugins.lumeron/charset_converter");
inline const QString deviceInfo = QStringLiteral("plugins.lumeron/device_info");
inline const QString filePicker = QStringLiteral("plugins.lumeron/file_picker");
inline const QString photoAlbum = QStringLiteral("plugins.lumeron/image_gallery_saver");
inline const QString packageInfo = QStringLiteral("plugins.lumeron/package_info");
inline const QString screenInfo = QStringLiteral("plugins.lumeron/screen_retriever");
inline const QString preferences = QStringLiteral("plugins.lumeron/shared_preferences");
inline const QString urlLauncher = QStringLiteral("plugins.lumeron/url_launcher");
inline const QString videoPlayer = QStringLiteral("plugins.lumeron/video_player");
inline const QString keepAwake = QStringLiteral("plugins.lumeron/wakelock");
inline const QString windowManager = QStringLiteral("window_manager");
} // namespace channels
