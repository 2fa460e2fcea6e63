#include "core/ConnectionStateProvider.h"

ConnectionStateProvider::ConnectionStateProvider(AppContext &context) : m_context(context)
{
    attachSocketService();
}

void ConnectionStateProvider::attachSocketService() {}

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
    m_state = next;
    emit changed();
}
