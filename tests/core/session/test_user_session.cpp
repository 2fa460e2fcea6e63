#include "core/app/AppContext.h"
#include "core/link/LoginResult.h"
#include "core/base/Log.h"
#include "core/session/OperatorSession.h"
#include "core/link/ReLoginRecord.h"
#include "core/app/Router.h"
#include "core/session/SessionGuard.h"
#include "core/base/Settings.h"
#include "core/link/SocketService.h"
#include "core/storage/StorageService.h"
#include "core/base/Timings.h"
#include "core/session/UserSession.h"
#include "devserver/DevServer.h"
#include "tests/support/TestStorage.h"
#include "tests/support/TestSupport.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {
UserInfo sampleUser()
{
    UserInfo u;
    u.phone = QStringLiteral("13800000000");
    u.token = QStringLiteral("tok-1");
    u.maxCodeCount = 20;
    u.personId = 42;
    u.account = QStringLiteral("小王");
    u.yaoqin = 1;
    return u;
}

OperatorInfo sampleOperator()
{
    return OperatorInfo{QStringLiteral("ops"), QStringLiteral("1,2,5"), 7, QStringLiteral("adm-7")};
}
} // namespace

Q_DECLARE_METATYPE(UserInfo)
Q_DECLARE_METATYPE(std::optional<UserInfo>)

class TestUserSession : public QObject {
    Q_OBJECT

    std::unique_ptr<DevServer> m_server;
    std::unique_ptr<TestStorage> m_storage;
    std::unique_ptr<AppContext> m_context;

    StorageService &storage() { return m_context->get<StorageService>(); }
    UserSession &user() { return m_context->get<UserSession>(); }
    OperatorSession &admin() { return m_context->get<OperatorSession>(); }

    // A new program over the same stored files.
    void restart()
    {
        m_context.reset();
        m_context = std::make_unique<AppContext>();
        AppContext::setInstance(m_context.get());
        m_storage->start(*m_context);
    }
    bool persisted(const QString &key) const { return m_storage->persisted().contains(StorageService::keyPrefix + key); }
    void store(const QString &key, const QString &text) { QCoro::waitFor(storage().set(key, text)); }

private slots:
    void init()
    {
        Timings::current() = Timings();
        Timings::current().openFallback = 60s;
        Timings::current().loginAfterExit = 10ms;
        Timings::current().loginBeforeSend = 10ms;
        m_server = std::make_unique<DevServer>();
        QVERIFY(m_server->listen());
        Settings::current().serverUrl = m_server->url().toString();
        m_storage = std::make_unique<TestStorage>();
        restart();
    }

    void cleanup()
    {
        m_context.reset();
        m_storage.reset();
        m_server.reset();
        Timings::current() = Timings();
    }

    void userJsonKeepsKeyOrderAndNulls()
    {
        UserInfo u = sampleUser();
        QCOMPARE(u.toJson().toJson(), QByteArray("{\"phone\":\"13800000000\",\"token\":\"tok-1\",\"codeCount\":0,\"maxCodeCount\":20,"
                                                 "\"personId\":42,\"account\":\"小王\",\"yaoqin\":1}"));
        u.personId.reset();
        u.account.reset();
        QVERIFY(u.toJson().toJson().contains("\"personId\":null,\"account\":null"));
        QCOMPARE(UserInfo::fromJson(QJsonDocument::fromJson(u.toJson().toJson()).object()), u);
        QCOMPARE(OperatorInfo().toJson().toJson(), QByteArray("{\"account\":\"\",\"qx\":\"\",\"aid\":0,\"token\":\"\"}"));
        QCOMPARE(UserInfo::fromJson({}), UserInfo());
    }

