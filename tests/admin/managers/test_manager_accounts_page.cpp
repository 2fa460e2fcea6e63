/*
 * Drives the manager accounts page with simulated clicks and typing, then checks what it shows,
 * the exact JSON it sent and the operator records held by the server. A new AdminProgram is built
 * before each test and destroyed after it, and the server is reached through that program. A test
 * calls openAsAdmin first, because page() and openAddDialog work on the page it stores. After a
 * save or a delete the tests wait for the list to change, since the answer and the reload arrive
 * later than the click.
 */
#include "admin/common/AdminStateView.h"
#include "admin/managers/ManagerAccountsPage.h"
#include "admin/managers/ManagerDialog.h"
#include "tests/admin/BackOfficePages.h"
#include "tests/support/Screenshots.h"

#include <QLineEdit>
#include <QToolButton>

// The manager accounts page as the super administrator uses it, against the devserver.
class TestManagerAccountsPage : public QObject {
    Q_OBJECT

    std::unique_ptr<AdminProgram> m_program;
    // Valid between init and cleanup; outside them m_program is null and must not be dereferenced.
    AdminProgram &program() { return *m_program; }
    // QPointer turns null when the page is destroyed, so a stale page shows up as null and not as
    // a dangling pointer.
    QPointer<ManagerAccountsPage> m_page;

    ManagerAccountsPage *page() { return m_page; }

    // Signs in as admin, opens module "6" and returns once the list is in, so a caller can ask for
    // rows and buttons by manager id at once.
    void openAsAdmin()
    {
        m_page = openModulePage<ManagerAccountsPage>(program(), QStringLiteral("admin"), QStringLiteral("admin123"),
                                                     QStringLiteral("6"));
        QVERIFY(m_page);
        // The page exists before its list has been answered; without this wait the lookups by id
        // would find no rows.
        QVERIFY(waitUntil([&] { return page()->body()->state() == AdminStateView::State::content; }));
    }

    // The dialog is read straight after the click, without waiting, so it must open within the
    // click itself. The result is null when no dialog is there or it is hidden, which callers
    // check before typing into it.
    ManagerDialog *openAddDialog()
    {
        QTest::mouseClick(page()->addButton(), Qt::LeftButton);
        ManagerDialog *dialog = page()->dialog();
        return dialog && dialog->isVisible() ? dialog : nullptr;
    }

    // Matches by title, so the add dialog and the edit dialog, whose title carries the id, are
    // told apart.
    bool dialogOpen(const QString &title) { return !program().dialogs(title).isEmpty(); }

private slots:
    void init()
    {
        m_program = std::make_unique<AdminProgram>();
        QVERIFY(program().start({1000, 720}));
        // Long toasts last 300 ms here, so a toast from one step is gone sooner when the next step
        // looks for its own.
        Timings::current().toastLong = 300ms;
    }
    // Qt Test calls this after a failed test as well, so the program does not outlive the test
    // that started it.
    void cleanup() { m_program.reset(); }

    void listsTheManagersWithSummaryAndBadge()
    {
        openAsAdmin();
        QCOMPARE(page()->title()->text(), QStringLiteral("管理员管理 (共3人)"));
        QCOMPARE(page()->managers().size(), 3);
        // The body is compared as text, so the order of the keys and the missing spaces count as
        // well as the values.
        QCOMPARE(requestBody(program(), QStringLiteral("AdminManagerList")), QStringLiteral(R"({"page":1,"pageSize":100})"));
        // The badge pointer is tested before its text is read, so a missing badge fails the check
        // and does not crash the run.
        QVERIFY(page()->superBadge(1) && page()->superBadge(1)->text() == QStringLiteral("超管"));
        QVERIFY(!page()->superBadge(2));
        QVERIFY(page()->editButton(1));
        // Manager 1, the super administrator, can be edited but has no delete button; the delete
        // test shows that a direct call is refused too.
        QVERIFY(!page()->deleteButton(1));
        QVERIFY(page()->deleteButton(2) && page()->deleteButton(3));
        QCOMPARE(page()->permissionLabel(1)->text(), QStringLiteral("全部权限"));
        QCOMPARE(page()->permissionLabel(2)->text(), QStringLiteral("大盘播报, 留言管理, 管理员管理"));
        // A manager without modules has an empty label, which compares equal to a null QString.
        QCOMPARE(page()->permissionLabel(3)->text(), QString());
        QCOMPARE(page()->refreshButton()->toolTip(), QStringLiteral("刷新"));
        QVERIFY(page()->floatingAddButton()->isVisible());
        QVERIFY(!saveScreenshot(program().window->grab().toImage(), QStringLiteral("admin_managers")).isEmpty());
    }

