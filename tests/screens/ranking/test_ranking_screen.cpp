/*
 * Tests the invitation ranking at three levels: the page as a user sees it, the request and its
 * parsing alone, and the hand-over of a page picture to the photo album. init creates a program
 * window with its own server and registers a fake album on the platform channel, and cleanup
 * undoes both. openRanking logs in and opens the page, while replyToRanking replaces the server's
 * answer and so has to run before the request it should affect.
 */
#include "core/base/AppError.h"
#include "core/base/Timings.h"
#include "core/link/InvitationRanking.h"
#include "core/ui/LineLimitedLabel.h"
#include "core/storage/PlatformChannels.h"
#include "screens/ranking/RankingRow.h"
#include "screens/ranking/RankingScreen.h"
#include "tests/support/OnScreen.h"
#include "tests/support/ProgramWindow.h"
#include "tests/support/TestSupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

using namespace std::chrono_literals;

namespace {
const QString me = QStringLiteral("13500000003"); // third, tied with the second; its name travels escaped

// What the fake photo album was given, and how it answers.
struct FakeAlbum {
    QByteArray bytes;
    QString name;
    // Called anew for each save, so a test can replace it until the picture is taken. The default
    // names a file, which counts as success.
    std::function<QVariant()> answer = [] { return QVariant(QStringLiteral("/pictures/ranking.png")); };

    void install()
    {
        // The handler keeps a pointer to this object, so the album must stay at its address while
        // it is registered. The arguments are taken by value because the handler is a coroutine,
        // and references could outlive what they refer to.
        PlatformChannels::instance().registerChannel(channels::photoAlbum, [this](QString method, QVariantMap args) -> QCoro::Task<QVariant> {
            if (method != QLatin1String("saveImage"))
                throw AppError(QStringLiteral("unknown method"));
            bytes = args.value(QStringLiteral("bytes")).toByteArray();
            name = args.value(QStringLiteral("name")).toString();
            // The bytes and the name are stored before answer() runs, so they are kept even when
            // it throws. The exception then reaches the caller that awaits the channel.
            co_return answer();
        });
    }
};
} // namespace

// The invitation ranking against the devserver's seeded inviters.
class TestRankingScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramWindow> m_program;
    FakeAlbum m_album;

    ProgramWindow &program() { return *m_program; }

    RankingScreen *openRanking(const QString &who = me)
    {
        // Null means that the home page or the ranking page was not reached. How the load ended is
        // not reported, so tests check the rows themselves.
        if (!program().openHome(who, QStringLiteral("123456")))
            return nullptr;
        program().router().push(QStringLiteral("/ranking"));
        auto *screen = program().page<RankingScreen>();
        if (screen)
            waitUntil([&] { return !screen->isLoading(); });
        return screen;
    }

    void replyToRanking(bool success, QJsonValue body)
    {
        // Both values are captured by copy, because the handler is called long after this method
        // has returned.
        program().server().setHandler(QStringLiteral("GetRanking"), [success, body](DevConnection &c, const NetSocketMessage &m) {
            c.reply(m, success, body);
        });
    }

