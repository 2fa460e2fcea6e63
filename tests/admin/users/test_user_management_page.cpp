/*
 * Drives the pages with simulated mouse and keyboard input, then checks both what is shown and the
 * request bodies that reached the server. A test first calls openAsAdmin(), directly or through
 * openEditLog(), because that starts the program, signs in and sets m_page, which the table
 * helpers go through. Replies arrive through the event loop, so tests wait on a request count, a
 * row count or a page state before they read results. Some tests swap a server handler to refuse a
 * request or hold it back, and pass the rest on to the handler they saved.
 */
#include "admin/common/AdminPagedList.h"
#include "admin/common/AdminStateView.h"
#include "admin/users/UserEditLogPage.h"
#include "admin/users/UserEditor.h"
#include "admin/users/UserManagementPage.h"
#include "admin/users/UserTableModel.h"
#include "tests/admin/BackOfficePages.h"
#include "tests/support/Screenshots.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QWindow>
#include <QSignalSpy>
#include <QTableView>

// The user table, the user editor and the edit log as an operator uses them, against the devserver.
class TestUserManagementPage : public QObject {
    Q_OBJECT

    std::unique_ptr<AdminProgram> m_program;
    // Dereferences without a check, so it may be used only between init() and cleanup().
    AdminProgram &program() { return *m_program; }
    // A QPointer turns null when the page is destroyed, which lets a test prove that the page
    // outlived another one shown on top of it.
    QPointer<UserManagementPage> m_page;
    UserManagementPage *page() { return m_page; }

    void openAsAdmin(QSize window = {1000, 720})
    {
        QVERIFY(program().start(window));
        m_page = openModulePage<UserManagementPage>(program(), QStringLiteral("admin"), QStringLiteral("admin123"),
                                                    QStringLiteral("5"));
        QVERIFY(m_page);
        // Not loading is also true of a list that has not asked yet, so the rows must be there as
        // well before a test goes on.
        QVERIFY(waitUntil([&] { return !page()->list()->loading() && !page()->model()->rows().isEmpty(); }));
    }

    // Counts the list requests since the program started, the opening load included: after
    // openAsAdmin() it is normally 1, and the first search or sort makes it 2.
    int requests() { return program().requests(QStringLiteral("AdminPersonList")); }
    QScrollBar *scrollBar() { return page()->table()->verticalScrollBar(); }
    void scrollToEnd()
    {
        // The maximum stays 0 until the view has laid out more rows than it can show. Setting the
        // value before that would be clamped to 0 and scroll nothing.
        QVERIFY(waitUntil([&] { return scrollBar()->maximum() > 0; }));
        scrollBar()->setValue(scrollBar()->maximum());
    }

    void clickHeader(int column)
    {
        QHeaderView *header = page()->table()->horizontalHeader();
        // The section position is given in viewport coordinates, so the click goes to the header's
        // viewport and not to the header itself. It lands 10 pixels inside the section's left
        // edge, at half height.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 10, header->height() / 2));
    }

    // The editor of the table's row, opened by its "编辑".
    UserEditorDialog *openEditor(int row)
    {
        // A row without the button yields null, so the caller's QVERIFY fails instead of a click
        // going to a null widget.
        if (!page()->rowButton(row, QStringLiteral("编辑")))
            return nullptr;
        QTest::mouseClick(page()->rowButton(row, QStringLiteral("编辑")), Qt::LeftButton);
        // The dialog is looked up right after the click with no wait, so this relies on the click
        // handler opening it at once, as a descendant of the window.
        auto *dialog = program().window->findChild<UserEditorDialog *>();
        return dialog && dialog->isVisible() ? dialog : nullptr;
    }

    // The first row whose key holds the value.
    int rowWith(const char *key, qint64 value)
    {
        // toInteger() reads a missing key as 0, so a search for 0 also finds a row that lacks the
        // key. With several matches the topmost row wins, and -1 means none.
        const QList<QJsonObject> &rows = page()->model()->rows();
        for (int r = 0; r < rows.size(); ++r)
            if (rows[r].value(QLatin1String(key)).toInteger() == value)
                return r;
        return -1;
    }

    // Null unless the log is the router's current page, so QVERIFY(editLog()) also checks that the
    // page was pushed.
    UserEditLogPage *editLog() { return qobject_cast<UserEditLogPage *>(program().router().currentPage()); }

