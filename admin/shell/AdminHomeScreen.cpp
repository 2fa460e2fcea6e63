/*
 * Shows the operator's home: a waiting page, or a frame with an app bar and the page of the
 * selected module. rebuild() picks the state from the session, at construction and whenever the
 * session changes, and fills m_modules, from which the side menu, the drawer and the popup menu
 * are built. A choice in any of these three ends in selectModule, which swaps the page. Moves to
 * the login and the expiry dialog are not carried out on the spot: they are noted in pending flags
 * and done together by afterFrame on a later turn of the event loop.
 */
#include "admin/shell/AdminHomeScreen.h"

#include "admin/shell/AdminDrawer.h"
#include "admin/shell/AdminModulePages.h"
#include "admin/shell/AdminSideMenu.h"
#include "core/app/AppContext.h"
#include "core/app/Router.h"
#include "core/base/Spawn.h"
#include "core/link/SocketService.h"
#include "core/session/OperatorSession.h"
#include "core/ui/AppBarButton.h"
#include "core/ui/ConfirmDialog.h"
#include "core/ui/LineIcon.h"
#include "core/ui/LineLimitedLabel.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/PlainLabel.h"
#include "core/ui/ProgressSpinner.h"
#include "core/ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

namespace {

constexpr int appBarHeight = 56;
const QString loginPath = QStringLiteral("/admin/login");

// Without a focus policy, a click on a bar button leaves the keyboard focus where it was, for
// example in a module's input field.
QToolButton *focuslessBarButton(const QString &objectName, LineIcon icon, const QString &toolTip, QWidget *parent)
{
    QToolButton *button = appBarButton(objectName, icon, toolTip, parent);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}
} // namespace

AdminHomeScreen::AdminHomeScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("adminHomeScreen"));
    AppContext &context = AppContext::instance();
    context.get<SocketService>();
    m_session = &context.get<OperatorSession>();
    QPointer<AdminHomeScreen> self(this);
    // Registered under this screen as the key; the destructor releases it with the same key.
    m_session->takeSessionLost(this, [self] {
        if (self)
            self->onSessionLost();
    });

    m_states = new QStackedWidget(this);
    m_waiting = buildWaiting();
    m_frame = buildFrame();
    m_states->addWidget(m_waiting);
    m_states->addWidget(m_frame);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_states);

    connect(m_session, &OperatorSession::changed, this, &AdminHomeScreen::rebuild);
    // Has to come after the pages are built, since rebuild and the methods it calls use the stack,
    // title and menus without null checks.
    rebuild();
}

AdminHomeScreen::~AdminHomeScreen()
{
    if (m_session)
        m_session->releaseSessionLost(this);
    if (m_drawer)
        m_drawer->dismiss();
}

QWidget *AdminHomeScreen::buildWaiting()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("adminWaiting"));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new ProgressSpinner(36, Theme::accent, page), 0, Qt::AlignCenter);
    return page;
}

QWidget *AdminHomeScreen::buildFrame()
{
    auto *frame = new QWidget;
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildAppBar());

    m_body = new QStackedWidget(frame);
    m_noPermission = buildNoPermission();
    // The order matters: the no-permission page is index 0 and the module area added below is
    // index 1, which showPage addresses by number.
    m_body->addWidget(m_noPermission);

    auto *moduleArea = new QWidget;
    auto *row = new QHBoxLayout(moduleArea);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_sideMenu = new AdminSideMenu(moduleArea);
    m_sideMenu->setObjectName(QStringLiteral("adminSideMenu"));
    m_sideMenu->setFixedWidth(sideMenuWidth);
    connect(m_sideMenu, &AdminSideMenu::entryChosen, this, &AdminHomeScreen::selectModule);
    row->addWidget(m_sideMenu);
    m_sideDivider = new QWidget(moduleArea);
    m_sideDivider->setFixedWidth(1);
    m_sideDivider->setAutoFillBackground(true);
    m_sideDivider->setStyleSheet(QStringLiteral("background-color: %1;").arg(Theme::divider.name()));
    row->addWidget(m_sideDivider);
    auto *pageHost = new QWidget(moduleArea);
    // showPage finds this widget by its object name and adds the module page to its layout, so the
    // name has to match there.
    pageHost->setObjectName(QStringLiteral("adminPageHost"));
    auto *hostLayout = new QVBoxLayout(pageHost);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    row->addWidget(pageHost, 1);
    m_body->addWidget(moduleArea);

    column->addWidget(m_body, 1);
    return frame;
}

