/*
 * Gives fuzz targets a shared application object, a check that aborts and a lookup of fault names
 * in the environment.
 */
#include "fuzz/FuzzSupport.h"

#include <QGuiApplication>
#include <QStringList>
#include <cstdio>
#include <cstdlib>

namespace fuzzSupport {

void startApplication()
{
    if (QCoreApplication::instance())
        return;
    // Must be set before the constructor below, which reads it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "qt.*=false");
    // Static because QGuiApplication keeps referring to argc and argv after this returns.
    static int argc = 1;
    static char name[] = "lumeron-fuzz";
    static char *argv[] = {name, nullptr};
    new QGuiApplication(argc, argv); // lives as long as the fuzzing process
}

void require(bool condition, const char *what)
{
    if (condition)
        return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

bool knownFault(const char *name)
{
    // Split once per process; an unset variable gives an empty list.
    static const QStringList faults =
        QString::fromLocal8Bit(qgetenv("LUMERON_FUZZ_KNOWN_FAULTS")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    return faults.contains(QLatin1String(name));
}

} // namespace fuzzSupport
