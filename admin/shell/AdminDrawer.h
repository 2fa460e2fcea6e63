#pragma once

#include "admin/shell/AdminPermissions.h"
#include "core/ui/WindowOverlay.h"

#include <functional>

class AdminSideMenu;

// The narrow layout's side drawer: a panel along the left edge of the window
// with the heading "管理菜单" and the module entries. Choosing an entry closes
// it and hands over the entry's index; a press beside it or Escape closes it.
class AdminDrawer : public WindowOverlay {
    Q_OBJECT
public:
    static constexpr int panelWidth = 304;

    AdminDrawer(QWidget *context, const QList<AdminModule> &modules, int selected, std::function<void(int)> onChoose);

    void open();
    AdminSideMenu *menu() const { return m_menu; }
    QWidget *panel() const { return m_panel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_panel;
    AdminSideMenu *m_menu;
};
