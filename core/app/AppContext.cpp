#include "core/app/AppContext.h"

namespace {
AppContext *g_current = nullptr;
}

AppContext::~AppContext()
{
    while (!m_order.empty()) {
        m_objects.erase(m_order.back());
        m_order.pop_back();
    }
    if (g_current == this)
        g_current = nullptr;
}

AppContext &AppContext::instance()
{
    if (!g_current) {
        static AppContext process;
        g_current = &process;
    }
    return *g_current;
}

void AppContext::setInstance(AppContext *context)
{
    g_current = context;
}
