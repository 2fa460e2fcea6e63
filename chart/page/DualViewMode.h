#pragma once

#include <QString>
#include <optional>

// The K-line page's layout: one chart, or a second chart below or beside it.
enum class DualViewMode { none, vertical, horizontal };

// The member name, as the view settings store it.
QString dualViewModeName(DualViewMode mode);
// Absent for a text that names no member.
std::optional<DualViewMode> dualViewModeNamed(const QString &name);
