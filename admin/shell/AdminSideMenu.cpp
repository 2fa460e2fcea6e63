/*
 * Keeps one button per module in a column and repaints them as the selection moves. A click only
 * emits entryChosen() with the entry's index; the highlight stays put until the receiver calls
 * setSelected() or setModules(). The buttons, the module list and the selected index run in
 * parallel, so they are replaced together.
 */
#include "admin/shell/AdminSideMenu.h"

#include "core/ui/Theme.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int entryHeight = 44;
constexpr int entryMarginX = 8;
const QColor selectedTint(0x21, 0x96, 0xF3, 0x26); // the accent, faint
} // namespace

AdminSideMenu::AdminSideMenu(QWidget *parent) : QWidget(parent), m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(entryMarginX, 8, entryMarginX, 8);
    m_column->setSpacing(2);
    m_column->addStretch();
}

void AdminSideMenu::setModules(const QList<AdminModule> &modules, int selected)
{
    // Modules compare by id alone, so a list with the same ids in the same order keeps its
    // buttons, even if a title or icon differs.
    if (modules == m_modules && m_entries.size() == modules.size()) {
        setSelected(selected);
        return;
    }
    // Deleting a button also takes it out of the layout. Only the constructor's stretch remains,
    // and inserting at i keeps the new entries above it.
    qDeleteAll(m_entries);
    m_entries.clear();
    m_modules = modules;
    for (int i = 0; i < modules.size(); ++i) {
        auto *entry = new QPushButton(modules[i].title, this);
        entry->setObjectName(QStringLiteral("adminMenu_") + modules[i].id);
        entry->setCursor(Qt::PointingHandCursor);
        entry->setFixedHeight(entryHeight);
        entry->setIconSize(QSize(entryIconSize, entryIconSize));
        connect(entry, &QPushButton::clicked, this, [this, i] { emit entryChosen(i); });
        m_column->insertWidget(i, entry);
        m_entries.append(entry);
    }
    m_selected = selected;
    restyle();
}

void AdminSideMenu::setSelected(int index)
{
    m_selected = index;
    restyle();
}

QPushButton *AdminSideMenu::entry(const QString &moduleId) const
{
    for (QPushButton *e : m_entries)
        if (e->objectName() == QStringLiteral("adminMenu_") + moduleId)
            return e;
    return nullptr;
}

void AdminSideMenu::restyle()
{
    // An index outside the list matches no entry, so nothing is highlighted.
    for (int i = 0; i < m_entries.size(); ++i) {
        const bool on = i == m_selected;
        const QColor colour = on ? Theme::accent : Theme::textSecondary;
        QPushButton *entry = m_entries[i];
        entry->setIcon(lineIcon(m_modules[i].icon, colour, entryIconSize));
        entry->setFont(Theme::font(14, on ? QFont::DemiBold : QFont::Normal));
        entry->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 0 12px; border: none;"
                                            " border-radius: 8px; background-color: %1; color: %2; }"
                                            "QPushButton:hover { background-color: %3; }")
                                 .arg(on ? selectedTint.name(QColor::HexArgb) : QStringLiteral("transparent"),
                                      on ? Theme::accent.name() : Theme::onAccent.name(),
                                      on ? selectedTint.name(QColor::HexArgb) : Theme::card.name()));
    }
}
