/*
 * Folds three socket hooks into one state value and announces it with changed(). A re-login record
 * sets the login flag, connecting leaves that flag alone, and a disconnect resets both.
 */
#include "core/app/AppContext.h"
#include "core/app/ConnectionStateProvider.h"
#include "core/link/SocketService.h"

#include <QPointer>

ConnectionStateProvider::ConnectionStateProvider(AppContext &context) : m_context(context)
{
    attachSocketService();
}

void ConnectionStateProvider::attachSocketService()
{
    SocketService &socket = m_context.get<SocketService>();
    // The service keeps these callbacks. When both objects come from get<T>(), the provider is
    // destroyed first, and the guard turns a later call into nothing.
    QPointer<ConnectionStateProvider> self(this);
    socket.onConnected = [self] {
        if (self)
            self->onConnected();
    };
    socket.onDisconnected = [self] {
        if (self)
            self->onDisconnected();
    };
    socket.onReLoginRecord = [self](const ReLoginRecord &) {
        if (self)
            self->onReLoginRecord();
    };
}

void ConnectionStateProvider::onConnected()
{
    replace({true, m_state.loggedIn});
}

void ConnectionStateProvider::onDisconnected()
{
    replace({false, false});
}

void ConnectionStateProvider::onReLoginRecord()
{
    replace({m_state.connected, true});
}

void ConnectionStateProvider::replace(ConnectionState next)
{
    // Stored before the signal, so a watcher that reads state() sees the new value. The signal is
    // sent even when nothing differs.
    m_state = next;
    emit changed();
}
