#pragma once

#include <QColor>

// The chart's fixed look. Red means rising, green falling.
namespace chartPalette {

inline QColor background() { return QColor(0x05, 0x0B, 0x14); }
inline QColor rising() { return QColor(0xE7, 0x4C, 0x3C); }
inline QColor falling() { return QColor(0x00, 0xC8, 0x53); }
inline QColor grid() { return QColor(0x1E, 0x30, 0x48); }
inline QColor axisLabel() { return QColor(0x4A, 0x5D, 0x75); }
inline QColor gold() { return QColor(0xFF, 0xD7, 0x00); }
inline QColor white() { return QColor(0xFF, 0xFF, 0xFF); }
inline QColor volumeMa10() { return QColor(0xFF, 0xFF, 0x00); }

inline QColor withOpacity(QColor colour, double opacity)
{
    colour.setAlphaF(float(opacity));
    return colour;
}

// The line colour of a price moving average.
inline QColor movingAverageLine(int period)
{
    switch (period) {
    case 10: return gold();
    case 20: return QColor(0x9C, 0x27, 0xB0);
    case 30: return QColor(0x4C, 0xAF, 0x50);
    case 60: return QColor(0x21, 0x96, 0xF3);
    default: return white();
    }
}

} // namespace chartPalette