QWidget *AdminHomeScreen::buildAppBar()
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("adminAppBar"));
    bar->setFixedHeight(appBarHeight);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(4);

    m_drawerButton = focuslessBarButton(QStringLiteral("adminDrawerButton"), LineIcon::menu, QStringLiteral("菜单"), bar);
    connect(m_drawerButton, &QToolButton::clicked, this, &AdminHomeScreen::openDrawer);
    row->addWidget(m_drawerButton);
    row->addSpacing(8);

    // One line, cut with an ellipsis: a long operator name must not hold the window wide.
    m_title = new LineLimitedLabel(1, bar);
    Theme::applyText(m_title, Theme::font(Theme::TextRole::titleLarge), Theme::onAccent);
    m_title->setObjectName(QStringLiteral("adminTitle"));
    row->addWidget(m_title, 1);

    m_moduleMenuButton = focuslessBarButton(QStringLiteral("adminModuleMenuButton"), LineIcon::more, QStringLiteral("菜单"), bar);
    m_moduleMenuButton->setStyleSheet(QStringLiteral("QToolButton { padding: 8px; }"));
    connect(m_moduleMenuButton, &QToolButton::clicked, this, &AdminHomeScreen::openModuleMenu);
    row->addWidget(m_moduleMenuButton);

    m_logoutButton = focuslessBarButton(QStringLiteral("adminLogoutButton"), LineIcon::logout, QStringLiteral("退出管理"), bar);
    connect(m_logoutButton, &QToolButton::clicked, this,
            [this] { spawn(confirmLogout(), QStringLiteral("[admin] logout: ")); });
    row->addWidget(m_logoutButton);
    return bar;
}

QWidget *AdminHomeScreen::buildNoPermission()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("adminNoPermission"));
    auto *column = new QVBoxLayout(page);
    column->addStretch();
    column->addWidget(lineIconLabel(LineIcon::lock, Theme::textSecondary, 64, page), 0, Qt::AlignHCenter);
    column->addSpacing(16);
    column->addWidget(plainLabel(QStringLiteral("没有可用的管理权限"), Theme::font(18, QFont::Bold), Theme::onAccent, page), 0,
                      Qt::AlignHCenter);
    column->addSpacing(8);
    column->addWidget(plainLabel(QStringLiteral("请联系超级管理员分配权限"), Theme::font(14), Theme::textSecondary, page), 0,
                      Qt::AlignHCenter);
    column->addStretch();
    return page;
}

AdminDrawer *AdminHomeScreen::drawer() const { return m_drawer; }

QMenu *AdminHomeScreen::moduleMenu() const { return m_moduleMenu; }

bool AdminHomeScreen::showsFrame() const { return m_states->currentWidget() == m_frame; }

bool AdminHomeScreen::showsNoPermission() const { return showsFrame() && m_body->currentWidget() == m_noPermission; }

// Chooses between three outcomes. A newly noticed expiry waits and queues the dialog; a valid
// operator gets the frame; anything else waits and queues the move to the login. An expired
// session whose dialog has already been arranged falls through to the last case.
void AdminHomeScreen::rebuild()
{
    if (!m_session)
        return;
    if (m_session->credentialExpired() && !m_expiryDialogShown) {
        m_expiryDialogShown = true;
        m_dialogPending = true;
        scheduleAfterFrame();
        m_states->setCurrentWidget(m_waiting);
        return;
    }
    if (m_session->operatorInfo() && !m_session->credentialExpired()) {
        m_modules = visibleModules(m_session->operatorInfo());
        // The new list may be shorter than the old one: with 3 modules left, a selection of 4
        // falls back to 0, while 2 is kept.
        if (m_selected >= m_modules.size())
            m_selected = 0;
        showFrame();
        return;
    }
    m_loginPending = true;
    scheduleAfterFrame();
    m_states->setCurrentWidget(m_waiting);
}

