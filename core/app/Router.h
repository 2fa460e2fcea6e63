#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrlQuery>
#include <functional>

class AppContext;
class QStackedWidget;
class QWidget;

// One location of the program: a path and its query parameters (decoded).
struct RouteLocation {
    QString path;
    QUrlQuery query;

    static RouteLocation parse(const QString &location);
    // The parameter's decoded value; the empty text when absent.
    QString parameter(const QString &name) const;
    bool hasParameter(const QString &name) const { return query.hasQueryItem(name); }
    QString toString() const;
};

// The route table, the guard consulted before every navigation, and the page
// stack: go() replaces the stack, push() adds on top, replace() swaps the top,
// pop() goes back.
class Router : public QObject {
    Q_OBJECT
public:
    using PageFactory = std::function<QWidget *(const RouteLocation &)>;

    explicit Router(AppContext &context);
    ~Router() override;

    static const QStringList &paths();
    static bool isPublicPath(const QString &path);
    static bool isAdminArea(const QString &path);
    static QString titleFor(const QString &path);

    // Screens register the page of their path; a path without one shows the error page.
    void setPageFactory(const QString &path, PageFactory factory);

    // The guard's sources; the session providers install them.
    std::function<bool()> isUserLoggedIn = [] { return false; };
    std::function<bool()> isOperatorLoggedIn = [] { return false; };

    // The redirect the guard gives for a path, or the empty text. Sets the window title.
    QString guard(const QString &path);

    void go(const QString &location);
    // As go(), for the end of a session (kick, logout): the sheets and dialogs
    // open over the window belonged to it and close first.
    void resetTo(const QString &location);
    void push(const QString &location);
    // The top page gives way to the new one; the pages under it stay.
    void replace(const QString &location);
    void pop();
    bool canPop() const;
    // A screen's back button: the page beneath, or home when there is none.
    void popOrGoHome();
    // A page without a route of its own (a gallery, a player) goes on top;
    // the location and the window title stay those of the page below. The
    // router owns the page; pop() removes it.
    void pushPage(QWidget *page);

    QStackedWidget *view();
    // The top page: the parent of the root's dialogs.
    QWidget *currentPage() const;
    RouteLocation currentLocation() const;
    int depth() const;

signals:
    void navigated(const QString &location);

private:
    QWidget *buildPage(const RouteLocation &location);
    QWidget *errorPage(const QString &error);
    // Follows the guard's redirects; answers the location to show.
    RouteLocation resolve(const QString &location);
    void setWindowTitle(const QString &title);

    QPointer<QStackedWidget> m_stack;
    QList<RouteLocation> m_locations;
    QHash<QString, PageFactory> m_factories;
};
