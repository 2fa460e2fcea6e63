/*
 * Feeds hand-built server messages into a SocketService and checks what comes out: hooks called,
 * settings changed, results cached, bars stored and lines logged. Most tests call dispatchControl
 * or dispatchData directly, so they need no connection; the TwoLogin test opens a real link
 * because it checks that the link closes. Functions ending in _data fill the table for the test of
 * the same name, which runs once per row. ServerSettings::current() outlives the fixture, so the
 * version tests put the defaults back when they end.
 */
#include "chart/data/ChanDataStore.h"
#include "chart/data/ChartMerger.h"
#include "core/base/AppError.h"
#include "core/app/AppUpdateInfo.h"
#include "core/base/Log.h"
#include "core/link/ServerSettings.h"
#include "tests/chart/ChartPushFixtures.h"
#include "tests/core/SocketFixture.h"
#include "tests/support/TestSupport.h"

#include <QJsonDocument>
#include <QTest>

namespace {
// QJsonDocument reads only an object or array at the top level, so the text is wrapped in brackets
// and the first element taken: 5 becomes [5] and yields the number 5. Unreadable text leaves an
// empty array and gives an undefined value.
QJsonValue parsed(const QString &json)
{
    return QJsonDocument::fromJson(("[" + json + "]").toUtf8()).array().first();
}

// The reverse of parsed(): the value is written as a one-element array and the outer brackets are
// cut off, so an empty list goes from [[]] to []. QJsonObject writes its keys in sorted order, so
// expected texts must list detail, label, price, type in that order.
QString compact(const QJsonValue &value)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}
} // namespace

class TestSocketPushes : public QObject {
    Q_OBJECT

    std::unique_ptr<SocketFixture> m_fx;
    SocketService &socket() { return m_fx->socket(); }

private slots:
    // QtTest runs init and cleanup around every test function and every data row, so listeners,
    // hooks and stored bars of one row never reach the next.
    void init() { m_fx = std::make_unique<SocketFixture>(); }
    void cleanup() { m_fx.reset(); }