// Requires operator information, which is dereferenced without a test; rebuild calls this only
// after checking it. m_modules and m_selected must be up to date as well.
void AdminHomeScreen::showFrame()
{
    m_title->setFullText(QStringLiteral("后台管理 — ") + m_session->operatorInfo()->account);
    m_sideMenu->setModules(m_modules, m_selected);
    showPage();
    applyLayout();
    m_states->setCurrentWidget(m_frame);
}

void AdminHomeScreen::showPage()
{
    if (m_modules.isEmpty()) {
        delete m_page;
        // Forgetting the id makes sure that a page is created again when modules return, even if
        // it is the same module.
        m_pageModuleId.clear();
        m_body->setCurrentWidget(m_noPermission);
        return;
    }
    const QString id = m_modules[m_selected].id;
    // A page is replaced only when the module id differs. A session change that leaves the same
    // module selected therefore keeps the page and what was entered in it, while a different
    // module at the same index gets a new page.
    if (!m_page || m_pageModuleId != id) {
        delete m_page;
        QWidget *host = m_body->widget(1)->findChild<QWidget *>(QStringLiteral("adminPageHost"));
        m_page = createAdminModulePage(id);
        host->layout()->addWidget(m_page);
        m_pageModuleId = id;
    }
    m_body->setCurrentIndex(1);
}

void AdminHomeScreen::selectModule(int index)
{
    // A drawer or menu opened before a rebuild can deliver an index from the earlier list, so it
    // is checked against the current one.
    if (index < 0 || index >= m_modules.size())
        return;
    m_selected = index;
    m_sideMenu->setSelected(index);
    showPage();
}

void AdminHomeScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyLayout();
}

// Below wideFrom the two bar buttons replace the side menu; from that width on, the side menu
// returns. Without modules a narrow window shows neither, as there is nothing to choose. Besides
// resizing, showFrame calls this too, because the module list counts here.
void AdminHomeScreen::applyLayout()
{
    m_narrow = width() < wideFrom;
    const bool menus = m_narrow && !m_modules.isEmpty();
    m_drawerButton->setVisible(menus);
    m_moduleMenuButton->setVisible(menus);
    m_sideMenu->setVisible(!m_narrow);
    m_sideDivider->setVisible(!m_narrow);
    // Once their buttons are hidden, an open drawer or popup would be left over from the other
    // layout, so both are closed.
    if (!menus) {
        if (m_drawer)
            m_drawer->dismiss();
        if (m_moduleMenu)
            m_moduleMenu->close();
    }
}

void AdminHomeScreen::openDrawer()
{
    // The pointer is set while a drawer is open, which keeps a second press from stacking another
    // one.
    if (m_drawer || m_modules.isEmpty())
        return;
    QPointer<AdminHomeScreen> self(this);
    m_drawer = new AdminDrawer(this, m_modules, m_selected, [self](int index) {
        if (self)
            self->selectModule(index);
    });
    m_drawer->open();
}

void AdminHomeScreen::openModuleMenu()
{
    if (m_modules.isEmpty())
        return;
    if (m_moduleMenu)
        m_moduleMenu->close();
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("adminModuleMenu"));
    // The menu deletes itself when closed, so each opening builds a new one from the current
    // modules.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (int i = 0; i < m_modules.size(); ++i) {
        QAction *action = menu->addAction(lineIcon(m_modules[i].icon, Theme::onAccent, AdminSideMenu::entryIconSize),
                                          m_modules[i].title);
        action->setData(i);
        connect(action, &QAction::triggered, this, [this, i] { selectModule(i); });
    }
    m_moduleMenu = menu;
    // Aligns the right edges of menu and button: if the button's lower right corner is at x 390
    // and the menu is 150 wide, the menu starts at 240.
    menu->popup(m_moduleMenuButton->mapToGlobal(QPoint(m_moduleMenuButton->width(), m_moduleMenuButton->height()))
                - QPoint(menu->sizeHint().width(), 0));
}