    void fromLogin_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("loggedIn");
        QTest::newRow("full") << "{\"phone\":\"139\",\"reloadtoken\":\"t\",\"count\":3}" << "139" << "t" << true;
        QTest::newRow("no phone: the typed one") << "{\"reloadtoken\":\"t\"}" << "138" << "t" << true;
        QTest::newRow("no token: not logged in") << "{\"phone\":\"139\"}" << "139" << "" << false;
    }
    void fromLogin()
    {
        QFETCH(QString, body);
        QFETCH(bool, loggedIn);
        const LoginResult result = LoginResult::fromBody(QJsonDocument::fromJson(body.toUtf8()).object());
        const UserInfo u = UserInfo::fromLogin(result, QStringLiteral("138"));
        QTEST(u.phone, "phone");
        QTEST(u.token, "token");
        QCOMPARE(u.codeCount, 0);
        QCOMPARE(u.maxCodeCount, result.count);

        // Through the session: the state, then the saves.
        m_server->setHandler(QStringLiteral("Login"), [body](DevConnection &c, const NetSocketMessage &m) {
            c.reply(m, true, QJsonValue(body));
        });
        QSignalSpy changed(&user(), &UserSession::changed);
        QVERIFY(outcomeOf(user().login(QStringLiteral("138"), QStringLiteral("pw"), QStringLiteral("c"))).ok());
        QCOMPARE(user().user(), std::optional<UserInfo>(u));
        QCOMPARE(user().isLoggedIn(), loggedIn);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(storage().get<QString>(QStringLiteral("token")), std::optional<QString>(u.token));
        QCOMPARE(storage().getJson(QStringLiteral("user_info")).value_or(QJsonObject()).value(QLatin1String("phone")).toString(), u.phone);
    }

    void wrongKindInReplyFailsTheRead()
    {
        const auto read = [](const char *json) {
            try {
                LoginResult::fromBody(QJsonDocument::fromJson(json).object());
                return false;
            } catch (const AppError &) {
                return true;
            }
        };
        QVERIFY(read("{\"count\":\"5\"}"));
        QVERIFY(read("{\"personId\":1.5}"));
        QVERIFY(read("{\"reloadtoken\":7}"));
        QVERIFY(!read("{\"count\":null,\"personId\":6.0}"));
    }

    void fromReLogin_data()
    {
        QTest::addColumn<std::optional<UserInfo>>("current");
        QTest::addColumn<QString>("body");
        QTest::addColumn<UserInfo>("expected");
        UserInfo held = sampleUser();
        held.token = QString(); // a held empty token stays
        UserInfo kept = held;
        kept.maxCodeCount = 0;
        kept.yaoqin = 0;
        QTest::newRow("held user fills the gaps") << std::optional<UserInfo>(held) << "{}" << kept;

        UserInfo replaced = held;
        replaced.phone = QStringLiteral("139");
        replaced.personId = 9;
        replaced.account = QStringLiteral("新");
        replaced.maxCodeCount = 5;
        replaced.yaoqin = 0;
        QTest::newRow("reply wins") << std::optional<UserInfo>(held)
                                    << "{\"phone\":\"139\",\"personId\":9,\"account\":\"新\",\"count\":5}" << replaced;

        UserInfo fresh;
        fresh.phone = QStringLiteral("139");
        fresh.token = QStringLiteral("stored-tok");
        fresh.yaoqin = 1;
        QTest::newRow("no user: the stored token") << std::optional<UserInfo>() << "{\"phone\":\"139\",\"yaoqin\":1}" << fresh;
    }
    void fromReLogin()
    {
        QFETCH(std::optional<UserInfo>, current);
        QFETCH(QString, body);
        QFETCH(UserInfo, expected);
        const ReLoginRecord record = ReLoginRecord::fromBody(QJsonDocument::fromJson(body.toUtf8()).object());
        QCOMPARE(UserInfo::fromReLogin(record, current, QStringLiteral("stored-tok")), expected);

        // The session installed itself as the socket service's hook.
        store(QStringLiteral("token"), QStringLiteral("stored-tok"));
        if (current)
            store(QStringLiteral("user_info"), current->toJson().toJsonText());
        restart();
        QCOMPARE(user().user(), current);
        m_context->get<SocketService>().onReLoginRecord(record);
        QCOMPARE(user().user(), std::optional<UserInfo>(expected));
        QCOMPARE(storage().get<QString>(QStringLiteral("token")), std::optional<QString>(expected.token));
    }

    void updateNickname()
    {
        QSignalSpy changed(&user(), &UserSession::changed);
        user().updateNickname(QStringLiteral("无人"));
        QCOMPARE(changed.count(), 0);
        QVERIFY(!storage().get<QString>(QStringLiteral("user_info")));

        store(QStringLiteral("user_info"), sampleUser().toJson().toJsonText());
        restart();
        user().updateNickname(QStringLiteral("新名"));
        QCOMPARE(user().user()->account, std::optional<QString>(QStringLiteral("新名")));
        QCOMPARE(user().user()->token, QStringLiteral("tok-1"));
        QCOMPARE(storage().getJson(QStringLiteral("user_info"))->value(QLatin1String("account")).toString(), QStringLiteral("新名"));
    }

    void unreadableStoredUserIsNoUser_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("not an object") << "[1]";
        QTest::newRow("wrong kinds") << "{\"phone\":13800000000}";
    }
    void unreadableStoredUserIsNoUser()
    {
        QFETCH(QString, stored);
        store(QStringLiteral("user_info"), stored);
        restart();
        QVERIFY(!user().user());
        QVERIFY(!user().isLoggedIn());
    }

    void sessionsSurviveRestartAndLogoutClearsTheUser()
    {
        m_server->setHandler(QStringLiteral("Login"), [](DevConnection &c, const NetSocketMessage &m) {
            c.reply(m, true, QJsonValue(QStringLiteral("{\"count\":20,\"reloadtoken\":\"tok-1\",\"phone\":\"13800000000\","
                                                        "\"personId\":42,\"account\":\"小王\",\"yaoqin\":1}")));
        });
        QVERIFY(outcomeOf(user().login(QStringLiteral("13800000000"), QStringLiteral("pw"), QStringLiteral("c"))).ok());
        admin().signIn(sampleOperator());
        QVERIFY(waitUntil([&] { return persisted(QStringLiteral("token")) && persisted(QStringLiteral("admin_info")); }));

        LogCapture log;
        restart();
        installSessionGuard(*m_context);
        Router &router = m_context->get<Router>();
        QCOMPARE(user().user(), std::optional<UserInfo>(sampleUser()));
        QCOMPARE(admin().operatorInfo(), std::optional<OperatorInfo>(sampleOperator()));
        QVERIFY(admin().isSignedIn());
        QCOMPARE(log.count(QStringLiteral("[admin] 从存储恢复管理员会话: ops")), 1);
        QCOMPARE(router.guard(QStringLiteral("/")), QString());
        QCOMPARE(router.guard(QStringLiteral("/admin/login")), QStringLiteral("/admin"));

        QSignalSpy changed(&user(), &UserSession::changed);
        user().logout();
        QCOMPARE(changed.count(), 1);
        QVERIFY(!user().user());
        QVERIFY(!user().isLoggedIn());
        QVERIFY(m_context->get<SocketService>().userClosed());
        QCOMPARE(router.guard(QStringLiteral("/")), QStringLiteral("/login"));
        QVERIFY(waitUntil([&] { return !persisted(QStringLiteral("user_info")) && !persisted(QStringLiteral("token")); }));
        QVERIFY(persisted(QStringLiteral("admin_info")));
    }

    void operatorRestore_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QString>("log");
        QTest::newRow("empty token: ignored, kept") << "{\"account\":\"ops\",\"token\":\"\"}" << false << true << "";
        QTest::newRow("not JSON: removed") << "{oops" << false << false << "[admin] 恢复管理员会话失败: ";
        QTest::newRow("not an object: removed") << "[1]" << false << false << "[admin] 恢复管理员会话失败: ";
        QTest::newRow("wrong kind: removed") << "{\"aid\":\"7\",\"token\":\"t\"}" << false << false << "[admin] 恢复管理员会话失败: ";
        QTest::newRow("null keys take defaults") << "{\"account\":null,\"qx\":null,\"aid\":null,\"token\":\"t\"}" << true << true
                                                 << "[admin] 从存储恢复管理员会话: ";
    }
    void operatorRestore()
    {
        QFETCH(QString, stored);
        QFETCH(bool, signedIn);
        QFETCH(bool, kept);
        QFETCH(QString, log);
        store(QStringLiteral("admin_info"), stored);
        QVERIFY(waitUntil([&] { return persisted(QStringLiteral("admin_info")); }));
        LogCapture capture;
        restart();
        QCOMPARE(admin().isSignedIn(), signedIn);
        QCOMPARE(capture.lines().size(), log.isEmpty() ? 0 : 1);
        if (!log.isEmpty())
            QVERIFY(capture.lines().first().startsWith(log));
        QVERIFY(waitUntil([&] { return persisted(QStringLiteral("admin_info")) == kept; }));
    }

    void expireEndsTheOperatorSession()
    {
        admin().signIn(sampleOperator());
        QVERIFY(admin().isSignedIn());
        QSignalSpy changed(&admin(), &OperatorSession::changed);
        admin().expire();
        QVERIFY(!admin().isSignedIn());
        QVERIFY(admin().credentialExpired());
        QVERIFY(!admin().operatorInfo());
        QVERIFY(!storage().get<QString>(QStringLiteral("admin_info")));
        admin().signIn(sampleOperator());
        QVERIFY(!admin().credentialExpired());
        admin().signOut();
        QVERIFY(!admin().isSignedIn());
        QVERIFY(!admin().credentialExpired());
        QCOMPARE(changed.count(), 3);
    }
};

QTEST_MAIN(TestUserSession)
#include "test_user_session.moc"
