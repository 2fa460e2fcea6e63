#include "core/app/RootApp.h"

#include "core/app/AppContext.h"
#include "core/app/ConnectionStateProvider.h"
#include "core/ui/DragScrolling.h"
#include "core/app/RootState.h"
#include "core/app/Router.h"
#include "core/session/SessionGuard.h"
#include "core/ui/Theme.h"

#include <QApplication>
#include <QLocale>
#include <QMainWindow>
#include <QStackedWidget>
#include <QVBoxLayout>

RootApp::RootApp(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    Router &router = AppContext::instance().get<Router>();
    m_pages = router.view();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);

    // Created with the first build, as the home page's status dot reads it.
    AppContext::instance().get<ConnectionStateProvider>();
    installSessionGuard(AppContext::instance());
    m_state = new RootState([this] { return currentPage(); }, this);
}

QWidget *RootApp::currentPage() const
{
    return m_pages ? m_pages->currentWidget() : nullptr;
}

RootApp *runRootApp(QMainWindow *window)
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (app)
        Theme::apply(*app);
    // No application display name: Qt on X11 would append it to every title
    // that does not end with it, and the titles must reach the window system
    // exactly. The product name is the application name the host sets.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    DragScrolling::install();

    auto *root = new RootApp;
    window->setCentralWidget(root);
    AppContext::instance().get<Router>().go(QStringLiteral("/"));
    window->show();
    return root;
}
