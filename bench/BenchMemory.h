/*
 * Measures memory growth through Linux's proc files: call restartPeak(), take residentMiB() as the
 * base, run the work, then pass the base to printGrowth(), which reads the peak.
 */
#pragma once

#include <QByteArray>
#include <QFile>

// The process's resident memory in MiB from /proc/self/status ("VmRSS",
// "VmHWM"); restartPeak() makes the current size the new peak.
namespace benchMemory {
inline double statusMiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // The extra 1 skips the colon, and the file counts in kB: "VmRSS:   20480 kB" gives 20. An
    // unknown field ends in the 0 below.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field) + 1).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}
inline double residentMiB() { return statusMiB("VmRSS"); }
inline double peakMiB() { return statusMiB("VmHWM"); }
inline void restartPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}
inline void printGrowth(const char *name, double baseMiB, double targetMiB)
{
    const double growth = peakMiB() - baseMiB;
    std::printf("peak RSS growth %s = %.1f MiB (target < %g MiB)%s\n", name, growth, targetMiB,
                growth < targetMiB ? "" : "  MISSED");
}
} // namespace benchMemory
