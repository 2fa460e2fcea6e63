/*
 * Checks the online users page against the devserver while raw clients connect beside the program
 * under test. A raw client logs in as a user, the page is opened and must list that user, and
 * after the client disconnects a refresh must lead to the empty state. A second test replaces the
 * server's answer to the list request, first with a failure and then with a fixed list. One check
 * works on a picture of the table and compares where headings and cell texts begin.
 */
#include "admin/common/AdminStateView.h"
#include "admin/online/OnlineUsersPage.h"
#include "tests/admin/BackOfficePages.h"
#include "tests/devserver/RawChannelClient.h"
#include "tests/support/Screenshots.h"

#include <QJsonDocument>
#include <QHeaderView>
#include <QTableWidget>

// The online list as an operator uses it, with a second client logged in on the devserver.
class TestOnlineUsersPage : public QObject {
    Q_OBJECT

    std::unique_ptr<AdminProgram> m_program;
    AdminProgram &program() { return *m_program; }

    // Login takes its body as a string that itself holds JSON, so the object is turned into
    // compact text here and passed on as a string value.
    static QString loginBody(const QString &phone)
    {
        return QString::fromUtf8(
            QJsonDocument(QJsonObject{{"UserPhone", phone}, {"UserPass", "123456"}, {"ImageCode", devCaptchaAnswer}})
                .toJson(QJsonDocument::Compact));
    }

    // The left end of the text drawn in the rectangle of the picture: the first
    // column, from the left, with a pixel much brighter than the dark ground.
    static int inkLeft(const QImage &picture, const QRect &area)
    {
        // QRect::right() and bottom() are the last pixels inside the rectangle, so <= covers it
        // fully: left 10 and width 5 scans columns 10 to 14.
        for (int x = area.left(); x <= area.right(); ++x)
            for (int y = area.top(); y <= area.bottom(); ++y)
                if (qGray(picture.pixel(x, y)) > 90)
                    return x;
        // No bright pixel at all; the caller requires both results to be at least 0 before it
        // compares them, so two blank areas cannot pass as aligned.
        return -1;
    }

private slots:
    void init()
    {
        m_program = std::make_unique<AdminProgram>();
        QVERIFY(program().start({1000, 720}));
    }
    void cleanup() { m_program.reset(); }

    void secondClientsUserAppearsMasked()
    {
        // The connection must stay open while the page loads, because the user counts as online
        // through it.
        RawChannelClient other;
        QVERIFY(other.open(*program().server, QStringLiteral("/ws")));
        const auto login = other.request(QStringLiteral("Login"), std::nullopt, QJsonValue(loginBody("13800000000")));
        QVERIFY(login && login->Success == true);
        RawChannelClient anonymous; // connected, not logged in: not listed
        QVERIFY(anonymous.open(*program().server, QStringLiteral("/ws")));

        auto *page = openModulePage<OnlineUsersPage>(program(), QStringLiteral("admin"), QStringLiteral("admin123"),
                                                     QStringLiteral("4"));
        QVERIFY(page);
        QVERIFY(waitUntil([&] { return page->body()->state() == AdminStateView::State::content; }));
        QCOMPARE(requestBody(program(), QStringLiteral("AdminOnlineList")), QStringLiteral("{}"));
        // One person: neither the operator's own connection nor the anonymous one is counted.
        QCOMPARE(page->title()->text(), QStringLiteral("在线列表 (共1人)"));
        QTableWidget *table = page->table();
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(table->horizontalHeaderItem(3)->text(), QStringLiteral("在线时长"));
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("缠论学员"));
        // The first three and last four digits stay: 13800000000 becomes 138****0000.
        QCOMPARE(table->item(0, 1)->text(), QStringLiteral("138****0000"));
        QVERIFY(!table->item(0, 2)->text().isEmpty());
        // The exact time depends on the speed of the run, so only the unit is checked; a login
        // this fresh is still counted in seconds.
        QVERIFY(table->item(0, 3)->text().endsWith(QStringLiteral("秒")));
        QVERIFY(!saveScreenshot(program().window->grab().toImage(), QStringLiteral("admin_online")).isEmpty());