    // The edit log of the table's first row, holding one entry.
    void openEditLog()
    {
        openAsAdmin();
        const qint64 personId = page()->model()->rows()[0].value("personId").toInteger();
        // The entry is written over the program's own socket and its outcome awaited before the
        // log opens. Without it the log of an unedited user shows its empty state, and the wait
        // for content below would fail.
        QVERIFY(outcomeOf(adminLogUserEdit(program().socket(), personId, {{QStringLiteral("remark"), QString(), QString(), QString()}})).ok());
        QTest::mouseClick(page()->rowButton(0, QStringLiteral("历史")), Qt::LeftButton);
        QVERIFY(editLog());
        QVERIFY(waitUntil([&] { return editLog()->body()->state() == AdminStateView::State::content; }));
    }

    // A mouse drag on the list, down (dy > 0) or up, as a user pulls it: in
    // steps of a frame, so that the list follows, held still before the release.
    void dragList(QAbstractScrollArea *list, int dy)
    {
        // The events go to the native window and not to the list, so the start point is mapped
        // into window coordinates.
        QWindow *handle = program().window->windowHandle();
        // A pull down starts 20 pixels below the top edge and a pull up 20 above the bottom edge,
        // which leaves the drag the most room inside the list.
        QPoint at = list->viewport()->mapTo(program().window.get(), QPoint(100, dy > 0 ? 20 : list->viewport()->height() - 20));
        QTest::mousePress(handle, Qt::LeftButton, {}, at);
        for (int step = 0; step < 30; ++step) {
            // Integer division: 300 gives 30 steps of 10 pixels, and at 16 ms each the drag takes
            // about half a second. A dy smaller than 30 either way would give steps of 0 and move
            // nothing.
            at.ry() += dy / 30;
            QTest::mouseMove(handle, at, 16);
        }
        QTest::qWait(50);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, at);
    }

