#pragma once

#include <QString>
#include <QStringList>

// Outside addresses: compiled-in defaults, overridden by LUMERON_… environment
// variables and then by command-line options (--server URL, --quote-url URL, …).
struct Settings {
    // Scheme and host of the server: "wss://…" for a real server, "ws://127.0.0.1:PORT" for the devserver.
    QString serverUrl = QStringLiteral("wss://ws.lumeron.cn");
    // Scheme and host of the outside quote service.
    QString quoteUrl = QStringLiteral("https://qt.gtimg.cn");
    // "https://" + the host of the picture bucket; relative picture addresses get this prefix.
    QString imageHostPrefix = QStringLiteral("https://lumeron-img.oss-cn-shanghai.aliyuncs.com");
    // The second picture host of object storage ("https://" form).
    QString secondImageHostPrefix = QStringLiteral("https://img.lumeron.cn");
    // Where multipart storage requests go in place of "https://bucket.endpoint"
    // (a local stand-in); loopback "http://" addresses only, empty: none.
    QString storageRedirect;

    QString controlUrl() const { return serverUrl + QStringLiteral("/ws"); }
    QString dataUrl() const { return serverUrl + QStringLiteral("/data"); }

    // The redirect when it names a loopback "http(s)://" address (host and
    // port only), else the empty text.
    static QString loopbackOnly(const QString &url);

    // Reads the environment and then the given arguments (the program name first).
    static Settings fromEnvironment(const QStringList &arguments = {});
    // The settings in force for this process.
    static Settings &current();
};