        // Each heading starts where the texts of its column start.
        const QImage shown = table->grab().toImage();
        QHeaderView *header = table->horizontalHeader();
        // Row positions are relative to the viewport, while the picture shows the whole table with
        // its header, so they are mapped to the table first.
        const int cellTop = table->viewport()->mapTo(table, QPoint(0, table->rowViewportPosition(0))).y();
        for (int c = 0; c < table->columnCount(); ++c) {
            const int left = table->viewport()->mapTo(table, QPoint(header->sectionViewportPosition(c), 0)).x();
            const int width = header->sectionSize(c);
            const int middle = header->height() / 2;
            // Looks at a strip 12 pixels high around the middle of the heading, which keeps the
            // header's upper and lower borders out of the scan.
            const int heading = inkLeft(shown, QRect(left, middle - 6, width, 12));
            const int cell = inkLeft(shown, QRect(left, cellTop + table->rowHeight(0) / 2 - 6, width, 12));
            QVERIFY(heading >= 0 && cell >= 0);
            // Characters differ in the blank space at their left, so up to 2 pixels of difference
            // pass.
            QVERIFY2(qAbs(heading - cell) <= 2, qPrintable(QStringLiteral("column %1: heading at %2, cells at %3").arg(c).arg(heading).arg(cell)));
        }

        // Gone from the server, gone from the list after "刷新".
        other.socket().close();
        // The server notices the closed connection a little later; a refresh before that could
        // still list the user.
        QVERIFY(waitUntil([&] { return program().server->sessions().loggedIn().isEmpty(); }));
        QTest::mouseClick(page->refreshButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return page->body()->state() == AdminStateView::State::empty; }));
        QCOMPARE(page->body()->emptyLabel()->text(), QStringLiteral("暂无在线用户"));
        QCOMPARE(page->title()->text(), QStringLiteral("在线列表 (共0人)"));
    }

    void failureShowsTheErrorAndRetries()
    {
        // Set before the page opens, so that its very first request fails.
        program().server->setHandler(QStringLiteral("AdminOnlineList"), [](DevConnection &c, const NetSocketMessage &m) {
            c.reply(m, false, QJsonValue(QStringLiteral("Exception: 统计服务不可用")));
        });
        auto *page = openModulePage<OnlineUsersPage>(program(), QStringLiteral("admin"), QStringLiteral("admin123"),
                                                     QStringLiteral("4"));
        QVERIFY(page);
        QVERIFY(waitUntil([&] { return page->body()->state() == AdminStateView::State::error; }));
        // The "Exception: " at the front of the server's message is not shown.
        QCOMPARE(page->body()->errorLabel()->text(), QStringLiteral("统计服务不可用"));
        // Replaces the failing handler before the retry. The seconds come as text: 7322 is 2
        // hours, 2 minutes and 2 seconds, shown as hours and minutes with the last 2 seconds
        // dropped.
        program().server->setHandler(QStringLiteral("AdminOnlineList"), [](DevConnection &c, const NetSocketMessage &m) {
            c.reply(m, true, QJsonValue(QStringLiteral(R"({"list":[{"account":"a","phone":"139123","onlineSeconds":"7322"}],"totalCount":1})")));
        });
        QTest::mouseClick(page->body()->retryButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return page->body()->state() == AdminStateView::State::content; }));
        // This short number is shown as it was sent, without stars.
        QCOMPARE(page->table()->item(0, 1)->text(), QStringLiteral("139123"));
        QCOMPARE(page->table()->item(0, 3)->text(), QStringLiteral("2小时2分"));
    }
};

QTEST_MAIN(TestOnlineUsersPage)
#include "test_online_users_page.moc"
