/*
 * Styles a fixed text label as a badge; it keeps no state, and HomeUserCard decides when it shows.
 */
#include "screens/home/NewBadge.h"

#include "core/ui/Theme.h"

NewBadge::NewBadge(QWidget *parent) : QLabel(QStringLiteral("新"), parent)
{
    setObjectName(QStringLiteral("newBadge"));
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setFont(Theme::font(10, QFont::Bold));
    setStyleSheet(QStringLiteral("QLabel { background-color: %1; color: white; border-radius: 4px; padding: 0 4px; }")
                      .arg(Theme::error.name()));
    // Fixed policies stop a layout from stretching the badge beyond its size hint.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}
