#include "admin/broadcasts/BroadcastAdminCard.h"
#include "admin/broadcasts/BroadcastAdminPage.h"
#include "admin/common/AdminPagedList.h"
#include "admin/common/AdminStateView.h"
#include "admin/questions/QuestionAdminPage.h"
#include "admin/questions/QuestionCard.h"
#include "admin/users/UserManagementPage.h"
#include "admin/users/UserTableModel.h"
#include "admin/videos/AdminVideoCard.h"
#include "admin/videos/VideoManagementPage.h"
#include "devserver/DevFaults.h"
#include "tests/admin/BackOfficePages.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTableView>
#include <QToolButton>

Q_DECLARE_METATYPE(DevFaults::Reply)

// The paged list behind the broadcasts, questions, videos and users, driven
// through each page as an operator meets it.
class TestAdminPagedList : public QObject {
    Q_OBJECT

    // One page as the test reaches it: what it shows and how it is scrolled.
    struct ShownList {
        AdminPagedList *list = nullptr;
        QAbstractScrollArea *scroller = nullptr;
        QAbstractButton *refresh = nullptr;
        AdminStateView *body = nullptr;
        std::function<QList<qint64>()> shownIds;
        // The row below the last one says more are coming (a spinner, or no "all loaded").
        std::function<bool()> moreShown;
    };

    std::unique_ptr<AdminProgram> m_program;
    AdminProgram &program() { return *m_program; }

    template<typename Page>
    Page *open(const QString &moduleId)
    {
        if (!program().start({1000, 720}))
            return nullptr;
        return openModulePage<Page>(program(), QStringLiteral("admin"), QStringLiteral("admin123"), moduleId);
    }

    // The ids of the page's cards, in the order shown.
    template<typename Page, typename IdOf>
    static std::function<QList<qint64>()> cardIds(Page *page, IdOf idOf)
    {
        return [page, idOf] {
            QList<qint64> ids;
            for (const auto *card : page->cards())
                ids.append(idOf(card));
            return ids;
        };
    }

    ShownList openList(const QString &moduleId)
    {
        if (moduleId == QLatin1String("1")) {
            auto *page = open<BroadcastAdminPage>(moduleId);
            if (!page)
                return {};
            return {page->list(), page->scrollArea(), page->refreshButton(), page->body(),
                    cardIds(page, [](const BroadcastAdminCard *c) { return c->quotesId(); }),
                    [page] { return page->moreRow()->isVisibleTo(page); }};
        }
        if (moduleId == QLatin1String("3")) {
            auto *page = open<QuestionAdminPage>(moduleId);
            if (!page)
                return {};
            return {page->list(), page->scrollArea(), page->refreshButton(), page->body(),
                    cardIds(page, [](const QuestionCard *c) { return c->entry().questionsId; }),
                    [page] { return page->footerShowsSpinner(); }};
        }
        if (moduleId == QLatin1String("2")) {
            auto *page = open<VideoManagementPage>(moduleId);
            if (!page)
                return {};
            return {page->list(), page->scrollArea(), page->refreshButton(), page->body(),
                    cardIds(page, [](const AdminVideoCard *c) { return c->vid(); }),
                    [page] { return page->loader()->isVisibleTo(page); }};
        }
        auto *page = open<UserManagementPage>(moduleId);
        if (!page)
            return {};
        return {page->list(), page->table(), page->refreshButton(), page->body(),
                [page] {
                    QList<qint64> ids;
                    for (const QJsonObject &row : page->model()->rows())
                        ids.append(row.value(QLatin1String("personId")).toInteger());
                    return ids;
                },
                [page] { return page->footerText().isEmpty(); }};
    }

    static bool idle(const ShownList &shown) { return !shown.list->loading(); }

private slots:
    void init() { m_program = std::make_unique<AdminProgram>(); }
    void cleanup() { m_program.reset(); }

    // 50 entries in pages of 20. A refresh that the server refuses or never
    // answers leaves the rows shown with the paging they were loaded with:
    // the next scroll asks for the page after them, or for nothing when all
    // are there, so no row is shown twice.
    void aFailedRefreshKeepsThePagingOfTheRowsShown_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("loaded");
        QTest::addColumn<DevFaults::Reply>("fault");
        const struct {
            const char *name;
            const char *module;
            const char *action;
        } lists[] = {{"broadcasts", "1", "AdminQuotesList"},
                     {"questions", "3", "AdminQuestionsList"},
                     {"videos", "2", "AdminVideoList"},
                     {"users", "5", "AdminPersonList"}};
        for (const auto &l : lists) {
            QTest::addRow("%s, 40 of 50 shown, refused", l.name)
                << QString::fromLatin1(l.module) << QString::fromLatin1(l.action) << 40 << DevFaults::Reply::refused;
            QTest::addRow("%s, all 50 shown, reply lost", l.name)
                << QString::fromLatin1(l.module) << QString::fromLatin1(l.action) << 50 << DevFaults::Reply::silent;
        }
    }
    void aFailedRefreshKeepsThePagingOfTheRowsShown()
    {
        QFETCH(QString, module);
        QFETCH(QString, action);
        QFETCH(int, loaded);
        QFETCH(DevFaults::Reply, fault);

        const ShownList shown = openList(module);
        QVERIFY(shown.list);
        QScrollBar *bar = shown.scroller->verticalScrollBar();
        QVERIFY(waitUntil([&] { return idle(shown) && shown.shownIds().size() == 20; }));
        while (shown.shownIds().size() < loaded) {
            const qsizetype before = shown.shownIds().size();
            // The bar's range follows the new rows a little later; one page per scroll.
            QVERIFY(waitUntil([&] {
                if (shown.shownIds().size() == before && idle(shown))
                    bar->setValue(bar->maximum());
                return shown.shownIds().size() > before && idle(shown);
            }));
        }
        QCOMPARE(shown.shownIds().size(), loaded);
        const QList<qint64> before = shown.shownIds();
        QCOMPARE(shown.moreShown(), loaded < 50);

        Timings::current().requestTimeout = 300ms;
        program().server->faults().inject(action, fault);
        const int asked = program().requests(action);
        QTest::mouseClick(shown.refresh, Qt::LeftButton);
        QVERIFY(waitUntil([&] { return program().requests(action) == asked + 1 && idle(shown); }));
        QTest::qWait(20);
        // The rows stay, the error with them is not shown, and the row below says what is still to come.
        QCOMPARE(shown.shownIds(), before);
        QCOMPARE(shown.body->state(), AdminStateView::State::content);
        QCOMPARE(shown.moreShown(), loaded < 50);

        QVERIFY(waitUntil([&] {
            bar->setValue(bar->maximum());
            return idle(shown) && (loaded == 50 || program().requests(action) == asked + 2);
        }));
        QTest::qWait(50);
        const QList<qint64> after = shown.shownIds();
        QCOMPARE(after.size(), 50);
        QCOMPARE(QSet<qint64>(after.begin(), after.end()).size(), 50);
        QCOMPARE(after.mid(0, loaded), before);
        QCOMPARE(program().requests(action), loaded == 50 ? asked + 1 : asked + 2);
        QVERIFY(!shown.moreShown());
    }
};

QTEST_MAIN(TestAdminPagedList)
#include "test_admin_paged_list.moc"
