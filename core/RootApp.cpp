#include "core/RootApp.h"

#include "core/AppContext.h"
#include "core/ConnectionStateProvider.h"
#include "core/DragScrolling.h"
#include "core/RootState.h"
#include "core/SessionGuard.h"
#include "core/Theme.h"

#include <QApplication>
#include <QLocale>
#include <QMainWindow>
#include <QStackedWidget>
#include <QVBoxLayout>

RootApp::RootApp(QWidget *parent) : QWidget(parent), m_pages(new QStackedWidget(this))
{
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);

    // Until the route table lands, one empty page on the background.
    auto *empty = new QWidget;
    empty->setAutoFillBackground(true);
    m_pages->addWidget(empty);

    // Created with the first build, as the home page's status dot reads it.
    AppContext::instance().get<ConnectionStateProvider>();
    installSessionGuard(AppContext::instance());
    m_state = new RootState([this] { return currentPage(); }, this);
}

QWidget *RootApp::currentPage() const
{
    return m_pages->currentWidget();
}

RootApp *runRootApp(QMainWindow *window)
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (app)
        Theme::apply(*app);
    QGuiApplication::setApplicationDisplayName(RootApp::title());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    DragScrolling::install();

    auto *root = new RootApp;
    window->setCentralWidget(root);
    window->show();
    return root;
}
