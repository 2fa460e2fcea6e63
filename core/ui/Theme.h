#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>
#include <QStringList>

class QApplication;
class QWidget;

// The one dark theme every screen is drawn on.
namespace Theme {

inline const QColor background{0x05, 0x0B, 0x14};    // pages and system bars
inline const QColor card{0x15, 0x24, 0x36};          // cards and input fills
inline const QColor accent{0x21, 0x96, 0xF3};        // buttons, focused borders
inline const QColor error{0xEF, 0x44, 0x44};
inline const QColor surface{0x0C, 0x19, 0x29};       // dialogs, menus, alternate rows
inline const QColor surfaceDim{0x12, 0x12, 0x12};    // shadows and the deepest surfaces
inline const QColor textSecondary{0x8E, 0x9D, 0xB0};
inline const QColor textDim{0x4A, 0x5D, 0x75};       // dim text and input hints
inline const QColor divider{0x1E, 0x30, 0x48};
inline const QColor onAccent{Qt::white};             // text on the accent and dark surfaces
inline const QColor rising{0xEF, 0x44, 0x44};        // a price going up: red
inline const QColor falling{0x00, 0xC8, 0x53};       // a price going down: green

inline constexpr double dividerThickness = 0.5;
// Scroll bars: a slim handle on the page, no arrows.
inline constexpr int scrollBarWidth = 8;
inline const QColor scrollBarHandle{0x2A, 0x3F, 0x5A};
inline constexpr double textScale = 1.15;

enum class TextRole {
    headlineLarge,  // 28, bold, white
    headlineMedium, // 22, bold, white
    titleLarge,     // 18, semi-bold, white
    titleMedium,    // 16, medium, white
    bodyLarge,      // 15, normal, white
    bodyMedium,     // 14, normal, secondary
    bodySmall,      // 12, normal, dim
    labelLarge,     // 15, semi-bold, white
};

// The macOS families first; on Linux an installed CJK font takes over.
QStringList fontFamilies();

// A font of the theme's families; sizes are logical pixels, as the theme gives them.
QFont font(double pixelSize, QFont::Weight weight = QFont::Normal);

// The font of a text role (its base size times textScale) and its colour.
QFont font(TextRole role);
QColor textColor(TextRole role);

// Rising above zero, falling below, white at zero or for no number.
QColor changeColour(double change);

// Gives the widget the font and the text colour.
void applyText(QWidget *widget, const QFont &font, const QColor &colour);
// Gives the widget the font and text colour of the role.
void applyTextRole(QWidget *widget, TextRole role);
QPalette palette();
// The colours of the controls, then their disabled looks.
QString styleSheet();

// Style-sheet rules that dim the selectors' controls while disabled: the
// text only (buttons), or the text and the fill (inputs). A widget whose own
// sheet colours such a control puts them after its rules: a widget's own
// sheet beats the application's whatever the specificity.
QString disabledTextRule(const QStringList &selectors);
QString disabledInputRule(const QStringList &selectors);

// Fusion style, the palette, the style sheet and the default font, application-wide.
void apply(QApplication &app);

} // namespace Theme
