/*
 * Builds a push button that looks like part of the text: flat, without border or padding, and
 * coloured by a style sheet that also takes in the theme's rule for disabled text.
 */
#include "core/ui/LinkButton.h"

#include "core/ui/Theme.h"

LinkButton::LinkButton(const QString &text, int pixelSize, QWidget *parent) : QPushButton(text, parent)
{
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setFont(Theme::font(pixelSize));
    setStyleSheet(QStringLiteral("QPushButton { color: %1; padding: 0; border: none; background: transparent; }")
                      .arg(Theme::accent.name())
                  + Theme::disabledTextRule({QStringLiteral("QPushButton")}));
}
