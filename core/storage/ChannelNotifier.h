#pragma once

#include <QObject>
#include <QVariantMap>

// A plug-in's change notice for one object it created (a video player): the
// plug-in emits the object's new value; the screen that holds it listens
// until it lets the object go.
class ChannelNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void changed(const QVariantMap &value);
};
