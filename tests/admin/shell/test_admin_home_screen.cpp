/*
 * Drives the admin shell through simulated mouse presses and checks its layout, module choice,
 * dialogs and session handling against a server held in the same process. init() builds a new
 * program for a test and cleanup() destroys it, so the helpers work only between the two. A
 * typical test signs in and opens the shell through openShellAs(), presses widgets, then polls
 * with waitUntil() because replies, layout and deletion can land later. Where a check follows an
 * action without a wait, the shell has to react before the call returns. QPointer members of the
 * tests tell a deleted page or dialog from one that is merely hidden.
 */
#include "admin/common/AdminStateView.h"
#include "admin/shell/AdminDrawer.h"
#include "admin/shell/AdminHomeScreen.h"
#include "admin/shell/AdminModulePages.h"
#include "admin/shell/AdminSideMenu.h"
#include "admin/common/AdminPagedList.h"
#include "admin/common/AdminStateView.h"
#include "admin/managers/ManagerAccountsPage.h"
#include "admin/managers/ManagerDialog.h"
#include "admin/questions/QuestionAdminPage.h"
#include "admin/questions/QuestionCard.h"
#include "admin/questions/QuestionReplyDialog.h"
#include "admin/users/UserEditor.h"
#include "admin/users/UserManagementPage.h"
#include "admin/videos/AdminVideoCard.h"
#include "admin/videos/VideoEditDialog.h"
#include "admin/videos/VideoManagementPage.h"
#include "admin/videos/VideoUploadDialog.h"
#include "core/base/Settings.h"
#include "core/base/Spawn.h"
#include "core/images/RemoteImage.h"
#include "core/storage/PlatformChannels.h"
#include "core/ui/LineLimitedLabel.h"
#include "host/WindowManagerPlugin.h"
#include "devserver/DevCaptcha.h"
#include "tests/admin/AdminProgram.h"
#include "tests/support/Screenshots.h"

#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QWindow>
#include <QToolButton>

