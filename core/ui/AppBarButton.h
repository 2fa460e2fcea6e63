#pragma once

#include "core/ui/LineIcon.h"

#include <QToolButton>

// A 40 px button of an app bar: a white 24 px line icon, no frame, a tip.
QToolButton *appBarButton(const QString &objectName, LineIcon icon, const QString &toolTip, QWidget *parent);
