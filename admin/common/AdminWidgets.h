#pragma once

#include "core/ui/LineIcon.h"

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QPushButton;
class QToolButton;
class QWidget;

// The small pieces the back office's module pages are built of.
namespace adminUi {

// A label of outside or fixed text, never read as markup.
QLabel *plainLabel(const QString &text, const QFont &font, const QColor &colour, QWidget *parent = nullptr);
// A flat text button ("编辑", "删除"), in the accent colour unless given another.
QPushButton *textButton(const QString &text, QWidget *parent = nullptr, const QColor &colour = QColor());
// A button with an icon and a label ("搜索", "刷新", "添加管理员").
QPushButton *iconButton(LineIcon icon, const QString &text, QWidget *parent = nullptr);
// An icon-only button with a tooltip.
QToolButton *iconToolButton(LineIcon icon, const QString &toolTip, QWidget *parent = nullptr);

// The look of the back office's tables: no grid, a line under the header and
// each row, a slim scroll bar.
QString tableStyleSheet();
// The slim vertical scroll bar of the back office's lists.
QString scrollBarStyleSheet();

} // namespace adminUi