// The back-office shell as an operator uses it, against the devserver.
class TestAdminHomeScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<AdminProgram> m_program;
    // Dereferences m_program without a check, so it must not be called before init() or after
    // cleanup().
    AdminProgram &program() { return *m_program; }
    // Looks the page up again at every call, because navigation replaces the shell; a pointer kept
    // across a route change could dangle. The result can be null, hence the tests' checks of
    // shell() itself.
    AdminHomeScreen *shell() { return program().page<AdminHomeScreen>(); }

    // Signs the seeded operator in on the server, then opens "/admin" at the given width.
    void openShellAs(const QString &account, int width)
    {
        // The password is derived from the account name, so this helper only fits operators that
        // follow that pattern. A test with another kind of account has to sign in by itself.
        QVERIFY(outcomeOf(program().admin().login(account, account + QStringLiteral("123"), devCaptchaAnswer)).ok());
        program().router().go(QStringLiteral("/admin"));
        QVERIFY(shell());
        QVERIFY(shell()->showsFrame());
        setShellWidth(width);
    }

    // The shell's width is what counts for the layout, but only the window can be resized, so the
    // window changes by the shell's difference. With a window of 900 and a shell of 880, asking
    // for 600 gives 900 + 600 - 880 = 620.
    void setShellWidth(int width)
    {
        QMainWindow &window = *program().window;
        window.resize(window.width() + width - shell()->width(), window.height());
        // The new size reaches the shell through the layout, so callers may read the layout only
        // after this wait.
        QVERIFY(waitUntil([&] { return shell()->width() == width; }));
    }

    QString shownModule() const
    {
        // The cast is there because shell() is not const; nothing is changed through it. The id is
        // read from a property on the page, and an empty string stands for no page.
        auto *s = const_cast<TestAdminHomeScreen *>(this)->shell();
        return s->modulePage() ? s->modulePage()->property(adminModuleIdProperty).toString() : QString();
    }

    QStringList shownTitles()
    {
        // Keeps the shell's own order, so comparisons with this list check the order of the
        // modules as well as the permitted set.
        QStringList out;
        for (const AdminModule &m : shell()->shownModules())
            out.append(m.title);
        return out;
    }

    // Requests of the module pages: every back-office action but the sign-ins.
    int moduleRequests()
    {
        int count = 0;
        // Sums over all connections on the path since the server began, so the number is useful as
        // a difference between two moments. "AdminVideoList" counts, while "AdminLogin" and
        // "AdminReLogin" share the prefix and have to be left out by name.
        for (DevConnection *c : program().server->connections(QStringLiteral("/ws")))
            for (const NetSocketMessage &m : c->received())
                if (m.DoAction.startsWith(QLatin1String("Admin")) && m.DoAction != QLatin1String("AdminLogin")
                    && m.DoAction != QLatin1String("AdminReLogin"))
                    ++count;
        return count;
    }

    // Presses the side menu's entry, so call it in the wide layout. The page is read straight
    // after the press, and the cast gives null when the module shows a page of another type.
    template<typename Page>
    Page *selectModule(const QString &id)
    {
        QTest::mouseClick(shell()->sideMenu()->entry(id), Qt::LeftButton);
        return qobject_cast<Page *>(shell()->modulePage());
    }

    // Opens one of the module pages' dialogs as the operator does.
    OverlayDialog *openModuleDialog(const QString &name)
    {
        // QVERIFY cannot be used in a function that returns a value, so a failed wait is reported
        // as null and the caller checks it. The window is the search root for dialogs that their
        // page does not hand out.
        QWidget *window = program().window.get();
        if (name == QLatin1String("manager")) {
            auto *page = selectModule<ManagerAccountsPage>(QStringLiteral("6"));
            // The add button is pressed only after the list has loaded, so the dialog does not
            // open over a page that is still waiting for its reply.
            if (!page || !waitUntil([&] { return page->body()->state() == AdminStateView::State::content; }))
                return nullptr;
            QTest::mouseClick(page->addButton(), Qt::LeftButton);
            return page->dialog();
        }
        if (name == QLatin1String("user editor")) {
            auto *page = selectModule<UserManagementPage>(QStringLiteral("5"));
            // Row 0 has no edit button until the users have arrived; its presence doubles as the
            // sign that the list is loaded.
            if (!page || !waitUntil([&] { return page->rowButton(0, QStringLiteral("编辑")); }))
                return nullptr;
            QTest::mouseClick(page->rowButton(0, QStringLiteral("编辑")), Qt::LeftButton);
            return window->findChild<UserEditorDialog *>();
        }
        if (name == QLatin1String("reply")) {
            auto *page = selectModule<QuestionAdminPage>(QStringLiteral("3"));
            // Both conditions are needed: an idle list may still be empty, and first() on an empty
            // list is undefined.
            if (!page || !waitUntil([&] { return !page->list()->loading() && !page->cards().isEmpty(); }))
                return nullptr;
            QTest::mouseClick(page->cards().first()->header(), Qt::LeftButton);
            QTest::mouseClick(page->cards().first()->replyButton(), Qt::LeftButton);
            return window->findChild<QuestionReplyDialog *>();
        }
        // The two video dialogs share this page. Any name not matched so far ends here, and
        // anything but "video edit" opens the upload dialog.
        auto *page = selectModule<VideoManagementPage>(QStringLiteral("2"));
        if (!page || !waitUntil([&] { return page->card(0); }))
            return nullptr;
        if (name == QLatin1String("video edit")) {
            QTest::mouseClick(page->card(0)->button(QStringLiteral("编辑")), Qt::LeftButton);
            return window->findChild<VideoEditDialog *>();
        }
        QTest::mouseClick(page->uploadButton(), Qt::LeftButton);
        return window->findChild<VideoUploadDialog *>();
    }

    void clickAction(QMenu *menu, int index)
    {
        // An action is not a widget and cannot be pressed itself, so the press goes to the menu at
        // the centre of the action's rectangle. The index counts from 0 and must be within the
        // menu's actions.
        QAction *action = menu->actions().at(index);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    }

