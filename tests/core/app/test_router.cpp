/*
 * Checks the router's guards, page stack, query parameters, titles and error page without showing
 * a window. Login state comes from callbacks that each test replaces, and titles are recorded by a
 * handler on the window manager channel. Location, depth and current page are read straight after
 * a navigation call, whereas titles are waited for because they travel through an asynchronous
 * channel. Each test makes its own AppContext and so starts with a fresh router.
 */
#include "core/app/AppContext.h"
#include "core/storage/PlatformChannels.h"
#include "core/app/Router.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QTest>

class TestRouter : public QObject {
    Q_OBJECT

    QStringList m_titles;

private slots:
    void init()
    {
        m_titles.clear();
        PlatformChannels::instance().registerChannel(
            channels::windowManager, [this](QString method, QVariantMap args) -> QCoro::Task<QVariant> {
                // Other window manager methods get the same empty answer but are not recorded.
                if (method == QStringLiteral("setTitle"))
                    m_titles.append(args.value(QStringLiteral("title")).toString());
                co_return QVariant();
            });
    }
    void cleanup() { PlatformChannels::instance().unregisterChannel(channels::windowManager); }

    void guard_data()
    {
        QTest::addColumn<bool>("user");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("landsOn");
        QTest::addColumn<QString>("title");
        const QString lumeron = QStringLiteral("Lumeron");
        const QString back = QStringLiteral("Lumeron后台管理");
        QTest::newRow("start without a session") << false << false << "/" << "/login" << lumeron;
        QTest::newRow("logged in opens login") << true << false << "/login" << "/" << lumeron;
        QTest::newRow("agreement is public") << false << false << "/agreement" << "/agreement" << lumeron;
        QTest::newRow("privacy is public") << false << false << "/privacy" << "/privacy" << lumeron;
        // The query doesn't hide the path from the guard: "/kline?code=600000" is judged as
        // "/kline" and lands on "/login".
        QTest::newRow("kline needs a user") << false << false << "/kline?code=600000" << "/login" << lumeron;
        QTest::newRow("admin without operator") << false << false << "/admin" << "/admin/login" << back;
        // The admin area looks at the operator alone: an operator without a user gets in, while
        // the row above, with neither, ends on "/admin/login".
        QTest::newRow("admin without user but operator") << false << true << "/admin" << "/admin" << back;
        QTest::newRow("operator opens admin login") << true << true << "/admin/login" << "/admin" << back;
        QTest::newRow("user pages need no operator") << true << false << "/video" << "/video" << lumeron;
    }
    void guard()
    {
        QFETCH(bool, user);
        QFETCH(bool, admin);
        QFETCH(QString, location);
        QFETCH(QString, landsOn);
        QFETCH(QString, title);
        AppContext context;
        Router &router = context.get<Router>();
        // Set before go(), because the guard asks these callbacks while it navigates.
        router.isUserLoggedIn = [user] { return user; };
        router.isOperatorLoggedIn = [admin] { return admin; };
        router.go(location);
        QCOMPARE(router.currentLocation().path, landsOn);
        QTRY_VERIFY(!m_titles.isEmpty());
        // Compares the last title, the one that stays in the window, whatever was sent before it.
        QCOMPARE(m_titles.last(), title);
    }

    void titleFollowsBackToUserArea()
    {
        AppContext context;
        Router &router = context.get<Router>();
        router.isUserLoggedIn = [] { return true; };
        router.go(QStringLiteral("/admin"));
        // value(0) gives an empty string as long as the list is empty, so it can be polled; last()
        // needs at least one entry, which is certain by the second check.
        QTRY_COMPARE(m_titles.value(0), QStringLiteral("Lumeron后台管理"));
        router.go(QStringLiteral("/"));
        QTRY_COMPARE(m_titles.last(), QStringLiteral("Lumeron"));
    }

    void queryParameters()
    {
        AppContext context;
        Router &router = context.get<Router>();
        router.isUserLoggedIn = [] { return true; };
        // Starts with a value no route delivers, so finding it empty later proves that the factory
        // ran and that a missing parameter reads as empty.
        QString seenCode = QStringLiteral("unset");
        QString seenName;
        router.setPageFactory(QStringLiteral("/kline"), [&](const RouteLocation &loc) {
            seenCode = loc.parameter(QStringLiteral("code"));
            seenName = loc.parameter(QStringLiteral("name"));
            return new QWidget;
        });
        router.push(QStringLiteral("/kline"));
        QCOMPARE(seenCode, QString());
        // The encoded %26 is an ampersand inside the name, not a separator, so the query must be
        // split before it is decoded: the name comes out as "浦发 &银行".
        router.push(QStringLiteral("/kline?code=sh600000&name=%E6%B5%A6%E5%8F%91%20%26%E9%93%B6%E8%A1%8C"));
        QCOMPARE(seenCode, QStringLiteral("sh600000"));
        QCOMPARE(seenName, QStringLiteral("浦发 &银行"));
        // Nothing was opened before the first push, so two pushes make a depth of 2, and the same
        // path may be on the stack twice.
        QCOMPARE(router.depth(), 2);
        router.pop();
        QCOMPARE(router.depth(), 1);
        QCOMPARE(router.view()->count(), 1);
        router.go(QStringLiteral("/"));
        // The depth was 1 before this go(); had it pushed, it would now be 2.
        QCOMPARE(router.depth(), 1);
    }

    void replaceSwapsOnlyTheTopPage()
    {
        AppContext context;
        Router &router = context.get<Router>();
        router.isUserLoggedIn = [] { return true; };
        router.go(QStringLiteral("/"));
        QWidget *home = router.currentPage();
        router.push(QStringLiteral("/kline?code=sh600000"));
        // Turns null when the page is deleted. The check below retries, since the replaced page
        // may be deleted a little later.
        QPointer<QWidget> first = router.currentPage();
        router.replace(QStringLiteral("/kline?code=sz000001"));
        QCOMPARE(router.depth(), 2);
        QCOMPARE(router.view()->count(), 2);
        QCOMPARE(router.currentLocation().parameter(QStringLiteral("code")), QStringLiteral("sz000001"));
        QTRY_VERIFY(!first);
        router.pop();
        // The same widget as before, so the page underneath was kept and not built again.
        QCOMPARE(router.currentPage(), home);
    }

    // A path outside the table, or one of the table whose page is not built.
    void unknownPathShowsErrorPage_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("no route") << QStringLiteral("/nowhere");
        QTest::newRow("route without a page") << QStringLiteral("/ranking");
    }
    void unknownPathShowsErrorPage()
    {
        QFETCH(QString, path);
        AppContext context;
        Router &router = context.get<Router>();
        // Logged in, so the guard can't send the path to the login page before the error page is
        // reached.
        router.isUserLoggedIn = [] { return true; };
        router.go(path);
        QWidget *page = router.currentPage();
        QVERIFY(page);
        auto *title = page->findChild<QLabel *>(QStringLiteral("errorTitle"));
        auto *message = page->findChild<QLabel *>(QStringLiteral("errorMessage"));
        QVERIFY(title && message);
        QCOMPARE(title->text(), QStringLiteral("页面不存在"));
        // Just the prefix is compared; the rest of the message is left open.
        QVERIFY(message->text().startsWith(QStringLiteral("路由错误: ")));
    }
};

QTEST_MAIN(TestRouter)
#include "test_router.moc"