QCoro::Task<> AdminHomeScreen::confirmLogout()
{
    QPointer<AdminHomeScreen> self(this);
    // Named, not a temporary of the co_await: GCC 12 may destroy such temporaries twice.
    const ConfirmDialogTexts texts{.title = QStringLiteral("提示"), .text = QStringLiteral("确定退出管理后台吗？")};
    const bool confirmed = co_await confirmDialog(this, texts);
    // While the dialog was open, the screen may have been replaced or the session destroyed, so
    // both are tested again before use.
    if (!self || !confirmed || !m_session)
        co_return;
    // If signing out makes rebuild queue a move to the login as well, afterFrame drops it, because
    // the router has replaced this screen by then.
    m_session->signOut();
    AppContext::instance().get<Router>().resetTo(loginPath);
}

void AdminHomeScreen::onSessionLost()
{
    // A screen the router has replaced stays silent, and repeated reports lead to a single dialog.
    if (!isMounted() || m_expiryDialogShown)
        return;
    m_expiryDialogShown = true;
    // Before the session changes: the dialog comes first, then the move to the login.
    m_dialogPending = true;
    scheduleAfterFrame();
    // If this triggers rebuild, m_expiryDialogShown is already set, so rebuild queues the login
    // move instead of a second dialog. The turn scheduled above then handles both.
    if (m_session)
        m_session->expire();
}

// Several requests before the next turn share one timer shot; the pending flags collect what it
// has to do. With this as the context object, the shot is dropped if the screen is destroyed
// first.
void AdminHomeScreen::scheduleAfterFrame()
{
    if (m_afterFrameScheduled)
        return;
    m_afterFrameScheduled = true;
    QTimer::singleShot(0, this, &AdminHomeScreen::afterFrame);
}

void AdminHomeScreen::afterFrame()
{
    m_afterFrameScheduled = false;
    // Both flags are taken and cleared before anything acts on them, so they do not linger when
    // the screen is no longer mounted, and a request made during the move below can schedule a
    // turn of its own.
    const bool dialog = std::exchange(m_dialogPending, false);
    const bool login = std::exchange(m_loginPending, false);
    if (!isMounted())
        return;
    // The session's end closes the modules' dialogs, so the move comes first
    // and the expiry dialog then stands alone over the login screen.
    QWidget *host = window();
    if (login)
        AppContext::instance().get<Router>().resetTo(loginPath);
    // Uses the window read before the move, since this screen may have been taken out of it by
    // resetTo.
    if (dialog)
        showExpiryDialog(host);
}

// The button captures the session and the router but not this screen, which may be gone by the
// time it is pressed. When rebuild noticed the expiry itself, no login move was queued: the screen
// stays on the waiting page and this button makes the move.
void AdminHomeScreen::showExpiryDialog(QWidget *context)
{
    auto *dialog = new OverlayDialog(context, QStringLiteral("登录已过期"),
                                     QStringLiteral("管理员凭证已超过有效期（3天），请重新登录。"), false);
    dialog->setObjectName(QStringLiteral("adminExpiryDialog"));
    QPointer<OperatorSession> session = m_session;
    QPointer<Router> router(&AppContext::instance().get<Router>());
    dialog->addButton(QStringLiteral("重新登录"), [session, router] {
        if (session)
            session->signOut();
        if (router)
            router->resetTo(loginPath);
    });
    dialog->open();
}

// A screen whose parent is not a QStackedWidget, such as one shown on its own, counts as mounted.
bool AdminHomeScreen::isMounted() const
{
    // A page the router has replaced is out of its stack until it is deleted.
    if (auto *stack = qobject_cast<QStackedWidget *>(parentWidget()))
        return stack->indexOf(const_cast<AdminHomeScreen *>(this)) >= 0;
    return true;
}