private slots:
    // Qt Test runs this before every test function and again before every data row, so rows do not
    // share a program.
    void init()
    {
        m_program = std::make_unique<AdminProgram>();
        // Set ahead of start(), so that pages built afterwards take their images from this
        // program's server.
        Settings::current().imageHostPrefix = program().server->storage().url();
        QVERIFY(program().start({900, 700}));
    }
    void cleanup() { m_program.reset(); }

    void wideFrom600SideMenuSelectsAndMakesPagesAnew()
    {
        // 600 is the smallest wide width; the narrow test opens at 599, so the two hold the
        // boundary from both sides.
        openShellAs(QStringLiteral("admin"), 600);
        QCOMPARE(shell()->title()->text(), QStringLiteral("后台管理 — admin"));
        QVERIFY(!shell()->isNarrow());
        QVERIFY(shell()->sideMenu()->isVisible());
        QCOMPARE(shell()->sideMenu()->width(), AdminHomeScreen::sideMenuWidth);
        QVERIFY(!shell()->drawerButton()->isVisible());
        QVERIFY(!shell()->moduleMenuButton()->isVisible());
        QVERIFY(shell()->logoutButton()->isVisible());
        QCOMPARE(shell()->logoutButton()->toolTip(), QStringLiteral("退出管理"));
        QCOMPARE(shownModule(), QStringLiteral("1"));

        // Becomes null when the page is deleted, which is how the test sees that a switch discards
        // the old page instead of hiding it.
        QPointer<QWidget> first = shell()->modulePage();
        QTest::mouseClick(shell()->sideMenu()->entry(QStringLiteral("4")), Qt::LeftButton);
        // The index counts the shown modules from 0. This operator is shown the modules before it
        // too, so id "4" is at index 3.
        QCOMPARE(shell()->selectedModuleIndex(), 3);
        QCOMPARE(shownModule(), QStringLiteral("4"));
        // No wait comes before this, so the old page must already be gone when the press returns.
        QVERIFY(!first);
        QTest::mouseClick(shell()->sideMenu()->entry(QStringLiteral("1")), Qt::LeftButton);
        QCOMPARE(shownModule(), QStringLiteral("1"));
        QVERIFY(shell()->modulePage() && shell()->modulePage() != first);
        // The picture once the page shows its loaded list, as the operator sees it.
        QVERIFY(waitUntil([&] {
            auto *body = shell()->modulePage()->findChild<AdminStateView *>();
            return shell()->modulePage()->isVisible() && body && body->state() == AdminStateView::State::content;
        }));
        QTest::qWait(20); // the cards' layout
        // Holds the picture back while a visible image is empty or loading. Any other state ends
        // the wait, and hidden images are not waited for.
        QVERIFY(waitUntil([&] {
            for (const RemoteImage *image : shell()->modulePage()->findChildren<RemoteImage *>())
                if (image->isVisible() && (image->state() == RemoteImage::State::loading || image->state() == RemoteImage::State::empty))
                    return false;
            return true;
        }));
        QVERIFY(!saveScreenshot(program().window->grab().toImage(), QStringLiteral("admin_shell_wide")).isEmpty());
    }

    void narrowBelow600DrawerAndPopUpMenuSelect()
    {
        openShellAs(QStringLiteral("editor"), 599);
        QCOMPARE(shownTitles(), (QStringList{"大盘播报", "留言管理", "管理员管理"}));
        QVERIFY(shell()->isNarrow());
        QVERIFY(!shell()->sideMenu()->isVisible());
        QVERIFY(shell()->drawerButton()->isVisible());
        QCOMPARE(shell()->drawerButton()->toolTip(), QStringLiteral("菜单"));
        QVERIFY(shell()->moduleMenuButton()->isVisible());

        // The drawer: heading, entries; a choice closes it.
        QTest::mouseClick(shell()->drawerButton(), Qt::LeftButton);
        // Tracked by QPointer because the drawer is expected to be deleted after a choice, not
        // just hidden.
        QPointer<AdminDrawer> drawer = shell()->drawer();
        QVERIFY(drawer && drawer->isVisible());
        QCOMPARE(drawer->findChild<QLabel *>(QStringLiteral("adminDrawerHeading"))->text(), QStringLiteral("管理菜单"));
        QCOMPARE(drawer->menu()->entries().size(), 3);
        QVERIFY(!saveScreenshot(program().window->grab().toImage(), QStringLiteral("admin_shell_narrow_drawer")).isEmpty());
        QTest::mouseClick(drawer->menu()->entry(QStringLiteral("3")), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return !drawer; }));
        // The same id has another index for this operator: with modules 1, 3 and 6 shown, id "3"
        // is at index 1.
        QCOMPARE(shell()->selectedModuleIndex(), 1);
        QCOMPARE(shownModule(), QStringLiteral("3"));

        // The pop-up menu: the modules in order; a choice selects.
        QTest::mouseClick(shell()->moduleMenuButton(), Qt::LeftButton);
        QMenu *menu = shell()->moduleMenu();
        QVERIFY(menu);
        // The menu is a window of its own; the press in clickAction() relies on its geometry, so
        // it has to be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QStringList entries;
        for (QAction *a : menu->actions())
            entries.append(a->text());
        QCOMPARE(entries, (QStringList{"大盘播报", "留言管理", "管理员管理"}));
        // Index 2 is the third entry, which for this operator is module "6".
        clickAction(menu, 2);
        QVERIFY(waitUntil([&] { return shownModule() == QStringLiteral("6"); }));
        QCOMPARE(shell()->selectedModuleIndex(), 2);

        // Widening turns the side menu on, with the same page.
        QPointer<QWidget> page = shell()->modulePage();
        setShellWidth(600);
        QVERIFY(!shell()->isNarrow());
        QVERIFY(shell()->sideMenu()->isVisible());
        QVERIFY(!shell()->drawerButton()->isVisible());
        // Crossing the boundary must not rebuild the page, or the operator would lose what was on
        // it. Had the page been deleted, page would be null here and the comparison would fail.
        QCOMPARE(shell()->modulePage(), page.data());
    }

    // A long operator name is cut short in the title: the window still
    // shrinks to 480 px and takes the narrow layout.
    void longOperatorNameLetsTheWindowShrink()
    {
        const QString account = QStringLiteral("operator.on.duty.for.the.eastern.regions"); // 40 characters
        QCOMPARE(account.size(), 40);
        // Added to the server directly, because the test needs a name this long; its password does
        // not follow the pattern of openShellAs(), so the sign-in is spelled out below.
        program().server->operators().add({4, account, QStringLiteral("duty123"), QStringLiteral("1,3")});
        QVERIFY(outcomeOf(program().admin().login(account, QStringLiteral("duty123"), devCaptchaAnswer)).ok());
        program().router().go(QStringLiteral("/admin"));
        QVERIFY(shell() && shell()->showsFrame());
        // Qt does not let a window go below the minimum its layout asks for. A title that demanded
        // its full width would therefore keep the window wider than 480.
        program().window->resize(480, 800);
        QVERIFY(waitUntil([&] { return shell()->width() == 480; }));
        QCOMPARE(program().window->width(), 480);
        QVERIFY(shell()->isNarrow());
        QVERIFY(shell()->drawerButton()->isVisible());
        LineLimitedLabel *title = shell()->title();
        // fullText() keeps the whole title while text() is the shortened one on display, so the
        // two are checked separately.
        QCOMPARE(title->fullText(), QStringLiteral("后台管理 — ") + account);
        QVERIFY(title->text().endsWith(QStringLiteral("…")));
        QVERIFY(title->text().startsWith(QStringLiteral("后台管理 — oper")));
        // Both positions are mapped to the shell to make them comparable. QRect::right() is x +
        // width - 1, so a title at 60 with width 200 ends at 259 and may touch a button at 260 but
        // not overlap it.
        const QRect onBar(title->mapTo(shell(), QPoint()), title->size());
        QVERIFY(onBar.right() < shell()->moduleMenuButton()->mapTo(shell(), QPoint()).x());
        // The page starts at x 0 only when the side menu takes no room beside it.
        QVERIFY(waitUntil([&] { return shell()->modulePage()->mapTo(shell(), QPoint()).x() == 0; }));
        QVERIFY(!saveScreenshot(program().window->grab().toImage(), QStringLiteral("admin_shell_long_name")).isEmpty());
    }

    void noPermissionPageKeepsTheLogout()
    {
        // Opened narrow on purpose: this is the width at which the drawer and menu buttons would
        // show if there were modules to choose from.
        openShellAs(QStringLiteral("visitor"), 599);
        QVERIFY(shell()->showsNoPermission());
        QVERIFY(!shell()->modulePage());
        QVERIFY(!shell()->drawerButton()->isVisible());
        QVERIFY(!shell()->moduleMenuButton()->isVisible());
        QVERIFY(shell()->logoutButton()->isVisible());
        // Takes visible labels only, so a text that exists in a hidden part of the shell does not
        // satisfy the checks.
        const QStringList texts = [&] {
            QStringList out;
            for (QLabel *l : shell()->findChildren<QLabel *>())
                if (l->isVisible())
                    out.append(l->text());
            return out;
        }();
        QVERIFY(texts.contains(QStringLiteral("没有可用的管理权限")));
        QVERIFY(texts.contains(QStringLiteral("请联系超级管理员分配权限")));
        setShellWidth(700);
        QVERIFY(!saveScreenshot(program().window->grab().toImage(), QStringLiteral("admin_no_permission")).isEmpty());
    }

    void shrunkPermissionsResetTheSelection()
    {
        openShellAs(QStringLiteral("admin"), 800);
        shell()->selectModule(4);
        QCOMPARE(shownModule(), QStringLiteral("5"));
        // Replaces the operator on the client alone, without a request. Index 4 no longer exists
        // among two modules, so the selection falls back to 0. "3,1" still gives module 1 before
        // module 3: the order comes from the modules, not from the permission text.
        program().admin().signIn(OperatorInfo{"admin", "3,1", 1, "adm-x"});
        QCOMPARE(shell()->selectedModuleIndex(), 0);
        QCOMPARE(shownModule(), QStringLiteral("1"));
        QCOMPARE(shownTitles(), (QStringList{"大盘播报", "留言管理"}));
        // An empty permission list leads to the no-permission page even though an operator is
        // still signed in.
        program().admin().signIn(OperatorInfo{"admin", "", 1, "adm-x"});
        QVERIFY(shell()->showsNoPermission());
    }

    void logoutAsksThenSignsOut()
    {
        openShellAs(QStringLiteral("admin"), 800);
        // Storing the sign-in finishes some time after the login. Without this wait, the later
        // check that the entry is gone could pass before it was ever written.
        QVERIFY(waitUntil([&] { return program().persisted(QStringLiteral("admin_info")); }));

        QTest::mouseClick(shell()->logoutButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return program().dialogs(QStringLiteral("提示")).size() == 1; }));
        OverlayDialog *ask = program().dialogs(QStringLiteral("提示")).first();
        QCOMPARE(ask->text(), QStringLiteral("确定退出管理后台吗？"));
        QTest::mouseClick(AdminProgram::button(ask, QStringLiteral("取消")), Qt::LeftButton);
        // The first dialog has to be gone before the second press, or the count of 1 below could
        // be met by the old one.
        QVERIFY(waitUntil([&] { return program().dialogs(QStringLiteral("提示")).isEmpty(); }));
        QVERIFY(program().admin().isSignedIn());
        QCOMPARE(program().path(), QStringLiteral("/admin"));

        QTest::mouseClick(shell()->logoutButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return program().dialogs(QStringLiteral("提示")).size() == 1; }));
        QTest::mouseClick(AdminProgram::button(program().dialogs(QStringLiteral("提示")).first(), QStringLiteral("确认")),
                          Qt::LeftButton);
        QVERIFY(waitUntil([&] { return program().path() == QStringLiteral("/admin/login"); }));
        QVERIFY(!program().admin().operatorInfo());
        // Tells a chosen logout from a lost session: the operator is cleared in both, but only the
        // latter sets the expired mark.
        QVERIFY(!program().admin().credentialExpired());
        QVERIFY(waitUntil([&] { return !program().persisted(QStringLiteral("admin_info")); }));
        // With no operator, the router turns the admin route away to the login screen.
        program().router().go(QStringLiteral("/admin"));
        QCOMPARE(program().path(), QStringLiteral("/admin/login"));
    }

    // Two refusals of a stored token raise one dialog, which stays over the login screen.
    void refusedStoredTokenRaisesOneDialog()
    {
        // Signs in on the client only, with a token that this server did not issue. The shell
        // opens from the local data, and the refusal comes with the first re-login.
        program().admin().signIn(OperatorInfo{"admin", "1,2", 1, "adm-stale"});
        program().router().go(QStringLiteral("/admin"));
        QVERIFY(shell() && shell()->showsFrame());
        // Connects first, so that both re-logins go out on a connection that is already up.
        QVERIFY(QCoro::waitFor(program().socket().ensureConnected()));
        // spawn() does not wait for the result, so the second request starts without waiting for
        // the first to be refused.
        spawn(program().socket().adminReLogin(), QString());
        spawn(program().socket().adminReLogin(), QString());
        QVERIFY(waitUntil([&] { return program().requests(QStringLiteral("AdminReLogin")) == 2; }));
        QVERIFY(waitUntil([&] { return program().path() == QStringLiteral("/admin/login"); }));
        // The first refusal alone is enough to reach the login screen; the pause lets the second
        // one arrive before the dialogs are counted.
        QTest::qWait(50);
        const QList<OverlayDialog *> shown = program().dialogs(QStringLiteral("登录已过期"));
        QCOMPARE(shown.size(), 1);
        OverlayDialog *dialog = shown.first();
        QCOMPARE(dialog->text(), QStringLiteral("管理员凭证已超过有效期（3天），请重新登录。"));
        QVERIFY(!program().admin().operatorInfo());
        QVERIFY(!program().persisted(QStringLiteral("admin_info")));

        // A press beside the card leaves it up.
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
        // A wrongly closed dialog might vanish only after the event loop has run, so the count
        // waits a little.
        QTest::qWait(20);
        QCOMPARE(program().dialogs(QStringLiteral("登录已过期")).size(), 1);

        QTest::mouseClick(AdminProgram::button(dialog, QStringLiteral("重新登录")), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return program().dialogs(QStringLiteral("登录已过期")).isEmpty(); }));
        QCOMPARE(program().path(), QStringLiteral("/admin/login"));
        QVERIFY(!program().admin().credentialExpired());
    }

    // However the operator re-login fails, the operator sees the dialog and
    // signs in again from the login screen.
    void failedReLoginRaisesTheDialog_data()
    {
        QTest::addColumn<int>("fault"); // of the reply; -1: the server refuses the token
        QTest::newRow("refusal") << -1;
        QTest::newRow("time-out") << int(DevFaults::Reply::silent);
        QTest::newRow("lost connection") << int(DevFaults::Reply::close);
    }
    void failedReLoginRaisesTheDialog()
    {
        QFETCH(int, fault);
        // Shortens the wait in the row where the server stays silent and only the time-out ends
        // the request.
        Timings::current().requestTimeout = 150ms;
        openShellAs(QStringLiteral("admin"), 800);
        QVERIFY(waitUntil([&] { return program().persisted(QStringLiteral("admin_info")); }));
        // The refusal is produced by letting tokens expire at once, and the other rows by a fault
        // injected into the reply; a negative value must not reach the DevFaults::Reply cast.
        if (fault < 0)
            program().server->operators().setTokenLifetime(0ms);
        else
            program().server->faults().inject(QStringLiteral("AdminReLogin"), DevFaults::Reply(fault));
        // Runs the event loop until the re-login has finished, whatever its outcome; the checks
        // below look at the effects and not at its result.
        QCoro::waitFor(program().socket().adminReLogin());
        QVERIFY(waitUntil([&] { return program().dialogs(QStringLiteral("登录已过期")).size() == 1; }));
        QCOMPARE(program().path(), QStringLiteral("/admin/login"));
        // The mark stays set while the dialog is up and is cleared by the press on its button.
        QVERIFY(program().admin().credentialExpired());
        QVERIFY(waitUntil([&] { return !program().persisted(QStringLiteral("admin_info")); }));

        QTest::mouseClick(AdminProgram::button(program().dialogs(QStringLiteral("登录已过期")).first(),
                                               QStringLiteral("重新登录")),
                          Qt::LeftButton);
        QVERIFY(waitUntil([&] { return program().dialogs(QStringLiteral("登录已过期")).isEmpty(); }));
        QCOMPARE(program().path(), QStringLiteral("/admin/login"));
        QVERIFY(!program().admin().credentialExpired());
        // The refusal row left the lifetime at zero, with which the token of the new login would
        // be expired from the start.
        program().server->operators().setTokenLifetime(DevOperators::defaultTokenLifetime);
        QVERIFY(outcomeOf(program().admin().login(QStringLiteral("admin"), QStringLiteral("admin123"), devCaptchaAnswer)).ok());
        program().router().go(QStringLiteral("/admin"));
        QVERIFY(shell() && shell()->showsFrame());
    }

    // The session's end takes the module's dialogs with it: none stays over
    // the login screen, and no module request follows.
    void sessionEndClosesTheModuleDialog_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<bool>("expiry"); // else the logout
        // Five dialogs and two ways to end the session make ten rows. The names must match those
        // in openModuleDialog(), where an unknown one silently opens the upload dialog.
        for (const char *dialog : {"manager", "user editor", "reply", "video edit", "video upload"}) {
            QTest::addRow("%s, expiry", dialog) << QString::fromLatin1(dialog) << true;
            QTest::addRow("%s, logout", dialog) << QString::fromLatin1(dialog) << false;
        }
    }
    void sessionEndClosesTheModuleDialog()
    {
        QFETCH(QString, dialog);
        QFETCH(bool, expiry);
        openShellAs(QStringLiteral("admin"), 900);
        // Wide enough for the side menu that openModuleDialog() presses.
        QPointer<OverlayDialog> open = openModuleDialog(dialog);
        QVERIFY(open && open->isVisible());
        // Lets requests caused by opening the page and its dialog reach the server, so that they
        // fall into the count taken next and not after it.
        QTest::qWait(50);
        const int before = moduleRequests();

        if (expiry) {
            program().server->operators().setTokenLifetime(0ms);
            QCoro::waitFor(program().socket().adminReLogin());
            QVERIFY(waitUntil([&] { return program().dialogs(QStringLiteral("登录已过期")).size() == 1; }));
            // The module's dialog has to go while the expiry dialog is still waiting for an
            // answer, not as a result of pressing its button.
            QVERIFY(waitUntil([&] { return !open; }));
            QTest::mouseClick(AdminProgram::button(program().dialogs(QStringLiteral("登录已过期")).first(),
                                                   QStringLiteral("重新登录")),
                              Qt::LeftButton);
        } else {
            // Qt Test delivers the press straight to the button, so the open module dialog does
            // not catch it.
            QTest::mouseClick(shell()->logoutButton(), Qt::LeftButton);
            QVERIFY(waitUntil([&] { return program().dialogs(QStringLiteral("提示")).size() == 1; }));
            QTest::mouseClick(AdminProgram::button(program().dialogs(QStringLiteral("提示")).first(), QStringLiteral("确认")),
                              Qt::LeftButton);
        }
        QVERIFY(waitUntil([&] { return program().path() == QStringLiteral("/admin/login"); }));
        QVERIFY(waitUntil([&] { return !open; }));
        // A closed dialog can remain a child of the window until it is deleted, so only those not
        // closed count as left over.
        QList<OverlayDialog *> left;
        for (OverlayDialog *d : program().window->findChildren<OverlayDialog *>())
            if (!d->isClosed())
                left.append(d);
        QVERIFY(left.isEmpty());
        // Gives a late request time to show up; comparing at once would miss it.
        QTest::qWait(100);
        QCOMPARE(moduleRequests(), before);
    }
    // A module request the server refuses fails with its text; the operator stays.
    void refusedModuleRequestKeepsTheOperator_data()
    {
        // The rows differ in where the sign-in is known: on the server as well, or on the client
        // alone.
        QTest::addColumn<bool>("onServer"); // signed in on this connection
        QTest::addColumn<QString>("error");
        QTest::newRow("module not permitted") << true << "没有该模块的权限";
        QTest::newRow("no operator on the connection") << false << "请先登录管理员账号";
    }
    void refusedModuleRequestKeepsTheOperator()
    {
        QFETCH(bool, onServer);
        QFETCH(QString, error);
        if (onServer) {
            openShellAs(QStringLiteral("editor"), 800);
        } else {
            // The permissions match the seeded editor's modules, but the server never saw a login
            // on this connection, so it answers that one is needed.
            program().admin().signIn(OperatorInfo{"editor", "1,3,6", 2, "adm-elsewhere"});
            program().router().go(QStringLiteral("/admin"));
            QVERIFY(QCoro::waitFor(program().socket().ensureConnected()));
        }
        NetSocketMessage request;
        request.DoAction = QStringLiteral("AdminVideoList");
        // The body is a JSON string that itself contains JSON text, not a nested object.
        request.Body = QJsonValue(QStringLiteral("{\"page\":1,\"pageSize\":20}"));
        const Outcome<NetSocketMessage> reply = outcomeOf(program().socket().sendRequest(request));
        // ok() says that a reply came back; the refusal is carried inside it by Success and the
        // error text.
        QVERIFY(reply.ok());
        QCOMPARE(reply.value->Success, std::optional<bool>(false));
        QCOMPARE(replyErrorText(*reply.value), error);
        // Leaves time for a sign-out to take effect if the refusal were mistaken for a lost
        // session.
        QTest::qWait(20);
        QVERIFY(program().admin().isSignedIn());
        QVERIFY(shell() && shell()->showsFrame());
    }

    // The title the window system gets, through the host's window plug-in: on
    // X11 Qt hands over the window's title followed by " — " and the display
    // name when the program set one and the title does not end with it (an
    // unset display name reads as the application name).
    void windowTitleIsTheAreasExactly()
    {
        PlatformChannels::instance().registerChannel(channels::windowManager,
                                                     WindowManagerPlugin::handler(program().window.get()));
        // A failed check returns early from the test, so the guard does the unregistering. The
        // handler was given the window's pointer, which must not outlive the window that cleanup()
        // destroys.
        const auto unregister = qScopeGuard([] { PlatformChannels::instance().unregisterChannel(channels::windowManager); });
        // Recomputes the rule described above. With display name "Shop" and application name
        // "shop", "Orders" becomes "Orders — Shop" and "My Shop" stays as it is; with equal names
        // nothing is added.
        const auto titleOnX11 = [&] {
            const QString title = program().window->windowHandle()->title();
            const QString display = QGuiApplication::applicationDisplayName();
            const bool displayNameSet = display != QCoreApplication::applicationName();
            return displayNameSet && !title.endsWith(display) ? title + QStringLiteral(" — ") + display : title;
        };
        openShellAs(QStringLiteral("admin"), 800);
        QVERIFY(waitUntil([&] { return program().window->windowTitle() == QStringLiteral("Lumeron后台管理"); }));
        QCOMPARE(titleOnX11(), QStringLiteral("Lumeron后台管理"));
        program().router().go(QStringLiteral("/"));
        QCOMPARE(program().path(), QStringLiteral("/login"));
        QVERIFY(waitUntil([&] { return program().window->windowTitle() == QStringLiteral("Lumeron"); }));
        QCOMPARE(titleOnX11(), QStringLiteral("Lumeron"));
    }

    // A shell made while another is still there keeps the hook when the older one goes.
    void replacedShellLeavesTheHookToTheNewOne()
    {
        openShellAs(QStringLiteral("admin"), 800);
        program().router().go(QStringLiteral("/admin")); // the new shell is made before the old one is deleted
        // Lets the old shell's deletion run, since its effect on the hook is what this test is
        // about.
        QTest::qWait(20);
        QVERIFY(shell());
        // Calls the hook directly instead of provoking a refusal. Had the old shell cleared it
        // while being destroyed, no dialog would appear.
        program().socket().onAdminSessionLost();
        QVERIFY(waitUntil([&] { return program().dialogs(QStringLiteral("登录已过期")).size() == 1; }));
        QVERIFY(program().admin().credentialExpired());
    }
};

// Supplies main() with the application object and runs the test slots. The include after it is
// needed because a Q_OBJECT class defined in a .cpp file has its moc output compiled into that
// same file.
QTEST_MAIN(TestAdminHomeScreen)
#include "test_admin_home_screen.moc"
