#include "core/base/Log.h"

#include <cstdio>

namespace {
LogCapture *g_capture = nullptr;
bool g_quiet = qEnvironmentVariableIsSet("LUMERON_QUIET_LOG");
}

void logLine(const QString &line)
{
    for (LogCapture *c = g_capture; c; c = c->m_previous)
        c->m_lines.append(line);
    if (!g_quiet) {
        const QByteArray bytes = line.toUtf8();
        std::fprintf(stderr, "%s\n", bytes.constData());
    }
}

LogCapture::LogCapture() : m_previous(g_capture) { g_capture = this; }

LogCapture::~LogCapture() { g_capture = m_previous; }

QStringList LogCapture::linesStartingWith(const QString &prefix) const
{
    QStringList out;
    for (const QString &l : m_lines)
        if (l.startsWith(prefix))
            out.append(l);
    return out;
}

bool LogCapture::contains(const QString &fragment) const
{
    for (const QString &l : m_lines)
        if (l.contains(fragment))
            return true;
    return false;
}
