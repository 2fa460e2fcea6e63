/*
 * Turns a layout mode into its stored text and back; the reverse lookup tries each mode through
 * the forward function, so both directions share one set of spellings.
 */
#include "chart/page/DualViewMode.h"

QString dualViewModeName(DualViewMode mode)
{
    switch (mode) {
    case DualViewMode::vertical: return QStringLiteral("vertical");
    case DualViewMode::horizontal: return QStringLiteral("horizontal");
    case DualViewMode::none: break;
    }
    return QStringLiteral("none");
}

std::optional<DualViewMode> dualViewModeNamed(const QString &name)
{
    for (DualViewMode mode : {DualViewMode::none, DualViewMode::vertical, DualViewMode::horizontal})
        if (dualViewModeName(mode) == name)
            return mode;
    return std::nullopt;
}
