#include "core/ui/Theme.h"

#include <QApplication>
#include <QLabel>
#include <QStyleFactory>
#include <QWidget>

namespace Theme {

namespace {
struct RoleSpec {
    double baseSize;
    QFont::Weight weight;
    QColor colour;
};

RoleSpec spec(TextRole role)
{
    switch (role) {
    case TextRole::headlineLarge: return {28, QFont::Bold, onAccent};
    case TextRole::headlineMedium: return {22, QFont::Bold, onAccent};
    case TextRole::titleLarge: return {18, QFont::DemiBold, onAccent};
    case TextRole::titleMedium: return {16, QFont::Medium, onAccent};
    case TextRole::bodyLarge: return {15, QFont::Normal, onAccent};
    case TextRole::bodyMedium: return {14, QFont::Normal, textSecondary};
    case TextRole::bodySmall: return {12, QFont::Normal, textDim};
    case TextRole::labelLarge: return {15, QFont::DemiBold, onAccent};
    }
    return {15, QFont::Normal, onAccent};
}

QString disabledSelectors(const QStringList &selectors)
{
    QStringList out;
    for (const QString &selector : selectors)
        out.append(selector + QStringLiteral(":disabled"));
    return out.join(QStringLiteral(", "));
}

// Last in the theme, each at least as specific as the rule that colours its
// controls: of two rules as specific, the later wins.
QString disabledLooks()
{
    return QStringLiteral("QPushButton:disabled { background-color: %1; }"
                          "QPushButton[flat=\"true\"]:disabled { background-color: transparent; }")
               .arg(divider.name())
        + disabledTextRule({QStringLiteral("QPushButton"), QStringLiteral("QPushButton[flat=\"true\"]"),
                            QStringLiteral("QToolButton")})
        + disabledInputRule({QStringLiteral("QLineEdit"), QStringLiteral("QTextEdit"), QStringLiteral("QPlainTextEdit"),
                             QStringLiteral("QSpinBox"), QStringLiteral("QDoubleSpinBox"), QStringLiteral("QComboBox")});
}
} // namespace

QString disabledTextRule(const QStringList &selectors)
{
    return disabledSelectors(selectors) + QStringLiteral(" { color: %1; }").arg(textDim.name());
}

QString disabledInputRule(const QStringList &selectors)
{
    return disabledSelectors(selectors)
        + QStringLiteral(" { background-color: %1; color: %2; }").arg(surface.name(), textDim.name());
}

QStringList fontFamilies()
{
    return {QStringLiteral("PingFang SC"), QStringLiteral("Heiti SC"), QStringLiteral("STHeiti"),
            QStringLiteral("WenQuanYi Micro Hei")};
}

QFont font(double pixelSize, QFont::Weight weight)
{
    QFont f;
    f.setFamilies(fontFamilies());
    // Points at 96 dpi keep the fractional logical sizes (32.2, 17.25, …) that pixel sizes would round.
    f.setPointSizeF(pixelSize * 72.0 / 96.0);
    f.setWeight(weight);
    return f;
}

QFont font(TextRole role)
{
    const RoleSpec s = spec(role);
    return font(s.baseSize * textScale, s.weight);
}

QColor textColor(TextRole role)
{
    return spec(role).colour;
}

QColor changeColour(double change)
{
    return change > 0 ? rising : change < 0 ? falling : onAccent;
}

void applyText(QWidget *widget, const QFont &font, const QColor &colour)
{
    widget->setFont(font);
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::Text, colour);
    widget->setPalette(p);
}

void applyTextRole(QWidget *widget, TextRole role)
{
    applyText(widget, font(role), textColor(role));
}

QPalette palette()
{
    QPalette p;
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::WindowText, onAccent);
    p.setColor(QPalette::Base, card);
    p.setColor(QPalette::AlternateBase, surface);
    p.setColor(QPalette::Text, onAccent);
    p.setColor(QPalette::PlaceholderText, textDim);
    p.setColor(QPalette::Button, accent);
    p.setColor(QPalette::ButtonText, onAccent);
    p.setColor(QPalette::BrightText, error);
    p.setColor(QPalette::Highlight, accent);
    p.setColor(QPalette::HighlightedText, onAccent);
    p.setColor(QPalette::Link, accent);
    p.setColor(QPalette::ToolTipBase, card);
    p.setColor(QPalette::ToolTipText, onAccent);
    p.setColor(QPalette::Light, card);
    p.setColor(QPalette::Midlight, divider);
    p.setColor(QPalette::Mid, divider);
    p.setColor(QPalette::Dark, surface);
    p.setColor(QPalette::Shadow, surfaceDim);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, textDim);
    p.setColor(QPalette::Disabled, QPalette::Button, divider);
    return p;
}

namespace {
// Scroll bars, their own block: a slim rounded handle on a see-through groove, no arrows.
QString scrollBarRules()
{
    return QStringLiteral(
               "QScrollBar:vertical { background: transparent; width: %1px; margin: 0; border: none; }"
               "QScrollBar:horizontal { background: transparent; height: %1px; margin: 0; border: none; }"
               "QScrollBar::handle:vertical { background-color: %2; border-radius: %3px; min-height: 24px; }"
               "QScrollBar::handle:horizontal { background-color: %2; border-radius: %3px; min-width: 24px; }"
               "QScrollBar::handle:hover, QScrollBar::handle:pressed { background-color: %4; }"
               "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; background: none; }"
               "QScrollBar::add-page, QScrollBar::sub-page { background: none; }")
        .arg(scrollBarWidth)
        .arg(scrollBarHandle.name())
        .arg(scrollBarWidth / 2)
        .arg(textDim.name());
}
} // namespace

QString styleSheet()
{
    return QStringLiteral(
               "QLineEdit, QTextEdit, QPlainTextEdit, QSpinBox, QDoubleSpinBox, QComboBox {"
               " background-color: %1; color: white; border: 1.5px solid transparent; border-radius: 4px;"
               " padding: 6px 8px; }"
               "QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus, QSpinBox:focus,"
               " QDoubleSpinBox:focus, QComboBox:focus { border: 1.5px solid %2; }"
               "QPushButton { background-color: %2; color: white; border: none; border-radius: 4px;"
               " padding: 8px 16px; }"
               "QPushButton[flat=\"true\"] { background-color: transparent; color: %2; }"
               "QFrame[frameShape=\"4\"] { border: none; background-color: %3; max-height: 1px; }"
               "QFrame[frameShape=\"5\"] { border: none; background-color: %3; max-width: 1px; }")
        .arg(card.name(), accent.name(), divider.name())
        + scrollBarRules() + disabledLooks();
}

void apply(QApplication &app)
{
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    app.setPalette(palette());
    app.setFont(font(TextRole::bodyMedium));
    app.setStyleSheet(styleSheet());
}

} // namespace Theme
