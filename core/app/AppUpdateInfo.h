#pragma once

#include <QString>
#include <optional>

// A newer application version offered by the server's version push.
struct AppUpdateInfo {
    std::optional<QString> appVersion;
    std::optional<QString> downloadUrl;
    std::optional<QString> downloadUrlWindows;
    std::optional<QString> updateMessage;
    bool force = false;

    // The link the update button opens: the Windows link, else the plain one.
    // An empty Windows link counts as none, so it cannot hide a usable plain link.
    QString downloadLink() const
    {
        if (downloadUrlWindows && !downloadUrlWindows->isEmpty())
            return *downloadUrlWindows;
        return downloadUrl.value_or(QString());
    }
};
