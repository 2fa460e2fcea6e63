#pragma once

#include "admin/shell/AdminPermissions.h"

#include <QList>
#include <QWidget>

class QPushButton;
class QVBoxLayout;

// The module entries of the back office, one under the other: icon and title
// on a rounded background, the selected one in blue. Used as the wide
// layout's side menu and inside the narrow layout's drawer.
class AdminSideMenu : public QWidget {
    Q_OBJECT
public:
    static constexpr int entryIconSize = 20;

    explicit AdminSideMenu(QWidget *parent = nullptr);

    void setModules(const QList<AdminModule> &modules, int selected);
    void setSelected(int index);
    int selected() const { return m_selected; }

    // The entry of a visible module (object name "adminMenu_" + id); null when not shown.
    QPushButton *entry(const QString &moduleId) const;
    QList<QPushButton *> entries() const { return m_entries; }

signals:
    void entryChosen(int index);

private:
    void restyle();

    QVBoxLayout *m_column;
    QList<AdminModule> m_modules;
    QList<QPushButton *> m_entries;
    int m_selected = 0;
};