private slots:
    void init()
    {
        // QTest calls init() before each test and each data row, and cleanup() after it. The tests
        // compare absolute request counts, which works only because each starts with a new
        // program.
        m_program = std::make_unique<AdminProgram>();
        Timings::current().toastShort = 300ms;
    }
    void cleanup() { m_program.reset(); }

    // 50 users in pages of 20: scrolled to the end, pages 2 and 3 go in below
    // the rows already shown, without a reset, then the footer says all are loaded.
    void scrollingLoadsThePagesUpToTheFooter()
    {
        openAsAdmin();
        QCOMPARE(page()->title()->text(), QStringLiteral("用户管理 (共50人)"));
        QCOMPARE(page()->model()->rows().size(), 20);
        // The whole body is compared, so this also proves that an unsearched, unsorted list sends
        // no search keys and no sortFlag.
        QCOMPARE(requestBody(program(), QStringLiteral("AdminPersonList")), QStringLiteral(R"({"page":1,"pageSize":20})"));
        // With the scroll bar's width taken off, exactly tableWidth must be left for the columns.
        QCOMPARE(page()->table()->width() - page()->table()->verticalScrollBar()->sizeHint().width(), UserTableModel::tableWidth);
        QCOMPARE(page()->table()->horizontalHeader()->height(), UserManagementPage::headerHeight);
        QCOMPARE(page()->footerText(), QString());
        QVERIFY(!saveScreenshot(program().window->grab().toImage(), QStringLiteral("admin_users")).isEmpty());

        // Created after the first page is in, so it counts only later resets. A reset would make
        // the view drop its row widgets and its scroll position.
        QSignalSpy resets(page()->model(), &QAbstractItemModel::modelReset);
        // Goes null if the view deletes the widget, so the check below shows that the first row
        // kept its buttons and was not rebuilt.
        QPointer<QWidget> firstRowActions =
            page()->table()->indexWidget(page()->model()->index(0, UserTableModel::actionsColumn));
        const QJsonObject firstRow = page()->model()->rows().first();
        scrollToEnd();
        // This is the old maximum. Page 2 makes the range longer, but the value must stay, so that
        // the user keeps looking at the same rows.
        const int position = scrollBar()->value();
        QVERIFY(waitUntil([&] { return page()->model()->rows().size() == 40; }));
        QCOMPARE(requestBody(program(), QStringLiteral("AdminPersonList")), QStringLiteral(R"({"page":2,"pageSize":20})"));
        QCOMPARE(scrollBar()->value(), position);
        QCOMPARE(page()->model()->rows().first(), firstRow);
        QVERIFY(firstRowActions);
        QCOMPARE(resets.count(), 0);

        scrollToEnd();
        QVERIFY(waitUntil([&] { return page()->model()->rows().size() == 50; }));
        QCOMPARE(requestBody(program(), QStringLiteral("AdminPersonList")), QStringLiteral(R"({"page":3,"pageSize":20})"));
        QVERIFY(waitUntil([&] { return page()->footerText() == QStringLiteral("已加载全部 50 位用户"); }));
        // All 50 rows are in (20 + 20 + 10), so another scroll to the end must not ask for a page
        // 4. The short wait gives a wrong request time to show up in the count.
        scrollToEnd();
        QTest::qWait(30);
        QCOMPARE(requests(), 3);
        QCOMPARE(resets.count(), 0);
    }

    // At this height the first 20 rows do not fill the table, so page 2 is loaded with no scroll
    // at all. Loading must then stop at 40 rows and 2 requests: it goes on only until the view is
    // full, not until all 50 users are in.
    void tallWindowFillsItself()
    {
        openAsAdmin({1000, 1700});
        QVERIFY(waitUntil([&] { return page()->model()->rows().size() == 40 && !page()->list()->loading(); }));
        QTest::qWait(30);
        QCOMPARE(requests(), 2);
        QCOMPARE(scrollBar()->value(), 0);
    }

    void blankPaddedSearchSendsTheTrimmedTextAsBothKeys()
    {
        openAsAdmin();
        QTest::keyClicks(page()->searchField(), QStringLiteral("  1370000001 "));
        QTest::keyClick(page()->searchField(), Qt::Key_Return);
        // The count is checked along with loading(), which is also false in the moment before the
        // search goes out.
        QVERIFY(waitUntil([&] { return requests() == 2 && !page()->list()->loading(); }));
        QCOMPARE(requestBody(program(), QStringLiteral("AdminPersonList")),
                 QStringLiteral(R"({"page":1,"pageSize":20,"sjh":"1370000001","nickname":"1370000001"})"));
        // The expected number is computed from the server's own accounts and not written into the
        // test. Comparing it with the row count below works while all matches fit on one page of
        // 20.
        qsizetype matching = 0;
        for (const DevAccount &a : program().server->sessions().accounts().all())
            matching += a.phone.contains(QStringLiteral("1370000001")) ? 1 : 0;
        QVERIFY(matching > 0);
        QCOMPARE(page()->title()->text(), QStringLiteral("用户管理 (共%1人)").arg(matching));
        QCOMPARE(page()->model()->rows().size(), matching);
        QVERIFY(waitUntil([&] { return page()->footerText() == QStringLiteral("已加载全部 %1 位用户").arg(matching); }));

        // setText() replaces the earlier search, and this time the button submits it instead of
        // Return. No match must lead to the empty state and a total of 0, not to an error.
        page()->searchField()->setText(QStringLiteral("无此人"));
        QTest::mouseClick(page()->searchButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return page()->body()->state() == AdminStateView::State::empty; }));
        QCOMPARE(page()->body()->emptyLabel()->text(), QStringLiteral("暂无用户"));
        QCOMPARE(page()->title()->text(), QStringLiteral("用户管理 (共0人)"));
    }

    // A next page extends the rows of one search: text typed meanwhile and
    // not submitted does not go with it.
    void nextPageKeepsTheSearchOfItsFirstPage()
    {
        openAsAdmin();
        const QString searched = QStringLiteral("1370000");
        qsizetype matching = 0;
        for (const DevAccount &a : program().server->sessions().accounts().all())
            matching += a.phone.contains(searched) ? 1 : 0;
        // More than one page of matches is needed, or there would be no page 2 to ask for.
        QVERIFY(matching > 20);
        QTest::keyClicks(page()->searchField(), searched);
        QTest::keyClick(page()->searchField(), Qt::Key_Return);
        QVERIFY(waitUntil([&] { return requests() == 2 && !page()->list()->loading(); }));
        QCOMPARE(page()->model()->rows().size(), 20);

        // Typed but not submitted. The request for page 2 must still carry the first search;
        // otherwise rows of two different searches would be mixed in one table.
        page()->searchField()->setText(QStringLiteral("trader"));
        scrollToEnd();
        QVERIFY(waitUntil([&] { return requests() == 3 && !page()->list()->loading(); }));
        QCOMPARE(requestBody(program(), QStringLiteral("AdminPersonList")),
                 QStringLiteral(R"({"page":2,"pageSize":20,"sjh":"1370000","nickname":"1370000"})"));
        // Two pages hold at most 40 rows: 25 matches would show 25, and 50 would show 40.
        QCOMPARE(page()->model()->rows().size(), std::min<qsizetype>(matching, 40));
        for (const QJsonObject &row : page()->model()->rows())
            QVERIFY2(row.value(QLatin1String("sjh")).toString().contains(searched), qPrintable(row.value(QLatin1String("sjh")).toString()));
        QCOMPARE(page()->title()->text(), QStringLiteral("用户管理 (共%1人)").arg(matching));
    }

    void threeHeaderClicksGoDescendingAscendingNone()
    {
        openAsAdmin();
        const auto headerText = [&] {
            return page()->model()->headerData(UserTableModel::quotaColumn, Qt::Horizontal).toString();
        };
        // One entry for each click: descending sends 7, ascending sends 6, and the empty entry
        // means that the third click leaves the key out.
        const QStringList expected{R"("sortFlag":"7")", R"("sortFlag":"6")", ""};
        const QStringList arrows{"订阅数量 ↓", "订阅数量 ↑", "订阅数量"};
        for (int i = 0; i < 3; ++i) {
            clickHeader(UserTableModel::quotaColumn);
            // The opening load was request 1, so click i is answered by request i + 2: the first
            // click waits for 2, the third for 4.
            QVERIFY(waitUntil([&] { return requests() == i + 2 && !page()->list()->loading(); }));
            const QString body = requestBody(program(), QStringLiteral("AdminPersonList"));
            if (expected[i].isEmpty())
                QVERIFY(!body.contains(QStringLiteral("sortFlag")));
            else
                QVERIFY2(body.contains(expected[i]), qPrintable(body));
            QCOMPARE(headerText(), arrows[i]);
        }
        // The server sorts: the first click put the largest quota on top.
        clickHeader(UserTableModel::quotaColumn);
        // The fourth click starts the cycle again at descending. Only the first and last loaded
        // rows are compared.
        QVERIFY(waitUntil([&] { return requests() == 5 && !page()->list()->loading(); }));
        const QList<QJsonObject> &rows = page()->model()->rows();
        QVERIFY(rows.first().value("subcodes").toInteger() >= rows.last().value("subcodes").toInteger());
        // Another column starts descending; 注册日期 descending sends no code.
        clickHeader(UserTableModel::createdColumn);
        QVERIFY(waitUntil([&] { return requests() == 6; }));
        QVERIFY(!requestBody(program(), QStringLiteral("AdminPersonList")).contains(QStringLiteral("sortFlag")));
        QCOMPARE(page()->model()->headerData(UserTableModel::createdColumn, Qt::Horizontal).toString(),
                 QStringLiteral("注册日期 ↓"));
        // One column sorts at a time, so the quota header has lost its arrow.
        QCOMPARE(headerText(), QStringLiteral("订阅数量"));
        // A column without a sort key sends nothing.
        clickHeader(UserTableModel::phoneColumn);
        QTest::qWait(30);
        QCOMPARE(requests(), 6);
    }

    void failedNextPageIsAskedAgain()
    {
        openAsAdmin();
        // The saved handler is captured by copy, so the replacement can pass on the requests it
        // does not refuse.
        const DevServer::Handler list = program().server->handler(QStringLiteral("AdminPersonList"));
        bool refused = false;
        program().server->setHandler(QStringLiteral("AdminPersonList"),
                                     [&, list](DevConnection &c, const NetSocketMessage &m) {
                                         // Only the first request for page 2 is refused; a second
                                         // one reaches the real handler and succeeds.
                                         if (!refused && m.Body->toString().contains(QStringLiteral("\"page\":2"))) {
                                             refused = true;
                                             c.reply(m, false, QJsonValue(QStringLiteral("服务繁忙")));
                                             return;
                                         }
                                         list(c, m);
                                     });
        scrollToEnd();
        QVERIFY(waitUntil([&] { return refused && !page()->list()->loading(); }));
        // Not asked again by itself (the footer folding away is no scroll).
        QTest::qWait(60);
        QCOMPARE(program().requests(QStringLiteral("AdminPersonList")), 2);
        QCOMPARE(page()->model()->rows().size(), 20);
        // The page number must not advance on a failure. If it did, the next scroll would ask for
        // page 3 and rows 21 to 40 would never be shown.
        QCOMPARE(page()->list()->page(), 1);
        QCOMPARE(page()->body()->state(), AdminStateView::State::content);
        // A scroll bar reports nothing when it is set to the value it already has, so the bar has
        // to move. Ten short of the maximum is a change and still near enough to the end to
        // trigger the load.
        scrollBar()->setValue(scrollBar()->maximum() - 10);
        QVERIFY(waitUntil([&] { return page()->model()->rows().size() == 40; }));
        QCOMPARE(program().requests(QStringLiteral("AdminPersonList")), 3);
        QCOMPARE(requestBody(program(), QStringLiteral("AdminPersonList")), QStringLiteral(R"({"page":2,"pageSize":20})"));
    }

    // A first-page load while a next page is slow keeps only the new rows.
    void firstPageDuringASlowNextPageKeepsOnlyTheNewRows()
    {
        openAsAdmin();
        const DevServer::Handler list = program().server->handler(QStringLiteral("AdminPersonList"));
        // Keeps the request for page 2 together with its connection, so that the test can answer
        // it later, after the search has finished.
        std::optional<std::pair<QPointer<DevConnection>, NetSocketMessage>> held;
        program().server->setHandler(QStringLiteral("AdminPersonList"),
                                     [&, list](DevConnection &c, const NetSocketMessage &m) {
                                         if (m.Body->toString().contains(QStringLiteral("\"page\":2")))
                                             held.emplace(&c, m);
                                         else
                                             list(c, m);
                                     });
        scrollToEnd();
        QVERIFY(waitUntil([&] { return held.has_value(); }));
        // A running load blocks the refresh button, but a search may still be submitted and
        // replaces the load.
        QVERIFY(!page()->refreshButton()->isEnabled());
        page()->searchField()->setText(QStringLiteral("趋势猎手"));
        QTest::keyClick(page()->searchField(), Qt::Key_Return);
        qsizetype matching = 0;
        for (const DevAccount &a : program().server->sessions().accounts().all())
            matching += a.account.contains(QStringLiteral("趋势猎手")) ? 1 : 0;
        // Fewer than 20 matches fit on one page and cannot be mistaken for the 20 rows shown
        // before the search.
        QVERIFY(matching > 1 && matching < 20);
        QVERIFY(waitUntil([&] { return page()->model()->rows().size() == matching && !page()->list()->loading(); }));
        // Now the late answer to the old page 2 arrives and must be dropped. With 3 matches, for
        // example, accepting it would leave 23 rows and the wrong total.
        list(*held->first, held->second);
        QTest::qWait(50);
        QCOMPARE(page()->model()->rows().size(), matching);
        QCOMPARE(page()->title()->text(), QStringLiteral("用户管理 (共%1人)").arg(matching));
        for (const QJsonObject &row : page()->model()->rows())
            QVERIFY(row.value("account").toString().contains(QStringLiteral("趋势猎手")));
    }

    void historyWithoutPersonIdDoesNothing()
    {
        openAsAdmin();
        const int depth = program().router().depth();
        QJsonObject row;
        row.insert("account", "x");
        // The row is put straight into the model without a personId, and showHistory() is called
        // directly. An unchanged router depth shows that no page was pushed.
        page()->model()->replaceRows({row});
        page()->showHistory(0);
        QCOMPARE(program().router().depth(), depth);
    }

    // Quota and invitation changed: two requests, one log write of both, and the table again.
    void editorSendsTheChangedFieldsThenOneLogWrite()
    {
        openAsAdmin();
        // Starts from a user whose invitation flag is 0, so that choosing entry 1 below is a real
        // change and gets sent.
        const int row = rowWith("yaoqin", 0);
        QVERIFY(row >= 0);
        // A copy, not a reference: the save reloads the table and replaces the rows, while these
        // old values are still needed for the checks.
        const QJsonObject user = page()->model()->rows()[row];
        const qint64 personId = user.value("personId").toInteger();
        const qint64 quota = user.value("subcodes").toInteger();
        UserEditorDialog *editor = openEditor(row);
        QVERIFY(editor);
        QCOMPARE(editor->title(), QStringLiteral("编辑用户: ") + user.value("account").toString());
        QCOMPARE(editor->phone(), user.value("sjh").toString());
        QCOMPARE(editor->quotaField()->text(), QString::number(quota));
        // With the old number selected, typing replaces it. The field rejects the x, which leaves
        // 25.
        editor->quotaField()->selectAll();
        QTest::keyClicks(editor->quotaField(), QStringLiteral("25x"));
        QCOMPARE(editor->quotaField()->text(), QStringLiteral("25"));
        editor->inviteBox()->setCurrentIndex(1);
        QCOMPARE(editor->inviteBox()->currentText(), QStringLiteral("允许邀请"));
        QVERIFY(!saveScreenshot(program().window->grab().toImage(), QStringLiteral("admin_user_editor")).isEmpty());
        // Taken before the save, so that the reload is checked as exactly one more list request.
        const int lists = requests();
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        QVERIFY(program().toastShows(QStringLiteral("修改成功")));
        // findChild() also finds hidden widgets, so this waits until the dialog is really gone and
        // not just closed.
        QVERIFY(waitUntil([&] { return !program().window->findChild<UserEditorDialog *>(); }));
        QCOMPARE(requestBody(program(), QStringLiteral("AdminChangePersonSubCodes")),
                 QStringLiteral(R"({"personId":%1,"subcodes":25})").arg(personId));
        QCOMPARE(requestBody(program(), QStringLiteral("AdminChangePersonYaoQin")),
                 QStringLiteral(R"({"personId":%1,"yaoqin":1})").arg(personId));
        // The multi-device box was not touched, so no request may go out for it.
        QCOMPARE(program().requests(QStringLiteral("AdminChangePersonMultiDevice")), 0);
        QCOMPARE(program().requests(QStringLiteral("AdminLogUserEdit")), 1);
        // The log holds display text where the change requests hold numbers: the quota is quoted,
        // and the flag that went out as 1 is logged as 禁止 to 允许. Both changes share one write,
        // quota first.
        QCOMPARE(requestBody(program(), QStringLiteral("AdminLogUserEdit")),
                 QStringLiteral(R"({"personId":%1,"changes":[{"field":"subcodes","fieldLabel":"订阅数量","oldValue":"%2","newValue":"25"},)"
                                R"({"field":"yaoqin","fieldLabel":"允许邀请","oldValue":"禁止","newValue":"允许"}]})")
                     .arg(personId)
                     .arg(quota));
        QVERIFY(waitUntil([&] { return requests() == lists + 1 && !page()->list()->loading(); }));
        // The reload may have moved the user, so the row is looked up again by id.
        const int changed = rowWith("personId", personId);
        QCOMPARE(UserTableModel::cellText(page()->model()->rows()[changed], UserTableModel::quotaColumn), QStringLiteral("25"));
        QCOMPARE(UserTableModel::cellText(page()->model()->rows()[changed], UserTableModel::inviteColumn), QStringLiteral("允许"));
    }

    void clearedQuotaSendsOneAndAnUndoneChangeNothing()
    {
        openAsAdmin();
        const QJsonObject user = page()->model()->rows()[1];
        const qint64 personId = user.value("personId").toInteger();
        // An empty quota field counts as 1. If the quota were 1 already, clearing it would change
        // nothing and there would be no request to check.
        if (user.value("subcodes").toInteger() == 1)
            QSKIP("the row's quota is already 1");
        UserEditorDialog *editor = openEditor(1);
        QVERIFY(editor);
        editor->quotaField()->clear();
        QCOMPARE(editor->edits().quota, 1);
        // 1 - index swaps entries 0 and 1, so doing it twice brings back the original choice.
        // Edits are judged against the starting value, so the box must cause no request.
        editor->multiDeviceBox()->setCurrentIndex(1 - editor->multiDeviceBox()->currentIndex());
        editor->multiDeviceBox()->setCurrentIndex(1 - editor->multiDeviceBox()->currentIndex());
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        QVERIFY(program().toastShows(QStringLiteral("修改成功")));
        QCOMPARE(requestBody(program(), QStringLiteral("AdminChangePersonSubCodes")),
                 QStringLiteral(R"({"personId":%1,"subcodes":1})").arg(personId));
        QCOMPARE(program().requests(QStringLiteral("AdminChangePersonMultiDevice")), 0);
        QVERIFY(requestBody(program(), QStringLiteral("AdminLogUserEdit")).contains(QStringLiteral(R"("newValue":"1")")));
        // Read from the server's account itself, to show that the change was applied and not only
        // sent.
        QCOMPARE(program().server->sessions().accounts().byPhone(user.value("sjh").toString())->quota, 1);
    }

    // A refused multi-device change stops the save: the dialog stays, the quota change is logged.
    void refusedChangeKeepsTheDialogAndLogsWhatWasChanged()
    {
        openAsAdmin();
        program().server->setHandler(QStringLiteral("AdminChangePersonMultiDevice"), [](DevConnection &c, const NetSocketMessage &m) {
            c.reply(m, false, QJsonValue(QStringLiteral("该用户不可多端登录")));
        });
        UserEditorDialog *editor = openEditor(2);
        QVERIFY(editor);
        editor->quotaField()->setText(QStringLiteral("12"));
        editor->multiDeviceBox()->setCurrentIndex(1 - editor->multiDeviceBox()->currentIndex());
        // Changed as well, to show that the save stops at the refusal: this request comes after
        // the multi-device one and must not be sent.
        editor->inviteBox()->setCurrentIndex(1 - editor->inviteBox()->currentIndex());
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        QVERIFY(program().toastShows(QStringLiteral("该用户不可多端登录")));
        QVERIFY(editor->isVisible());
        QCOMPARE(program().requests(QStringLiteral("AdminChangePersonYaoQin")), 0);
        // The quota change had already gone through when the save stopped, so it still gets its
        // log entry, without the refused field.
        QCOMPARE(program().requests(QStringLiteral("AdminLogUserEdit")), 1);
        const QString log = requestBody(program(), QStringLiteral("AdminLogUserEdit"));
        QVERIFY(log.contains(QStringLiteral(R"("field":"subcodes")")));
        QVERIFY(!log.contains(QStringLiteral("multidevice")));
        // Saved again, only what is left goes out.
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return program().requests(QStringLiteral("AdminChangePersonMultiDevice")) == 2; }));
        // Gives a repeated quota request time to arrive. The count must stay at 1, because the
        // server accepted that change during the first save.
        QTest::qWait(30);
        QCOMPARE(program().requests(QStringLiteral("AdminChangePersonSubCodes")), 1);
    }

    // The edit log: pushed without a route, with the operator and "(空)"; an
    // error shows "重试"; back returns to the table as it was.
    void editLogShowsTheChangesAndRetries()
    {
        openAsAdmin();
        const qint64 personId = page()->model()->rows()[3].value("personId").toInteger();
        UserEditorDialog *editor = openEditor(3);
        QVERIFY(editor);
        editor->quotaField()->setText(QStringLiteral("30"));
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        QVERIFY(program().toastShows(QStringLiteral("修改成功")));
        // A second entry, written directly and later than the quota change, so the log has two
        // cards whose order can be checked.
        QVERIFY(outcomeOf(adminLogUserEdit(program().socket(), personId, {{QStringLiteral("remark"), QString(), QString(), QString()}})).ok());
        // Saving reloads the table. The row buttons are used next, so the new rows must be in
        // place first.
        QVERIFY(waitUntil([&] { return !page()->list()->loading(); }));

        const QString location = program().router().currentLocation().toString();
        QTest::mouseClick(page()->rowButton(rowWith("personId", personId), QStringLiteral("历史")), Qt::LeftButton);
        QVERIFY(editLog());
        QCOMPARE(editLog()->personId(), personId);
        QCOMPARE(program().router().currentLocation().toString(), location);
        QVERIFY(waitUntil([&] { return editLog()->body()->state() == AdminStateView::State::content; }));
        const QList<QWidget *> cards = editLog()->cards();
        QCOMPARE(cards.size(), 2);
        // Newest first: the remark without a label shows its field, both values empty.
        QCOMPARE(cards[0]->findChild<QLabel *>("editLogLabel")->text(), QStringLiteral("remark"));
        QCOMPARE(cards[0]->findChild<QLabel *>("editLogOld")->text(), QStringLiteral("(空)"));
        // Only a real old value is struck through; the placeholder for an empty one is not, as the
        // quota card below shows by contrast.
        QVERIFY(!cards[0]->findChild<QLabel *>("editLogOld")->font().strikeOut());
        QCOMPARE(cards[0]->findChild<QLabel *>("editLogNew")->text(), QStringLiteral("(空)"));
        QCOMPARE(cards[1]->findChild<QLabel *>("editLogLabel")->text(), QStringLiteral("订阅数量"));
        QVERIFY(cards[1]->findChild<QLabel *>("editLogOld")->font().strikeOut());
        QCOMPARE(cards[1]->findChild<QLabel *>("editLogNew")->text(), QStringLiteral("30"));
        QCOMPARE(cards[1]->findChild<QLabel *>("editLogOperator")->text(), QStringLiteral("操作人: admin"));
        QVERIFY(!saveScreenshot(program().window->grab().toImage(), QStringLiteral("admin_user_edit_log")).isEmpty());

        // Saved so that the same page can be made to fail first and then recover through its retry
        // button.
        const DevServer::Handler history = program().server->handler(QStringLiteral("AdminUserEditHistory"));
        program().server->setHandler(QStringLiteral("AdminUserEditHistory"), [](DevConnection &c, const NetSocketMessage &m) {
            c.reply(m, false);
        });
        QTest::mouseClick(editLog()->refreshButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return editLog()->body()->state() == AdminStateView::State::error; }));
        QCOMPARE(editLog()->body()->errorLabel()->text(), QStringLiteral("查询失败"));
        program().server->setHandler(QStringLiteral("AdminUserEditHistory"), history);
        QTest::mouseClick(editLog()->body()->retryButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return editLog()->body()->state() == AdminStateView::State::content; }));

        // Pulled down past the top, it loads again.
        const int loads = program().requests(QStringLiteral("AdminUserEditHistory"));
        dragList(editLog()->list(), 300);
        QVERIFY(waitUntil([&] { return program().requests(QStringLiteral("AdminUserEditHistory")) == loads + 1; }));

        // Taken before going back, to show that the table is neither reloaded to its first page
        // nor emptied.
        const int shownRows = int(page()->model()->rows().size());
        QTest::mouseClick(editLog()->backButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return program().page<AdminHomeScreen>() != nullptr; }));
        QVERIFY(page());
        // The same page object must be back on the home screen: it lived on beneath the log, with
        // its rows, instead of being built again.
        QCOMPARE(program().page<AdminHomeScreen>()->modulePage(), page());
        QCOMPARE(page()->model()->rows().size(), shownRows);
    }

    // "编辑历史" in the editor closes it and pushes the log.
    // Only a pull down past the top reloads the log; one up past its end does not.
    void editLogReloadsOnAPullDownOnly_data()
    {
        QTest::addColumn<int>("drag");
        QTest::addColumn<int>("reloads");
        QTest::newRow("pulled down") << 300 << 1;
        QTest::newRow("pulled up") << -300 << 0;
    }
    void editLogReloadsOnAPullDownOnly()
    {
        QFETCH(int, drag);
        QFETCH(int, reloads);
        openEditLog();
        // Opening the log already asked for the history, so reloads are counted from here.
        const int loads = program().requests(QStringLiteral("AdminUserEditHistory"));
        dragList(editLog()->list(), drag);
        QTest::qWait(800); // the list springs back and comes to rest
        QVERIFY(waitUntil([&] { return editLog()->body()->state() == AdminStateView::State::content; }));
        QCOMPARE(program().requests(QStringLiteral("AdminUserEditHistory")), loads + reloads);
    }

    void editorOpensTheLog()
    {
        openAsAdmin();
        UserEditorDialog *editor = openEditor(0);
        QVERIFY(editor);
        // Read before the click, because the editor is destroyed once the log opens.
        const qint64 personId = editor->edits().personId;
        QTest::mouseClick(editor->historyButton(), Qt::LeftButton);
        QVERIFY(editLog());
        QCOMPARE(editLog()->personId(), personId);
        QVERIFY(waitUntil([&] { return !program().window->findChild<UserEditorDialog *>(); }));
        // Nothing has been edited since this test started its program, so the log has no entries
        // and shows the empty state.
        QVERIFY(waitUntil([&] { return editLog()->body()->state() == AdminStateView::State::empty; }));
        QCOMPARE(editLog()->body()->emptyLabel()->text(), QStringLiteral("暂无编辑记录"));
    }
};

// These tests need real widgets and windows, so the main function creates a full QApplication.
QTEST_MAIN(TestUserManagementPage)
#include "test_user_management_page.moc"
