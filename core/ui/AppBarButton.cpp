/*
 * Builds a fixed-size, flat tool button in one call; the parent passed in owns it, and connecting
 * its click is left to the caller.
 */
#include "core/ui/AppBarButton.h"

#include "core/ui/Theme.h"

QToolButton *appBarButton(const QString &objectName, LineIcon icon, const QString &toolTip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setToolTip(toolTip);
    button->setIcon(lineIcon(icon, Theme::onAccent, 24));
    button->setIconSize(QSize(24, 24));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(40, 40);
    return button;
}
