#pragma once

#include "chart/ChartPalette.h"

#include <QColor>

// The colours of the K-line page around the chart.
namespace klinePalette {

inline QColor rise() { return QColor(0xEF, 0x44, 0x44); }
inline QColor fall() { return chartPalette::falling(); }
inline QColor neutral() { return QColor(Qt::white); }
inline QColor secondaryText() { return QColor(0x8E, 0x9D, 0xB0); }
inline QColor mutedText() { return QColor(0x4A, 0x5D, 0x75); }
inline QColor accent() { return QColor(0x21, 0x96, 0xF3); }
inline QColor panel() { return QColor(0x0C, 0x19, 0x29); }
inline QColor chip() { return QColor(0x15, 0x24, 0x36); }
inline QColor divider() { return QColor(0x1E, 0x30, 0x48); }

inline QColor withAlpha(const QColor &colour, double alpha) { return chartPalette::withOpacity(colour, alpha); }

// Red above zero, green below, white at zero.
inline QColor ofChange(double change)
{
    return change > 0 ? rise() : change < 0 ? fall() : neutral();
}

} // namespace klinePalette
