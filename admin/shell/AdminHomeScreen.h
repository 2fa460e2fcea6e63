#pragma once

#include "admin/shell/AdminPermissions.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class AdminDrawer;
class AdminSideMenu;
class LineLimitedLabel;
class OperatorSession;
class QLabel;
class QMenu;
class QStackedWidget;
class QToolButton;

// "/admin": the back office's frame. It follows the operator session: the
// frame while an operator is held, else a waiting page and a move to
// "/admin/login" after the frame; the "登录已过期" dialog when the server
// refused the stored operator token. From 600 px wide a side menu sits beside
// the module's page; below, a drawer and a pop-up menu hold the modules.
class AdminHomeScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int wideFrom = 600;
    static constexpr int sideMenuWidth = 200;

    explicit AdminHomeScreen(QWidget *parent = nullptr);
    ~AdminHomeScreen() override;

    // The session-lost hook: expires the session and raises the dialog once.
    void onSessionLost();
    // The logout button: asks, then signs out and goes to "/admin/login".
    QCoro::Task<> confirmLogout();

    void selectModule(int index);
    int selectedModuleIndex() const { return m_selected; }
    QList<AdminModule> shownModules() const { return m_modules; }
    bool isNarrow() const { return m_narrow; }
    bool showsFrame() const;
    bool showsNoPermission() const;

    LineLimitedLabel *title() const { return m_title; }
    QToolButton *drawerButton() const { return m_drawerButton; }
    QToolButton *moduleMenuButton() const { return m_moduleMenuButton; }
    QToolButton *logoutButton() const { return m_logoutButton; }
    AdminSideMenu *sideMenu() const { return m_sideMenu; }
    AdminDrawer *drawer() const;
    QMenu *moduleMenu() const;
    // The selected module's page; null when none is shown.
    QWidget *modulePage() const { return m_page; }

    void openDrawer();
    void openModuleMenu();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildFrame();
    QWidget *buildAppBar();
    QWidget *buildNoPermission();
    QWidget *buildWaiting();
    void rebuild();
    void showFrame();
    void applyLayout();
    void showPage();
    void scheduleAfterFrame();
    void afterFrame();
    void showExpiryDialog(QWidget *context);
    bool isMounted() const;

    QPointer<OperatorSession> m_session;
    QList<AdminModule> m_modules;
    int m_selected = 0;
    bool m_expiryDialogShown = false;
    bool m_narrow = false;
    bool m_afterFrameScheduled = false;
    bool m_dialogPending = false;
    bool m_loginPending = false;

    QStackedWidget *m_states = nullptr;
    QWidget *m_waiting = nullptr;
    QWidget *m_frame = nullptr;
    LineLimitedLabel *m_title = nullptr;
    QToolButton *m_drawerButton = nullptr;
    QToolButton *m_moduleMenuButton = nullptr;
    QToolButton *m_logoutButton = nullptr;
    AdminSideMenu *m_sideMenu = nullptr;
    QWidget *m_sideDivider = nullptr;
    QStackedWidget *m_body = nullptr;
    QWidget *m_noPermission = nullptr;
    QPointer<QWidget> m_page;
    QString m_pageModuleId;
    QPointer<AdminDrawer> m_drawer;
    QPointer<QMenu> m_moduleMenu;
};
