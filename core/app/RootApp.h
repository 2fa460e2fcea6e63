#pragma once

#include <QPointer>
#include <QStackedWidget>
#include <QWidget>

class QMainWindow;
class QStackedWidget;
class RootState;

// The root of the window: the page stack on the theme's background and the
// root state. The route table maps onto the page stack.
class RootApp : public QWidget {
    Q_OBJECT
public:
    explicit RootApp(QWidget *parent = nullptr);

    QStackedWidget *pages() const { return m_pages; }
    // The top page: the context of the root dialogs; null when there is none.
    QWidget *currentPage() const;
    RootState *state() const { return m_state; }

private:
    QPointer<QStackedWidget> m_pages;
    RootState *m_state;
};

// Applies the theme and the application-wide settings, puts the root
// application into the window and shows it.
RootApp *runRootApp(QMainWindow *window);
