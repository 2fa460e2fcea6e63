#include "core/app/AppContext.h"

namespace {
AppContext *g_current = nullptr;
}

AppContext::~AppContext()
{
    clear();
    if (g_current == this)
        g_current = nullptr;
}

void AppContext::clear()
{
    while (!m_order.empty()) {
        // Erased before it is destroyed: a destructor that asks for it finds none.
        Holder object = std::move(m_objects.at(m_order.back()));
        m_objects.erase(m_order.back());
        m_order.pop_back();
        object.reset();
    }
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