private slots:
    void init()
    {
        m_program = std::make_unique<ProgramWindow>();
        // Clears what the last test recorded and restores the default answer. The assignment keeps
        // the member at the same address, which the handler registered next relies on.
        m_album = FakeAlbum();
        m_album.install();
    }

    void cleanup()
    {
        // The window goes first, so that no page is left to call the channel when its handler is
        // removed.
        m_program.reset();
        PlatformChannels::instance().unregisterChannel(channels::photoAlbum);
    }

    void showsTheOrderMedalsAndMe()
    {
        RankingScreen *screen = openRanking();
        QVERIFY(screen);
        QVERIFY(!screen->showsSpinner());
        // The number of rows is requested as the string "10", not as a number.
        QCOMPARE(program().server().receivedRequests("/ws", "GetRanking").first().Body, QJsonValue(QStringLiteral("10")));
        const QList<RankingRow *> rows = screen->rows();
        QCOMPARE(rows.size(), 10);
        QStringList names;
        QStringList counts;
        for (RankingRow *row : rows) {
            names.append(row->name());
            counts.append(row->countLabel()->text());
        }
        QCOMPARE(names.mid(0, 5), (QStringList{"股海明灯", "缠中说禅迷", "钻石推广", "匿名用户", "价值投资者"}));
        QCOMPARE(counts.mid(0, 4), (QStringList{"邀请 58 人", "邀请 45 人", "邀请 45 人", "邀请 32 人"}));
        QCOMPARE(RankingRow::medalColour(1), std::optional<QColor>(QColor("#FFD700")));
        QCOMPARE(RankingRow::medalColour(3), std::optional<QColor>(QColor("#CD7F32")));
        QCOMPARE(RankingRow::medalColour(4), std::nullopt);
        QCOMPARE(RankingRow::trophyColour(4), QColor("#E6C35C"));
        // Second and third place both have 45 invitations, so the tag has to follow the user's own
        // entry and not the count.
        for (RankingRow *row : rows)
            QCOMPARE(row->meTag() != nullptr, row->rank() == 3);
        // The tag follows the whole name, not the far end of the row.
        const QLabel *name = rows[2]->nameLabel();
        QCOMPARE(name->text(), QStringLiteral("钻石推广"));
        // The label may be wider than its text, so the end of the name is computed from the width
        // of the text itself.
        const int nameEnd = name->x() + name->fontMetrics().horizontalAdvance(name->text());
        QVERIFY2(rows[2]->meTag()->x() - nameEnd <= 10, qPrintable(QString::number(rows[2]->meTag()->x() - nameEnd)));
        QCOMPARE(screen->codeLabel()->text(), QStringLiteral("2003"));
        QCOMPARE(screen->myCountLabel()->text(), QStringLiteral("45"));
        QVERIFY(program().screenshot(QStringLiteral("ranking_page")));

        QTest::mouseClick(screen->copyButton(), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("2003"));
        QVERIFY(program().toastShows(QStringLiteral("邀请码 2003 已复制")));
    }

    void aSilentServerKeepsTheRows()
    {
        // Set before the page opens, so that the unanswered request below fails after 300 ms.
        Timings::current().rankingRequestTimeout = 300ms;
        RankingScreen *screen = openRanking();
        QVERIFY(screen);
        QCOMPARE(screen->rows().size(), 10);
        QVERIFY(screen->cameraButton()->isEnabled());

        program().server().setSilent(true);
        pullDown(screen->list()->viewport());
        QVERIFY(waitUntil([&] { return screen->isLoading(); }));
        QVERIFY(screen->showsSpinner());
        QVERIFY(!screen->cameraButton()->isEnabled());
        QVERIFY(program().toastShows(QStringLiteral("加载排行榜失败")));
        QVERIFY(waitUntil([&] { return !screen->isLoading(); }));
        QVERIFY(screen->cameraButton()->isEnabled());
        QCOMPARE(screen->rows().size(), 10);
        QCOMPARE(screen->rows().first()->name(), QStringLiteral("股海明灯"));
        // Exactly two requests: the one on opening and the one from the pull. The failure did not
        // start another.
        QCOMPARE(program().server().receivedRequests("/ws", "GetRanking").size(), 2);
    }

    void replies_data()
    {
        QTest::addColumn<bool>("success");
        QTest::addColumn<QJsonValue>("body");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<qint64>("myCount");
        QTest::addColumn<QStringList>("names");
        const QString upper = QStringLiteral(R"({"MyInviteCount":4,"ranking":[{"Name":"\\u674e\\u56db","InviteCount":3,"IsMe":true},{}]})");
        QTest::newRow("upper-camel keys, defaults") << true << QJsonValue(upper) << false << qint64(4) << QStringList{"李四", "匿名用户"};
        QTest::newRow("no list") << true << QJsonValue(QJsonObject{{"myInviteCount", 6}}) << false << qint64(6) << QStringList{};
        QTest::newRow("not an object") << true << QJsonValue(QStringLiteral("busy")) << false << qint64(0) << QStringList{};
        // A refusal that still carries a ranking counts as a result. In the next row there is no
        // ranking, so the server's text becomes the error.
        QTest::newRow("refused with a ranking") << false << QJsonValue(upper) << false << qint64(4) << QStringList{"李四", "匿名用户"};
        QTest::newRow("refused without one") << false << QJsonValue(QStringLiteral("服务繁忙")) << true << qint64(0) << QStringList{};
    }
    void replies()
    {
        QFETCH(bool, success);
        QFETCH(QJsonValue, body);
        QFETCH(bool, fails);
        QFETCH(qint64, myCount);
        QFETCH(QStringList, names);
        QVERIFY(program().openHome(me, QStringLiteral("123456")));
        replyToRanking(success, body);
        const Outcome<RankingResult> result = outcomeOf(getRanking(program().socket()));
        QCOMPARE(result.error, fails ? std::optional<QString>(QStringLiteral("服务繁忙")) : std::nullopt);
        // After a failure there is no value to read, so the comparisons below must be skipped.
        if (fails)
            return;
        QCOMPARE(result.value->myInviteCount, myCount);
        QStringList got;
        for (const RankingEntry &entry : result.value->entries)
            got.append(entry.name);
        QCOMPARE(got, names);
    }

    void refusalsAndNoLinkAreFailedLoads()
    {
        // The order matters: first there is no connection, then a connection without a login, and
        // each state gives its own error. openRanking logs in after that.
        QCOMPARE(outcomeOf(getRanking(program().socket())).error, std::optional<QString>(QStringLiteral("未连接")));
        QVERIFY(QCoro::waitFor(program().socket().ensureConnected()));
        QCOMPARE(outcomeOf(getRanking(program().socket())).error, std::optional<QString>(QStringLiteral("请先登录")));

        RankingScreen *screen = openRanking();
        replyToRanking(false, QStringLiteral("服务繁忙"));
        // Awaits a second load directly. The refusal ends in a toast, and the ten rows from the
        // first load stay.
        QCoro::waitFor(screen->load());
        QVERIFY(program().toastShows(QStringLiteral("加载排行榜失败")));
        QCOMPARE(screen->rows().size(), 10);
    }

    void screenshotGoesToTheAlbum()
    {
        RankingScreen *screen = openRanking();
        QVERIFY(screen);
        QTest::mouseClick(screen->cameraButton(), Qt::LeftButton);
        QVERIFY(program().toastShows(QStringLiteral("已保存到相册，可以立即去分享了")));
        QImage saved;
        QVERIFY(saved.loadFromData(m_album.bytes, "PNG"));
        // The picture is rendered at three times the page's size: a page of 400 × 700 would give
        // 1200 × 2100 pixels.
        QCOMPARE(saved.size(), screen->size() * 3);
        QVERIFY(m_album.name.startsWith(QStringLiteral("ranking_")));
        // The prefix "ranking_" has 8 characters, and the rest must be a time in milliseconds.
        // Other text there would convert to 0 and fail the check, which allows one minute.
        const qint64 stamp = m_album.name.mid(8).toLongLong();
        QVERIFY(qAbs(QDateTime::currentMSecsSinceEpoch() - stamp) < 60000);
    }

    void failedScreenshots_data()
    {
        QTest::addColumn<bool>("throws");
        QTest::addColumn<QString>("toast");
        QTest::newRow("album fails") << true << "截图失败: 磁盘已满";
        QTest::newRow("no file named") << false << "截图失败: 相册未返回保存的文件";
    }
    void failedScreenshots()
    {
        QFETCH(bool, throws);
        QFETCH(QString, toast);
        m_album.answer = [throws]() -> QVariant {
            if (throws)
                throw AppError(QStringLiteral("磁盘已满"));
            // An empty path means that the album named no file, and the page must report this as a
            // failure although nothing was thrown.
            return QVariant(QString());
        };
        RankingScreen *screen = openRanking();
        QVERIFY(screen);
        QCoro::waitFor(screen->saveScreenshot());
        QVERIFY(program().toastShows(toast));
        QCOMPARE(screen->rows().size(), 10);
    }
};

QTEST_MAIN(TestRankingScreen)
#include "test_ranking_screen.moc"