    // The sign is seen from the client, which is 2.5.0 here: -1 means the given version is newer,
    // 1 that it is older, 0 that both are equal.
    void compareAppVersion_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("expected");
        QTest::newRow("equal") << "2.5.0" << 0;
        QTest::newRow("shorter equal") << "2.5" << 0;
        QTest::newRow("newer patch") << "2.5.1" << -1;
        QTest::newRow("newer minor") << "2.6" << -1;
        QTest::newRow("older") << "2.4.9" << 1;
        QTest::newRow("longer, trailing zero") << "2.5.0.0" << 0;
        QTest::newRow("longer, newer") << "2.5.0.1" << -1;
        // Compared as numbers, 10 is above 5; compared as text, 2.10 would sort before 2.5 and the
        // update would be missed.
        QTest::newRow("numeric, not text order") << "2.10" << -1;
        // Read as 2.0.0, which is older than 2.5.0.
        QTest::newRow("non-numeric part counts as 0") << "2.x.0" << 1;
        QTest::newRow("empty") << "" << 1;
    }
    void compareAppVersion()
    {
        QFETCH(QString, version);
        QFETCH(int, expected);
        QCOMPARE(SocketService::compareAppVersion(version), expected);
    }

    // Each output entry has the same four lower-case keys whatever the input held: missing texts
    // become empty, a missing price becomes 0, and a numeric type becomes a name.
    void normalizePriceLevels_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        // Anything but a list gives an empty list instead of an error; only a bad element inside a
        // list throws.
        QTest::newRow("not a list") << "{\"price\":1}" << "[]";
        QTest::newRow("lower-case keys, integer type")
            << "[{\"price\":10.5,\"type\":1,\"label\":\"R1\",\"detail\":\"d\"}]"
            << "[{\"detail\":\"d\",\"label\":\"R1\",\"price\":10.5,\"type\":\"Resistance\"}]";
        QTest::newRow("capitalised keys, text type kept")
            << "[{\"Price\":3,\"Type\":\"Custom\",\"Label\":\"L\",\"Detail\":\"D\"}]"
            << "[{\"detail\":\"D\",\"label\":\"L\",\"price\":3,\"type\":\"Custom\"}]";
        // A null under the lower-case key counts as absent, so the 7 under the capitalised key is
        // used.
        QTest::newRow("null lower key falls back to capitalised")
            << "[{\"price\":null,\"Price\":7,\"type\":4}]"
            << "[{\"detail\":\"\",\"label\":\"\",\"price\":7,\"type\":\"StopLoss\"}]";
        // A price given as text is not converted: "12" ends as 0. A type number without a name of
        // its own, such as 9, becomes Support.
        QTest::newRow("text price, type 9") << "[{\"Price\":\"12\",\"type\":9}]"
                                            << "[{\"detail\":\"\",\"label\":\"\",\"price\":0,\"type\":\"Support\"}]";
        // Only whole numbers with a known name are mapped; a bool, a fraction and a negative
        // number all fall back to Support.
        QTest::newRow("type of another kind") << "[{\"type\":true},{\"type\":2.5},{\"type\":-1}]"
                                              << "[{\"detail\":\"\",\"label\":\"\",\"price\":0,\"type\":\"Support\"},"
                                                 "{\"detail\":\"\",\"label\":\"\",\"price\":0,\"type\":\"Support\"},"
                                                 "{\"detail\":\"\",\"label\":\"\",\"price\":0,\"type\":\"Support\"}]";
        QTest::newRow("order kept") << "[{\"type\":2},{\"type\":3}]"
                                    << "[{\"detail\":\"\",\"label\":\"\",\"price\":0,\"type\":\"BuyPoint\"},"
                                       "{\"detail\":\"\",\"label\":\"\",\"price\":0,\"type\":\"SellPoint\"}]";
    }
    void normalizePriceLevels()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(compact(SocketService::normalizePriceLevels(parsed(input))), expected);
    }

    // One bad element fails the whole call, even after a good one. The "level not an object" row
    // of aiResult depends on this: such a result is neither cached nor delivered.
    void priceLevelThatIsNoObjectFails()
    {
        QVERIFY_THROWS_EXCEPTION(AppError, SocketService::normalizePriceLevels(parsed("[{\"type\":1}, 5]")));
    }

    // The cooldown column tells how far a push got. The test starts from 99, so -1 (still 99)
    // means the settings were never written, while 5 is what a settings object without a usable
    // cooldown leaves behind.
    void versionPush_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("reported");
        QTest::addColumn<bool>("forced");
        QTest::addColumn<QString>("mismatch"); // server version handed to onProtocolMismatch
        QTest::addColumn<int>("cooldown");     // -1: settings untouched
        QTest::addColumn<QString>("logged");

        QTest::newRow("newer, not forced") << "{\"appVersion\":\"2.5.1\"}" << true << false << "" << 5
                                           << "[socket] APP 需要更新: 当前=2.5.0 最新=2.5.1 最低=null 强制=false";
        // No forceUpdate flag here: the minimum 2.6 lies above the client's 2.5.0, and that alone
        // forces the update.
        QTest::newRow("below minimum: forced") << "{\"appVersion\":\"2.6.0\",\"minVersion\":\"2.6\"}" << true << true
                                               << "" << 5 << "[socket] APP 需要更新: 当前=2.5.0 最新=2.6.0 最低=2.6 强制=true";
        QTest::newRow("forceUpdate flag") << "{\"appVersion\":\"2.5.1\",\"forceUpdate\":true}" << true << true << ""
                                          << 5 << "[socket] 订阅冷却期: 5 天";
        QTest::newRow("same version, short") << "{\"appVersion\":\"2.5\"}" << false << false << "" << 5
                                             << "[socket] 邀请码必填: false";
        QTest::newRow("same version") << "{\"appVersion\":\"2.5.0\"}" << false << false << "" << 5 << "";
        // The fraction is cut off, not rounded: 7.9 gives 7.
        QTest::newRow("cooldown whole part") << "{\"subDeleteCooldownDays\":7.9}" << false << false << "" << 7
                                             << "[socket] 订阅冷却期: 7 天";
        // 1e300 does not fit an int, so the value is held at the largest one, 2147483647.
        QTest::newRow("cooldown beyond any count") << "{\"subDeleteCooldownDays\":1e300}" << false << false << ""
                                                   << 2147483647 << "[socket] 订阅冷却期: 2147483647 天";
        // Null acts like a missing key and gives 5, not 0.
        QTest::newRow("cooldown null") << "{\"subDeleteCooldownDays\":null}" << false << false << "" << 5 << "";
        // A body that is not an object is taken as a bare protocol version. This one equals the
        // client's, so no hook runs and the settings stay as they were.
        QTest::newRow("own protocol version") << "25.6.23" << false << false << "" << -1 << "";
        QTest::newRow("empty") << "" << false << false << "" << -1 << "";
        QTest::newRow("other protocol version") << "26.1.1" << false << false << "26.1.1" << -1
                                                << "[socket] 协议版本不匹配: 客户端=25.6.23 服务端=26.1.1";
        // The opening brace sends this to the JSON reader, so it is logged as unreadable and not
        // reported as a foreign protocol version.
        QTest::newRow("broken object") << "{" << false << false << "" << -1 << "[socket] GetVersion JSON 解析失败: {";
        // The number fails the update record, yet the cooldown is 5 and not 99: the settings are
        // applied even though the record is rejected.
        QTest::newRow("wrong key type") << "{\"appVersion\":2.6}" << false << false << "" << 5
                                        << "[socket] GetVersion JSON 解析失败: ";
    }
    void versionPush()
    {
        QFETCH(QString, body);
        QFETCH(bool, reported);
        QFETCH(bool, forced);
        QFETCH(QString, mismatch);
        QFETCH(int, cooldown);
        QFETCH(QString, logged);

        // Both values differ from the defaults, so a setting left alone can be told from one reset
        // by the push.
        ServerSettings::current() = ServerSettings{true, 99};
        std::optional<AppUpdateInfo> update;
        QStringList mismatches;
        socket().onUpdateAvailable = [&](const AppUpdateInfo &info) { update = info; };
        socket().onProtocolMismatch = [&](const QString &client, const QString &server) {
            mismatches << client + "/" + server;
        };
        LogCapture log;
        // The hooks run before dispatchControl returns, so the checks below need no waiting.
        socket().dispatchControl(pushOf("GetVersion", QJsonValue(body)));

        QCOMPARE(update.has_value(), reported);
        if (update)
            QCOMPARE(update->force, forced);
        // An empty mismatch column demands that the hook stayed silent; otherwise exactly one
        // entry is expected, such as 25.6.23/26.1.1.
        QCOMPARE(mismatches, mismatch.isEmpty() ? QStringList() : QStringList{"25.6.23/" + mismatch});
        QCOMPARE(ServerSettings::current().subscriptionDeleteCooldownDays, cooldown < 0 ? 99 : cooldown);
        if (!logged.isEmpty())
            QCOMPARE(log.count(logged), 1);
        QCOMPARE(log.count("[socket] 收到 GetVersion 推送: "), 1);
        ServerSettings::current() = ServerSettings();
    }

    void versionPushFillsTheUpdateRecordAndSettings()
    {
        std::optional<AppUpdateInfo> update;
        socket().onUpdateAvailable = [&](const AppUpdateInfo &info) { update = info; };
        // The blanks around the object are deliberate: they must not make the body look like a
        // bare protocol version.
        socket().dispatchControl(pushOf(
            "GetVersion", QJsonValue(QStringLiteral("  {\"appVersion\":\"3.0\",\"downloadUrl\":\"https://d/x\","
                                                    "\"updateMessage\":\"new\",\"requireInviteCode\":true}  "))));
        QVERIFY(update);
        QCOMPARE(update->appVersion.value_or(""), "3.0");
        QCOMPARE(update->downloadUrl.value_or(""), "https://d/x");
        // A key absent from the body leaves its optional empty, which keeps it distinct from an
        // empty text.
        QVERIFY(!update->downloadUrlWindows);
        QCOMPARE(update->updateMessage.value_or(""), "new");
        QVERIFY(ServerSettings::current().inviteCodeRequired);
        ServerSettings::current() = ServerSettings();
    }

    void twoLoginKicksAndClosesTheLink()
    {
        QVERIFY(QCoro::waitFor(socket().ensureConnected()));
        // Sets the flag without a login, so that the loggedIn() check below can show that the kick
        // clears it.
        socket().setLoggedInForTest(true);
        int kicked = 0;
        socket().onKicked = [&] {
            ++kicked;
            QVERIFY(!socket().connected()); // the state is settled before the hook runs
        };
        LogCapture log;
        // Kept from before the push, so the server's side of this same connection can be watched
        // until it closes.
        DevConnection *control = m_fx->server->lastConnection("/ws");
        control->push(pushOf("TwoLogin", QJsonValue(QString())));
        QVERIFY(waitUntil([&] { return kicked > 0; }));
        QCOMPARE(kicked, 1);
        QVERIFY(!socket().loggedIn());
        QVERIFY(socket().userClosed());
        QVERIFY(!socket().dataOpen());
        QCOMPARE(log.count("[socket] 收到 TwoLogin 推送: 异地登录被踢, WebSocket已关闭"), 1);
        QVERIFY(waitUntil([&] { return !control->isOpen(); }));
        QCOMPARE(log.count("[socket] stream onDone"), 0); // the forgotten channel's close changes nothing
    }

    // Delivery and caching are separate: a result with an error or without a code still reaches
    // the AI listeners but is not cached, while one that cannot be read reaches neither.
    void aiResult_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("delivered");
        QTest::addColumn<QString>("logged");
        QTest::newRow("result") << "{\"code\":\"600000\",\"priceLevels\":[{\"Price\":9.5,\"type\":0}]}" << true << true
                                << "[socket] AI priceLevels 归一化: 1 个";
        QTest::newRow("with error") << "{\"code\":\"600000\",\"error\":\"busy\"}" << false << true << "";
        QTest::newRow("without code") << "{\"summary\":\"x\"}" << false << true << "";
        QTest::newRow("text, not an object") << "no json" << false << false << "[socket] handleAIResultPush异常: ";
        QTest::newRow("level not an object") << "{\"code\":\"600000\",\"priceLevels\":[1]}" << false << false
                                             << "[socket] handleAIResultPush异常: ";
    }
    void aiResult()
    {
        QFETCH(QString, body);
        QFETCH(bool, stored);
        QFETCH(bool, delivered);
        QFETCH(QString, logged);
        QList<QJsonObject> results;
        int pushes = 0;
        auto removeAi = socket().addAiListener([&](const QJsonObject &r) { results << r; });
        auto removePush = socket().addPushListener([&](const NetSocketMessage &) { ++pushes; });
        LogCapture log;
        // The envelope says sh600000 but the body says 600000, and the cache key follows the body.
        // Without a code there, nothing is stored under that key even though the envelope has one.
        socket().dispatchControl(pushOf("AIAnalysisResult", QJsonValue(body), QStringLiteral("sh600000")));

        QCOMPARE(log.count("[socket] AI分析结果推送: Code=sh600000"), 1);
        if (!logged.isEmpty())
            QCOMPARE(log.count(logged), 1);
        QCOMPARE(results.size(), delivered ? 1 : 0);
        // General push listeners get the message in every row, also when the AI handling has
        // failed.
        QCOMPARE(pushes, 1);
        const auto cached = m_fx->storage().getJson("ai_cache_600000");
        QCOMPARE(cached.has_value(), stored);
        if (stored) {
            // The cache holds the same normalized object the listeners got, so type 0 is already
            // Support in it.
            QCOMPARE(*cached, results.first());
            QCOMPARE(cached->value("priceLevels").toArray().first().toObject().value("type").toString(), "Support");
        }
        // The listeners hold references to locals of this function, so they are removed before
        // those go out of scope.
        removeAi();
        removePush();
    }

    // For one AI message the AI listeners run before the general ones. A throwing listener is
    // logged and skipped, and the next in line still runs.
    void failingListenersDoNotStopTheOthers()
    {
        QStringList calls;
        auto a = socket().addAiListener([](const QJsonObject &) { throw AppError("ai boom"); });
        auto b = socket().addAiListener([&](const QJsonObject &) { calls << "ai"; });
        auto c = socket().addPushListener([](const NetSocketMessage &) { throw AppError("push boom"); });
        auto d = socket().addPushListener([&](const NetSocketMessage &m) { calls << m.DoAction; });
        LogCapture log;
        socket().dispatchControl(pushOf("AIAnalysisResult", QJsonValue("{\"error\":\"x\"}")));
        socket().dispatchControl(pushOf("NewReplyNotification", QJsonValue()));
        QCOMPARE(calls, QStringList({"ai", "AIAnalysisResult", "NewReplyNotification"}));
        QCOMPARE(log.count("[socket] AI回调异常: ai boom"), 1);
        // Two lines, because the throwing push listener stays registered and fails again on the
        // second message.
        QCOMPARE(log.count("[socket] push handler err: push boom"), 2);
        d();
        socket().dispatchControl(pushOf("NewReplyNotification", QJsonValue()));
        // With d removed only the throwing listener is left, so the list stays at three entries.
        QCOMPARE(calls.size(), 3);
    }

    void incrementalBarsWaitForTheMergerFullListsDoNot()
    {
        // Short enough to wait for. The flush needs the event loop, which does not run between the
        // dispatch and the checks that the bars are still held back.
        Timings::current().mergerFlush = 50ms;
        ChanDataStore &store = socket().chartStore();
        socket().dispatchControl(pushOf("AllChanBars-1", QJsonValue(fixtures::text(fixtures::bars(0, 10))), "sh600000"));
        QCOMPARE(store.lookupChartData(QStringLiteral("600000"), "1")->bars->size(), 10);

        socket().dispatchControl(
            pushOf("LastChangedKLine-1", QJsonValue(fixtures::text(fixtures::bars(10, 2))), "sh600000"));
        QCOMPARE(store.lookupChartData(QStringLiteral("600000"), "1")->bars->size(), 10);
        // Buffer keys keep the market prefix and add the level, while the store is asked for the
        // bare code.
        QCOMPARE(socket().chartMerger().bufferedKeys(), QStringList{"sh600000_1"});
        // The flush appends the two new bars to the ten stored: 10 + 2 = 12.
        QVERIFY(waitUntil([&] { return store.lookupChartData(QStringLiteral("600000"), "1")->bars->size() == 12; }));
    }

    // Both channels must cope with a bad push in the same way; only the log prefix tells which one
    // it came in on.
    void unreadableChartPushIsLoggedAndTheNextOneApplies_data()
    {
        QTest::addColumn<bool>("dataChannel");
        QTest::addColumn<QString>("logged");
        QTest::newRow("control channel") << false << "[socket] chart push error (AllChanBars-3): ";
        QTest::newRow("data channel") << true << "[socket-data] chart push error (AllChanBars-3): ";
    }
    void unreadableChartPushIsLoggedAndTheNextOneApplies()
    {
        QFETCH(bool, dataChannel);
        QFETCH(QString, logged);
        const auto dispatch = [&](const NetSocketMessage &m) {
            dataChannel ? socket().dispatchData(m) : socket().dispatchControl(m);
        };
        int pushes = 0;
        auto remove = socket().addPushListener([&](const NetSocketMessage &) { ++pushes; });
        LogCapture log;
        dispatch(pushOf("AllChanBars-3", QJsonArray{"not a bar"}, "600000"));
        // Same code and level as the bad push, so a leftover of the failure would show here. The
        // body is handed over as JSON, not as text as in the merger test.
        dispatch(pushOf("AllChanBars-3", fixtures::bars(0, 3), "600000"));
        QCOMPARE(log.count(logged), 1);
        QCOMPARE(socket().chartStore().lookupChartData(QStringLiteral("600000"), "3")->bars->size(), 3);
        // The unreadable push is counted too: a chart error does not keep a message from the push
        // listeners.
        QCOMPARE(pushes, 2);
        remove();
    }
};

// Gives the tests a QCoreApplication, whose event loop sockets and timers need, without a GUI. The
// moc file is included below because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestSocketPushes)
#include "test_socket_pushes.moc"
