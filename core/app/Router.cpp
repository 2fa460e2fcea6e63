/*
 * Turns locations into pages on one stack. A navigation by location is parsed, redirected by the
 * guard where the login state demands it, built by the factory registered for its path, shown, and
 * announced with navigated(). The list of locations runs parallel to the stack, one entry for each
 * page, so a change to one needs the same change to the other. A path opened before its factory is
 * registered shows the error page.
 */
#include "core/app/Router.h"

#include "core/base/AppError.h"
#include "core/base/Log.h"
#include "core/storage/PlatformChannels.h"
#include "core/base/Spawn.h"
#include "core/ui/WindowOverlay.h"

#include <QLabel>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {
const QString adminTitle = QStringLiteral("Lumeron后台管理");
const QString userTitle = QStringLiteral("Lumeron");
// Ends the loop in resolve() should the guard's answers ever form a circle.
constexpr int maxRedirects = 5;
} // namespace

RouteLocation RouteLocation::parse(const QString &location)
{
    const QUrl url(location.isEmpty() ? QStringLiteral("/") : location);
    RouteLocation out;
    // A location that is only a query, such as "?a=1", still gets the path "/".
    out.path = url.path().isEmpty() ? QStringLiteral("/") : url.path();
    out.query = QUrlQuery(url);
    return out;
}

QString RouteLocation::parameter(const QString &name) const
{
    // A missing parameter and an empty one both give empty text. QUrlQuery leaves "+" as a plus
    // sign; a space has to come as "%20".
    return query.queryItemValue(name, QUrl::FullyDecoded);
}

QString RouteLocation::toString() const
{
    const QString q = query.toString(QUrl::FullyEncoded);
    return q.isEmpty() ? path : path + QLatin1Char('?') + q;
}

Router::Router(AppContext &) {}

Router::~Router()
{
    delete m_stack; // a stack never given a parent
}

const QStringList &Router::paths()
{
    static const QStringList table = {
        QStringLiteral("/login"),   QStringLiteral("/register"), QStringLiteral("/forgot-password"),
        QStringLiteral("/"),        QStringLiteral("/kline"),    QStringLiteral("/ai"),
        QStringLiteral("/ranking"), QStringLiteral("/agreement"), QStringLiteral("/privacy"),
        QStringLiteral("/message"), QStringLiteral("/video"),    QStringLiteral("/admin/login"),
        QStringLiteral("/admin"),
    };
    return table;
}

bool Router::isPublicPath(const QString &path)
{
    static const QStringList publicPaths = {QStringLiteral("/login"), QStringLiteral("/register"),
                                            QStringLiteral("/forgot-password"), QStringLiteral("/agreement"),
                                            QStringLiteral("/privacy")};
    return publicPaths.contains(path);
}

bool Router::isAdminArea(const QString &path)
{
    // A plain prefix test, so "/admin/login" belongs to the area too and guard() has to except it
    // by name.
    return path.startsWith(QStringLiteral("/admin"));
}

QString Router::titleFor(const QString &path)
{
    return isAdminArea(path) ? adminTitle : userTitle;
}

void Router::setPageFactory(const QString &path, PageFactory factory)
{
    // A second factory for the same path replaces the first.
    m_factories.insert(path, std::move(factory));
}

// Returns the path to go to instead, or empty text to let the path through. It also sets the
// window title, so calling it is more than a question.
QString Router::guard(const QString &path)
{
    const bool user = isUserLoggedIn();
    const bool admin = isOperatorLoggedIn();
    const bool publicPath = isPublicPath(path);
    const bool adminArea = isAdminArea(path);

    // Set before a redirect is decided; the redirect's target passes through here again and sets
    // its own title after this one.
    setWindowTitle(titleFor(path));

    // The admin area has its own login and is left to the tests below: "/admin" with neither login
    // gives "/admin/login", not "/login".
    if (!user && !publicPath && !adminArea)
        return QStringLiteral("/login");
    if (user && path == QStringLiteral("/login"))
        return QStringLiteral("/");
    if (adminArea && path != QStringLiteral("/admin/login") && !admin)
        return QStringLiteral("/admin/login");
    if (path == QStringLiteral("/admin/login") && admin)
        return QStringLiteral("/admin");
    return {};
}

void Router::setWindowTitle(const QString &title)
{
    // Without the plug-in the title is left alone, and navigation does not depend on it.
    if (!PlatformChannels::instance().has(channels::windowManager))
        return;
    spawn(PlatformChannels::instance().invoke(channels::windowManager, QStringLiteral("setTitle"),
                                              {{QStringLiteral("title"), title}}),
          QStringLiteral("[App] setTitle failed: "));
}

// Logged out, "/kline?x=1" becomes "/login" in the first round, and the second round lets that
// through. The target is parsed from the redirect alone, so the query "x=1" is dropped.
RouteLocation Router::resolve(const QString &location)
{
    RouteLocation target = RouteLocation::parse(location);
    for (int i = 0; i < maxRedirects; ++i) {
        const QString redirect = guard(target.path);
        if (redirect.isEmpty() || redirect == target.path)
            break;
        target = RouteLocation::parse(redirect);
    }
    return target;
}

