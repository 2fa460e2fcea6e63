#pragma once

#include <QObject>

// Tells when the server's settings were replaced.
class ServerSettingsNotifier : public QObject {
    Q_OBJECT
signals:
    void changed();
};

// What the server's version push tells about its rules; kept for the whole
// process and replaced at each version push.
struct ServerSettings {
    // The registration form requires an invitation code.
    bool inviteCodeRequired = false;
    // Days a subscribed stock must stay before it may be removed.
    int subscriptionDeleteCooldownDays = 5;

    static ServerSettings &current()
    {
        static ServerSettings settings;
        return settings;
    }

    // Emits changed() after every version push that set the values.
    static ServerSettingsNotifier &notifier()
    {
        static ServerSettingsNotifier notifier;
        return notifier;
    }
};
