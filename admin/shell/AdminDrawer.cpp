/*
 * Lays a panel with a heading and the module menu over the left edge of the window. The
 * constructor builds everything and open() then shows it; a chosen entry dismisses the overlay and
 * passes its index to the callback. The list and the selection are handed over once, at
 * construction, so later changes to the caller's modules do not reach an open drawer.
 */
#include "admin/shell/AdminDrawer.h"

#include "admin/shell/AdminSideMenu.h"
#include "core/ui/Theme.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

AdminDrawer::AdminDrawer(QWidget *context, const QList<AdminModule> &modules, int selected,
                         std::function<void(int)> onChoose)
    : WindowOverlay(context, true), m_panel(new QWidget(this)), m_menu(new AdminSideMenu(m_panel))
{
    setObjectName(QStringLiteral("adminDrawer"));
    m_panel->setObjectName(QStringLiteral("adminDrawerPanel"));
    m_panel->setAttribute(Qt::WA_StyledBackground);
    m_panel->setStyleSheet(QStringLiteral("#adminDrawerPanel { background-color: %1; }").arg(Theme::surface.name()));
    setPanel(m_panel);

    auto *column = new QVBoxLayout(m_panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *heading = new QLabel(QStringLiteral("管理菜单"), m_panel);
    heading->setObjectName(QStringLiteral("adminDrawerHeading"));
    heading->setTextFormat(Qt::PlainText);
    Theme::applyText(heading, Theme::font(18, QFont::Bold), Theme::onAccent);
    auto *headingRow = new QVBoxLayout;
    headingRow->setContentsMargins(16, 24, 16, 16);
    headingRow->addWidget(heading);
    column->addLayout(headingRow);
    auto *divider = new QFrame(m_panel);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background-color: %1;").arg(Theme::divider.name()));
    column->addWidget(divider);
    m_menu->setModules(modules, selected);
    column->addWidget(m_menu, 1);

    // Dismisses first, so the drawer is already closing when the callback switches the page. An
    // empty callback is allowed and only closes the drawer.
    connect(m_menu, &AdminSideMenu::entryChosen, this, [this, onChoose = std::move(onChoose)](int index) {
        dismiss();
        if (onChoose)
            onChoose(index);
    });
}

void AdminDrawer::open()
{
    // Focus is requested after showing, so that key presses go to the overlay instead of the page
    // below.
    showOverWindow();
    setFocus();
}

// The panel takes 304 pixels but leaves at least 56 free: a window 800 wide gives 304, one 320
// wide gives 264. Below 56 the inner max stops the width at 0 instead of going negative.
void AdminDrawer::resizeEvent(QResizeEvent *event)
{
    WindowOverlay::resizeEvent(event);
    // Some of the page stays visible beside the drawer, as a place to close it.
    m_panel->setGeometry(0, 0, std::min(panelWidth, std::max(0, width() - 56)), height());
}