QStackedWidget *Router::view()
{
    // Created on first need, whether by RootApp, which puts it into its layout, or by a navigation
    // that comes earlier.
    if (!m_stack)
        m_stack = new QStackedWidget;
    return m_stack;
}

// Gives a widget in each case it handles: an unknown path, a missing factory, a factory that
// returns null and one that throws a std::exception all end in an error page, so callers add the
// result unchecked.
QWidget *Router::buildPage(const RouteLocation &location)
{
    if (!paths().contains(location.path))
        return errorPage(QStringLiteral("no route for %1").arg(location.path));
    const auto factory = m_factories.constFind(location.path);
    if (factory == m_factories.constEnd())
        return errorPage(QStringLiteral("no page for %1").arg(location.path)); // a way back is the error page's
    try {
        if (QWidget *page = (*factory)(location))
            return page;
        return errorPage(QStringLiteral("no page for %1").arg(location.path));
    } catch (const std::exception &e) {
        return errorPage(errorText(e));
    }
}

QWidget *Router::errorPage(const QString &error)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("errorPage"));
    auto *layout = new QVBoxLayout(page);
    auto *title = new QLabel(QStringLiteral("页面不存在"), page);
    title->setObjectName(QStringLiteral("errorTitle"));
    // The error can contain the requested path; as plain text, markup in it is shown and not
    // interpreted.
    title->setTextFormat(Qt::PlainText);
    auto *message = new QLabel(QStringLiteral("路由错误: ") + error, page);
    message->setObjectName(QStringLiteral("errorMessage"));
    message->setTextFormat(Qt::PlainText);
    message->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    layout->addWidget(message, 1);
    return page;
}

void Router::go(const QString &location)
{
    const RouteLocation target = resolve(location);
    QStackedWidget *stack = view();
    QWidget *page = buildPage(target);
    stack->addWidget(page);
    stack->setCurrentWidget(page);
    // The new page is last, so removing from the front leaves just that one: A, B, C loses A, then
    // B.
    while (stack->count() > 1) {
        QWidget *old = stack->widget(0);
        stack->removeWidget(old);
        // Deleted later, because the call may come from a button on this very page, whose handler
        // is still running.
        old->deleteLater();
    }
    m_locations = {target};
    emit navigated(target.toString());
}

void Router::resetTo(const QString &location)
{
    // go() swaps only the pages of the stack, so overlays on the window need this step. It comes
    // first so that one opened by the new page is not dismissed with the old ones.
    WindowOverlay::dismissAll(view()->window());
    go(location);
}

void Router::push(const QString &location)
{
    const RouteLocation target = resolve(location);
    QStackedWidget *stack = view();
    QWidget *page = buildPage(target);
    // The page below stays alive in the stack, and pop() shows it again as it was left.
    stack->addWidget(page);
    stack->setCurrentWidget(page);
    m_locations.append(target);
    emit navigated(target.toString());
}

// Shows a ready-made page, which the stack then owns. No guard runs and navigated() is not
// emitted.
void Router::pushPage(QWidget *page)
{
    if (!page)
        return;
    QStackedWidget *stack = view();
    stack->addWidget(page);
    stack->setCurrentWidget(page);
    // The page has no location of its own, so the current one is repeated to keep the list in
    // step: "/" becomes "/", "/", and canPop() turns true.
    m_locations.append(currentLocation());
}

// Swaps the top page and keeps the depth: "/", "/video" replaced with "/ai" gives "/", "/ai". On
// an empty stack it acts like push().
void Router::replace(const QString &location)
{
    const RouteLocation target = resolve(location);
    QStackedWidget *stack = view();
    QWidget *old = stack->count() > 0 ? stack->widget(stack->count() - 1) : nullptr;
    QWidget *page = buildPage(target);
    stack->addWidget(page);
    stack->setCurrentWidget(page);
    if (old) {
        stack->removeWidget(old);
        old->deleteLater();
    }
    if (!m_locations.isEmpty())
        m_locations.removeLast();
    m_locations.append(target);
    emit navigated(target.toString());
}

bool Router::canPop() const
{
    // The last page cannot be popped, so the window is not left empty.
    return m_locations.size() > 1;
}

void Router::popOrGoHome()
{
    // A page reached through go() has nothing below it; going back from there leads home.
    if (canPop())
        pop();
    else
        go(QStringLiteral("/"));
}

void Router::pop()
{
    if (!canPop())
        return;
    QStackedWidget *stack = view();
    QWidget *top = stack->widget(stack->count() - 1);
    // Removed at once, so the count below is right, although the page itself is deleted later.
    stack->removeWidget(top);
    top->deleteLater();
    m_locations.removeLast();
    stack->setCurrentIndex(stack->count() - 1);
    // No guard runs on the way back, so the title of the uncovered page has to be set here.
    setWindowTitle(titleFor(m_locations.last().path));
    emit navigated(m_locations.last().toString());
}

QWidget *Router::currentPage() const
{
    return m_stack ? m_stack->currentWidget() : nullptr;
}

RouteLocation Router::currentLocation() const
{
    // Before the first navigation this is "/", which is also what pushPage() would then record.
    return m_locations.isEmpty() ? RouteLocation::parse(QStringLiteral("/")) : m_locations.last();
}

int Router::depth() const
{
    // Pages added by pushPage() count as well.
    return int(m_locations.size());
}
