/*
 * Builds the styled widgets and style sheets that pages share, keeping no state between calls.
 * Larger pieces rest on the smaller ones: the title on plainLabel(), the two refresh buttons on
 * the icon buttons, the table's sheet on that of the scroll bar. A widget made with a parent is
 * owned by it; one made without belongs to the caller until it is placed in a parent.
 */
#include "admin/common/AdminWidgets.h"

#include "core/ui/ProgressSpinner.h"
#include "core/ui/Theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace adminUi {

QLabel *plainLabel(const QString &text, const QFont &font, const QColor &colour, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // QLabel guesses the format by default and would draw a text that looks like HTML as markup.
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
    // An invalid colour, the default argument, stands for the accent. The first rule matches a
    // disabled button too, so the one for disabled text has to be added to it.
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 4px 8px; }")
                              .arg((colour.isValid() ? colour : Theme::accent).name())
                          + Theme::disabledTextRule({QStringLiteral("QPushButton")}));
    return button;
}

QPushButton *iconButton(LineIcon icon, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(lineIcon(icon, Theme::onAccent, 18), text, parent);
    // Set to the size given to lineIcon(), as the button would otherwise use the style's own icon
    // size.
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
    // The frame is raised just while the pointer is over the button.
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QLabel *pageTitle(const QString &objectName, QWidget *parent)
{
    // Starts empty: the page sets the text, which may hold a count known after a load.
    QLabel *title = plainLabel(QString(), Theme::font(16, QFont::Bold), Theme::onAccent, parent);
    title->setObjectName(objectName);
    return title;
}

QLineEdit *searchField(const QString &objectName, const QString &placeholder, int width, QWidget *parent, int iconSize)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setFixedWidth(width);
    field->setPlaceholderText(placeholder);
    // The action is connected to nothing here; it serves to show the icon inside the field.
    field->addAction(lineIcon(LineIcon::search, Theme::textSecondary, iconSize), QLineEdit::LeadingPosition);
    return field;
}

QPushButton *refreshButton(const QString &objectName, QWidget *parent)
{
    QPushButton *button = iconButton(LineIcon::refresh, QStringLiteral("刷新"), parent);
    button->setObjectName(objectName);
    return button;
}

QToolButton *refreshToolButton(const QString &objectName, QWidget *parent)
{
    QToolButton *button = iconToolButton(LineIcon::refresh, QStringLiteral("刷新"), parent);
    button->setObjectName(objectName);
    return button;
}

QScrollArea *cardScrollArea(const QString &objectName, const QString &styleSheet)
{
    // Made without a parent, so the caller has to place it in a layout or delete it.
    auto *scroll = new QScrollArea;
    scroll->setObjectName(objectName);
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the width of the viewport. Its minimum width must still fit, because
    // with the horizontal bar off there is no bar to reach what is cut off at the side.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(styleSheet);
    return scroll;
}

QWidget *progressRow(int spinnerSize, QWidget *parent)
{
    auto *row = new QWidget(parent);
    // The height does not follow spinnerSize, so a spinner above 48 px would not fit.
    row->setFixedHeight(48);
    auto *layout = new QHBoxLayout(row);
    layout->addStretch();
    layout->addWidget(new ProgressSpinner(spinnerSize, Theme::accent, row));
    layout->addStretch();
    return row;
}

QLineEdit *addFormField(QVBoxLayout *column, const LabeledTextField::Options &options, const QString &objectName,
                        QWidget *parent)
{
    auto *row = new LabeledTextField(options, parent);
    QLineEdit *field = row->field();
    // The name goes to the line edit inside the row, so a search by it finds the field and not the
    // row.
    field->setObjectName(objectName);
    column->addWidget(row);
    return field;
}

// The colours fill %1 for lines, %2 for heading text and %3 for the header's background. The
// scroll bar's sheet is added after arg(), its own %1 already filled.
QString tableStyleSheet()
{
    // A cell's text has a margin of 4 px of its own: with its padding, it
    // starts 8 px in, as its heading does.
    return QStringLiteral("QTableView { background-color: transparent; color: white; border: none; }"
                          "QTableView::item { border-bottom: 1px solid %1; padding-left: 4px; }"
                          "QHeaderView { background-color: %3; border: none; }"
                          "QHeaderView::section { background-color: %3; color: %2; border: none;"
                          " border-bottom: 1px solid %1; padding-left: 8px; }")
               .arg(Theme::divider.name(), Theme::textSecondary.name(), Theme::background.name())
        + scrollBarStyleSheet();
}

QString scrollBarStyleSheet()
{
    // Zero height removes the arrow buttons, and the page rules leave the track beside the handle
    // unpainted. The minimum height keeps the handle large enough to grab in a long list.
    return QStringLiteral("QScrollBar:vertical { background: transparent; width: 10px; margin: 0; }"
                          "QScrollBar::handle:vertical { background: %1; border-radius: 4px; min-height: 24px; }"
                          "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                          "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
        .arg(Theme::divider.name());
}

} // namespace adminUi
