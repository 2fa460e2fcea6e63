#pragma once

#include "core/app/ConnectionState.h"

#include <QObject>

class AppContext;

// Follows the socket service's connection hooks and tells watchers through changed().
class ConnectionStateProvider : public QObject {
    Q_OBJECT
public:
    explicit ConnectionStateProvider(AppContext &context);

    ConnectionState state() const { return m_state; }

    // The three socket-service hooks this provider installs.
    void onConnected();
    void onDisconnected();
    void onReLoginRecord(); // the record's content is not needed here

signals:
    void changed();

private:
    // Installs onConnected, onDisconnected and onReLoginRecord on the socket
    // service; wired once the socket service exists.
    void attachSocketService();
    void replace(ConnectionState next);

    AppContext &m_context;
    ConnectionState m_state;
};
