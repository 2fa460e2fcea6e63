#include "admin/common/AdminWidgets.h"

#include "core/ui/Theme.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace adminUi {

QLabel *plainLabel(const QString &text, const QFont &font, const QColor &colour, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    Theme::applyText(label, font, colour);
    return label;
}

QPushButton *textButton(const QString &text, QWidget *parent, const QColor &colour)
{
    auto *button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(Theme::font(13, QFont::Medium));
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 4px 8px; }"
                                         "QPushButton:disabled { color: %2; }")
                              .arg((colour.isValid() ? colour : Theme::accent).name(), Theme::textDim.name()));
    return button;
}

QPushButton *iconButton(LineIcon icon, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(lineIcon(icon, Theme::onAccent, 18), text, parent);
    button->setIconSize(QSize(18, 18));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QToolButton *iconToolButton(LineIcon icon, const QString &toolTip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(lineIcon(icon, Theme::onAccent, 22));
    button->setIconSize(QSize(22, 22));
    button->setToolTip(toolTip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace adminUi
