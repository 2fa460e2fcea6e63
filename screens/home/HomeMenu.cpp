/*
 * Builds a pop-up menu from a list of entries and reports the chosen one through a callback. Each
 * entry becomes a button whose object name carries the entry's value, and the lookups by value
 * read that name back. As a popup window it also closes on a click outside, in which case the
 * callback is not called.
 */
#include "screens/home/HomeMenu.h"

#include "core/ui/Theme.h"
#include "screens/home/NewBadge.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int menuWidth = 180;
constexpr int itemPadding = 16;
} // namespace

HomeMenu::HomeMenu(const QList<Entry> &entries, SelectAction onSelect, QWidget *parent)
    : QFrame(parent, Qt::Popup), m_onSelect(std::move(onSelect))
{
    setObjectName(QStringLiteral("homeMenu"));
    // The menu deletes itself once closed, so an opener must not keep a plain pointer to it.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#homeMenu { background-color: %1; border: 1px solid %2; }")
                      .arg(Theme::surface.name(), Theme::divider.name()));
    setMinimumWidth(menuWidth);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(0);
    for (const Entry &entry : entries) {
        auto *item = new QPushButton(this);
        item->setObjectName(QStringLiteral("menu_") + entry.value);
        item->setFlat(true);
        item->setCursor(Qt::PointingHandCursor);
        item->setFixedHeight(itemHeight);
        item->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; border-radius: 0; }"
                                           "QPushButton:hover { background-color: %1; }")
                                .arg(Theme::card.name()));
        auto *row = new QHBoxLayout(item);
        row->setContentsMargins(itemPadding, 0, itemPadding, 0);
        row->setSpacing(6);
        auto *label = new QLabel(entry.label, item);
        label->setTextFormat(Qt::PlainText);
        // The label and the badge let the mouse through, so the button beneath gets the hover and
        // the click.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        Theme::applyTextRole(label, Theme::TextRole::bodyLarge);
        row->addWidget(label);
        if (entry.badge) {
            auto *badge = new NewBadge(item);
            badge->setAttribute(Qt::WA_TransparentForMouseEvents);
            row->addWidget(badge);
        }
        row->addStretch();
        const QString value = entry.value;
        connect(item, &QPushButton::clicked, this, [this, value] {
            // close() schedules the menu's deletion, so the action is copied out first and the
            // member is not needed afterwards.
            const SelectAction onSelect = m_onSelect;
            close();
            if (onSelect)
                onSelect(value);
        });
        column->addWidget(item);
        m_items.append(item);
    }
}

void HomeMenu::popupAt(const QPoint &topRight)
{
    // The size must be final before width() is used. For a point at x = 500 and a width of 180 the
    // left edge lands at 320.
    adjustSize();
    move(topRight - QPoint(width(), 0));
    show();
}

QPushButton *HomeMenu::item(const QString &value) const
{
    // If two entries share a value, the first one is returned.
    for (QPushButton *item : m_items)
        if (item->objectName() == QStringLiteral("menu_") + value)
            return item;
    return nullptr;
}

QStringList HomeMenu::values() const
{
    QStringList out;
    for (QPushButton *item : m_items)
        out.append(item->objectName().mid(5));
    return out;
}
