/*
 * Makes a fixed-size tool button look round by a style sheet whose corner radius is half the size.
 */
#include "chart/page/KLineRoundButton.h"

#include "chart/page/KLinePalette.h"
#include "core/ui/Theme.h"

#include <QToolButton>

QToolButton *makeKLineRoundButton(const QString &glyph, const QString &name, int size, const QColor &glyphColour,
                                  QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(glyph);
    button->setFixedSize(size, size);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(Theme::font(size / 2.0, QFont::Bold));
    // HexArgb keeps the 0.85 opacity in the colour text, which plain name() would drop. The radius
    // is an integer division: size 28 gives 14px, and so does 29.
    button->setStyleSheet(
        QStringLiteral("QToolButton { color: %1; background: %2; border: 1px solid %3; border-radius: %4px; }")
            .arg(glyphColour.name(), klinePalette::withAlpha(klinePalette::panel(), 0.85).name(QColor::HexArgb),
                 klinePalette::divider().name())
            .arg(size / 2));
    return button;
}
