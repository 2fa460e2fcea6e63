#pragma once

#include "core/ui/LabeledTextField.h"
#include "core/ui/LineIcon.h"

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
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

// The pieces of a module page's header bar: the bold title ("留言管理 (共3条)"),
// the search field with its leading icon, and "刷新" as a button or an icon.
QLabel *pageTitle(const QString &objectName, QWidget *parent);
QLineEdit *searchField(const QString &objectName, const QString &placeholder, int width, QWidget *parent,
                       int iconSize = 18);
QPushButton *refreshButton(const QString &objectName, QWidget *parent);
QToolButton *refreshToolButton(const QString &objectName, QWidget *parent);

// The vertical scroll area of a page's card list: no frame, no sideways bar.
QScrollArea *cardScrollArea(const QString &objectName, const QString &styleSheet);
// The trailing row of a paged list while more may come: a centred spinner in
// a row of fixed height, so that the end of a load does not move the scroll place.
QWidget *progressRow(int spinnerSize, QWidget *parent);

// A form's text row: the labelled field added to column, its line edit named.
QLineEdit *addFormField(QVBoxLayout *column, const LabeledTextField::Options &options, const QString &objectName,
                        QWidget *parent);

// The look of the back office's tables: no grid, a line under the header and
// each row, a slim scroll bar.
QString tableStyleSheet();
// The slim vertical scroll bar of the back office's lists.
QString scrollBarStyleSheet();

} // namespace adminUi
