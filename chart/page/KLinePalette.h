#pragma once

#include "chart/paint/ChartPalette.h"
#include "core/ui/Theme.h"

#include <QColor>

// The colours of the K-line page around the chart: the theme's.
namespace klinePalette {

inline QColor rise() { return Theme::rising; }
inline QColor fall() { return Theme::falling; }
inline QColor neutral() { return QColor(Qt::white); }
inline QColor secondaryText() { return Theme::textSecondary; }
inline QColor mutedText() { return Theme::textDim; }
inline QColor accent() { return Theme::accent; }
inline QColor panel() { return Theme::surface; }
inline QColor chip() { return Theme::card; }
inline QColor divider() { return Theme::divider; }

inline QColor withAlpha(const QColor &colour, double alpha) { return chartPalette::withOpacity(colour, alpha); }

// Red above zero, green below, white at zero.
inline QColor ofChange(double change) { return Theme::changeColour(change); }

} // namespace klinePalette