    void emptyFieldsAreRefusedWithoutARequest()
    {
        openAsAdmin();
        ManagerDialog *dialog = openAddDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->title(), QStringLiteral("添加管理员"));
        QCOMPARE(dialog->saveButton()->text(), QStringLiteral("添加"));
        // Blanks alone count as an empty account. The account is checked before the password, so
        // the first toast names the account although both are missing.
        QTest::keyClicks(dialog->accountField(), QStringLiteral("   "));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QVERIFY(program().toastShows(QStringLiteral("账号不能为空")));
        QTest::keyClicks(dialog->accountField(), QStringLiteral("ops"));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QVERIFY(program().toastShows(QStringLiteral("密码不能为空")));
        QVERIFY(dialogOpen(QStringLiteral("添加管理员")));
        // Both refusals are made in the client: after two presses the server has still seen no
        // save.
        QCOMPARE(program().requests(QStringLiteral("AdminAddManager")), 0);
    }

    // The super administrator adds a manager with two modules, who signs in and sees only those.
    void addedManagerAppearsAndSignsInWithItsModules()
    {
        openAsAdmin();
        ManagerDialog *dialog = openAddDialog();
        QVERIFY(dialog);
        // The blanks around the account are typed on purpose; the request below carries "ops"
        // without them.
        QTest::keyClicks(dialog->accountField(), QStringLiteral(" ops "));
        QTest::keyClicks(dialog->passwordField(), QStringLiteral("ops123"));
        // Chip 5 is pressed before chip 4, yet the request carries "4,5": the ids go out in
        // ascending order, not in the order of the presses.
        QTest::mouseClick(dialog->chip(QStringLiteral("5")), Qt::LeftButton);
        QTest::mouseClick(dialog->chip(QStringLiteral("4")), Qt::LeftButton);
        QCOMPARE(dialog->chip(QStringLiteral("4"))->text(), QStringLiteral("4.在线列表"));
        QVERIFY(!saveScreenshot(program().window->grab().toImage(), QStringLiteral("admin_manager_dialog")).isEmpty());
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QVERIFY(program().toastShows(QStringLiteral("添加成功")));
        // Adding and editing share this action. A new manager is sent without an "aid" key, while
        // the edit test expects "aid":2.
        QCOMPARE(requestBody(program(), QStringLiteral("AdminAddManager")),
                 QStringLiteral(R"({"account":"ops","password":"ops123","qx":"4,5"})"));
        QVERIFY(waitUntil([&] { return !dialogOpen(QStringLiteral("添加管理员")); }));
        // The list grows from 3 to 4 by a reload after the save, and the new manager has id 4,
        // which the next checks use.
        QVERIFY(waitUntil([&] { return page()->managers().size() == 4; }));
        QCOMPARE(page()->permissionLabel(4)->text(), QStringLiteral("在线列表, 用户管理"));
        QVERIFY(page()->deleteButton(4));

        program().admin().signOut();
        QVERIFY(outcomeOf(program().admin().login(QStringLiteral("ops"), QStringLiteral("ops123"), devCaptchaAnswer)).ok());
        program().router().go(QStringLiteral("/admin"));
        auto *shell = program().page<AdminHomeScreen>();
        QVERIFY(shell && shell->showsFrame());
        QStringList titles;
        for (const AdminModule &m : shell->shownModules())
            titles.append(m.title);
        // The whole list is compared, so an extra module or another order fails as well as a
        // missing one.
        QCOMPARE(titles, (QStringList{"在线列表", "用户管理"}));
    }

    // Editing keeps ids without a chip and sends no password when none is typed.
    void editWithoutPasswordSendsNone()
    {
        // Set before the page opens, since the page reads it with its first list. The text holds
        // blanks, an empty item and 12, which has no chip: it reads as 1, 3, 6, 12, and switching
        // off 1 leaves "3,6,12".
        program().server->operators().byAid(2)->qx = QStringLiteral(" 1, 3,,6,12");
        openAsAdmin();
        QTest::mouseClick(page()->editButton(2), Qt::LeftButton);
        ManagerDialog *dialog = page()->dialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->title(), QStringLiteral("编辑管理员 (ID:2)"));
        QCOMPARE(dialog->accountField()->text(), QStringLiteral("editor"));
        // The account of an existing manager is shown but cannot be changed.
        QVERIFY(!dialog->accountField()->isEnabled());
        QVERIFY(dialog->chip(QStringLiteral("1"))->isChecked());
        QVERIFY(!dialog->chip(QStringLiteral("2"))->isChecked());
        QTest::mouseClick(dialog->chip(QStringLiteral("1")), Qt::LeftButton);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QVERIFY(program().toastShows(QStringLiteral("修改成功")));
        QCOMPARE(requestBody(program(), QStringLiteral("AdminAddManager")),
                 QStringLiteral(R"({"aid":2,"account":"editor","qx":"3,6,12"})"));
        // The request had no password key, and the server kept the old password.
        QCOMPARE(program().server->operators().byAid(2)->password, QStringLiteral("editor123"));
        // An id without a known title is shown as its number, here 12.
        QVERIFY(waitUntil([&] { return page()->permissionLabel(2)->text() == QStringLiteral("留言管理, 管理员管理, 12"); }));
    }

    // A refused save keeps the dialog open with its inputs; a second press while one runs sends nothing.
    void refusedSaveKeepsTheDialogAndRepeatsStartNothing()
    {
        openAsAdmin();
        ManagerDialog *dialog = openAddDialog();
        QTest::keyClicks(dialog->accountField(), QStringLiteral("editor"));
        QTest::keyClicks(dialog->passwordField(), QStringLiteral("x"));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        // "editor" is already the account of manager 2, so the server itself refuses this save.
        QVERIFY(program().toastShows(QStringLiteral("账号已存在")));
        QVERIFY(dialogOpen(QStringLiteral("添加管理员")));
        QCOMPARE(dialog->accountField()->text(), QStringLiteral("editor"));

        // This handler gives no answer, so the next save stays under way while the button is
        // pressed again.
        program().server->setHandler(QStringLiteral("AdminAddManager"), [](DevConnection &, const NetSocketMessage &) {});
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QVERIFY(dialog->isSaving());
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTest::qWait(50);
        // One request is the refused save and one the unanswered save; the third press added none.
        // The wait before it gives a stray request time to arrive.
        QCOMPARE(program().requests(QStringLiteral("AdminAddManager")), 2);
    }

    void confirmedDeleteRemovesTheRow()
    {
        openAsAdmin();
        QTest::mouseClick(page()->deleteButton(2), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return dialogOpen(QStringLiteral("确认删除")); }));
        OverlayDialog *ask = program().dialogs(QStringLiteral("确认删除")).first();
        QCOMPARE(ask->text(), QStringLiteral("确定删除管理员「editor」吗？"));
        QTest::mouseClick(AdminProgram::button(ask, QStringLiteral("删除")), Qt::LeftButton);
        // Rows are looked up by manager id, not by position, so a null edit button for 2 means
        // that manager is gone, not just that the rows moved up.
        QVERIFY(waitUntil([&] { return page()->managers().size() == 2 && !page()->editButton(2); }));
        QCOMPARE(requestBody(program(), QStringLiteral("AdminRemoveManager")), QStringLiteral(R"({"aid":2})"));
        QVERIFY(!program().server->operators().byAid(2));

        // The super administrator is refused before anything is sent.
        QCoro::waitFor(page()->deleteManager(1));
        QVERIFY(program().toastShows(QStringLiteral("超级管理员不可删除")));
        // Still the single request of the confirmed delete above.
        QCOMPARE(program().requests(QStringLiteral("AdminRemoveManager")), 1);
    }

    // A module taken away on the server after the sign-in shows its refusal, and "重试" asks again.
    void withdrawnModuleShowsTheRefusalWithRetry()
    {
        openAsAdmin();
        // Only the server's record loses module 6. The client signed in with the old set, so the
        // page stays open and its next request is the one refused.
        program().server->operators().byAid(1)->qx = QStringLiteral("1,2,3,4,5");
        QTest::mouseClick(page()->refreshButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return page()->body()->state() == AdminStateView::State::error; }));
        QCOMPARE(page()->body()->errorLabel()->text(), QStringLiteral("没有该模块的权限"));
        QVERIFY(page()->body()->retryButton()->isVisible());
        program().server->operators().byAid(1)->qx = QStringLiteral("1,2,3,4,5,6");
        QTest::mouseClick(page()->body()->retryButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return page()->body()->state() == AdminStateView::State::content; }));
        // The three requests are the opening, the refused refresh and the retry.
        QCOMPARE(program().requests(QStringLiteral("AdminManagerList")), 3);
    }
};

// Supplies main and runs the private slots in order of declaration. The .moc include below is
// needed because a Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestManagerAccountsPage)
#include "test_manager_accounts_page.moc"
