#include "core/app/AppContext.h"
#include "core/base/Settings.h"
#include "core/base/Timings.h"
#include "core/link/SocketService.h"
#include "core/session/OperatorLogin.h"
#include "core/session/OperatorSession.h"
#include "core/storage/StorageService.h"
#include "devserver/DevCaptcha.h"
#include "devserver/DevServer.h"
#include "tests/support/TestStorage.h"
#include "tests/support/TestSupport.h"

#include <QJsonDocument>
#include <QTest>

using namespace std::chrono_literals;

Q_DECLARE_METATYPE(std::optional<OperatorInfo>)

// The operator session's sign-in against a devserver, and what a refused
// operator re-login does to the session while no back-office shell is open.
class TestOperatorLogin : public QObject {
    Q_OBJECT

    std::unique_ptr<DevServer> m_server;
    std::unique_ptr<TestStorage> m_storage;
    std::unique_ptr<AppContext> m_context;

    OperatorSession &admin() { return m_context->get<OperatorSession>(); }
    SocketService &socket() { return m_context->get<SocketService>(); }
    StorageService &storage() { return m_context->get<StorageService>(); }
    QString storedAdminInfo() { return storage().get<QString>(QStringLiteral("admin_info")).value_or(QString()); }

    void answerAdminLogin(const QString &body)
    {
        m_server->setHandler(QStringLiteral("AdminLogin"), [body](DevConnection &c, const NetSocketMessage &m) {
            c.reply(m, true, QJsonValue(body));
        });
    }

private slots:
    void init()
    {
        Timings::current() = Timings();
        Timings::current().openFallback = 60s;
        m_server = std::make_unique<DevServer>();
        QVERIFY(m_server->listen());
        m_server->installDefaultHandlers();
        Settings::current().serverUrl = m_server->url().toString();
        m_storage = std::make_unique<TestStorage>();
        m_context = std::make_unique<AppContext>();
        AppContext::setInstance(m_context.get());
        m_storage->start(*m_context);
    }

    void cleanup()
    {
        m_context.reset();
        m_storage.reset();
        m_server.reset();
        Timings::current() = Timings();
    }

    void replyMapping_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<std::optional<OperatorInfo>>("expected"); // none: the sign-in fails
        QTest::newRow("all keys") << R"({"aid":3,"qx":"1,5","token":"adm-1"})"
                                  << std::optional(OperatorInfo{"ops", "1,5", 3, "adm-1"});
        QTest::newRow("qx a number") << R"({"aid":3,"qx":6,"token":"adm-1"})"
                                     << std::optional(OperatorInfo{"ops", "6", 3, "adm-1"});
        QTest::newRow("no qx") << R"({"aid":3,"token":"adm-1"})" << std::optional(OperatorInfo{"ops", "", 3, "adm-1"});
        QTest::newRow("no aid") << R"({"qx":"1","token":"adm-1"})" << std::optional(OperatorInfo{"ops", "1", 0, "adm-1"});
        QTest::newRow("no token") << R"({"aid":3,"qx":"1"})" << std::optional(OperatorInfo{"ops", "1", 3, ""});
        QTest::newRow("token a number") << R"({"aid":3,"token":99})" << std::optional(OperatorInfo{"ops", "", 3, "99"});
        QTest::newRow("body not an object") << R"("fine")" << std::optional(OperatorInfo{"ops", "", 0, ""});
        QTest::newRow("aid as text") << R"({"aid":"3","qx":"1","token":"adm-1"})" << std::optional<OperatorInfo>();
        QTest::newRow("aid not whole") << R"({"aid":3.5,"token":"adm-1"})" << std::optional<OperatorInfo>();
    }
    void replyMapping()
    {
        QFETCH(QString, reply);
        QFETCH(std::optional<OperatorInfo>, expected);
        answerAdminLogin(reply);
        const Outcome<void> out = outcomeOf(admin().login(QStringLiteral("ops"), QStringLiteral("pw"), QStringLiteral("2580")));
        QCOMPARE(out.ok(), expected.has_value());
        QCOMPARE(admin().operatorInfo(), expected);
        QCOMPARE(storedAdminInfo().isEmpty(), !expected.has_value());
        if (expected)
            QCOMPARE(storedAdminInfo(), expected->toJson().toJsonText());
    }

    void requestBody_data()
    {
        QTest::addColumn<QString>("captcha");
        QTest::addColumn<QString>("body");
        QTest::newRow("with captcha") << "2580" << R"({"account":"ops","password":" pw ","imageCode":"2580"})";
        QTest::newRow("empty captcha") << "" << R"({"account":"ops","password":" pw "})";
    }
    void requestBody()
    {
        QFETCH(QString, captcha);
        QFETCH(QString, body);
        answerAdminLogin(QStringLiteral("{}"));
        QVERIFY(QCoro::waitFor(socket().ensureConnected()));
        QVERIFY(outcomeOf(adminLogin(socket(), QStringLiteral("ops"), QStringLiteral(" pw "), captcha)).ok());
        const QList<NetSocketMessage> sent = m_server->receivedRequests(QStringLiteral("/ws"), QStringLiteral("AdminLogin"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().Body->toString(), body);
        QVERIFY(!sent.first().Code);
    }

    void failures_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<QString>("error");
        QTest::newRow("server's text") << "admin" << true << "账号或密码错误";
        QTest::newRow("no server") << "admin" << false << "未连接";
        QTest::newRow("refusal without text") << "mute" << true << "登录失败";
    }
    void failures()
    {
        QFETCH(QString, account);
        QFETCH(bool, reachable);
        QFETCH(QString, error);
        if (!reachable)
            QVERIFY(m_server->setRefuseConnections(true));
        if (account == QLatin1String("mute"))
            m_server->setHandler(QStringLiteral("AdminLogin"),
                                 [](DevConnection &c, const NetSocketMessage &m) { c.reply(m, false, QJsonValue(QString())); });
        const Outcome<void> out = outcomeOf(admin().login(account, QStringLiteral("wrong"), devCaptchaAnswer));
        QCOMPARE(out.error, std::optional<QString>(error));
        QVERIFY(!admin().operatorInfo());
        QVERIFY(storedAdminInfo().isEmpty());
    }

    void signsInAgainstTheDevserver()
    {
        QVERIFY(outcomeOf(admin().login(QStringLiteral("editor"), QStringLiteral("editor123"), devCaptchaAnswer)).ok());
        QVERIFY(admin().isSignedIn());
        QCOMPARE(admin().operatorInfo()->qx, QStringLiteral(" 1, 3,,6"));
        QCOMPARE(admin().operatorInfo()->aid, 2);
        QVERIFY(m_server->operators().operatorOfToken(admin().operatorInfo()->token));
        QVERIFY(storedAdminInfo().startsWith(QStringLiteral("{\"account\":\"editor\",\"qx\":\" 1, 3,,6\",\"aid\":2,\"token\":\"adm-")));
    }

    // No shell is open: the session's own handler signs the operator out,
    // whether the server refused the token or never answered.
    void failedReLoginWithoutShellSignsOut_data()
    {
        QTest::addColumn<bool>("answers");
        QTest::newRow("refused") << true;
        QTest::newRow("timed out") << false;
    }
    void failedReLoginWithoutShellSignsOut()
    {
        QFETCH(bool, answers);
        Timings::current().requestTimeout = 100ms;
        if (!answers)
            m_server->setHandler(QStringLiteral("AdminReLogin"), [](DevConnection &, const NetSocketMessage &) {});
        admin().signIn(OperatorInfo{"ops", "1", 7, "adm-unknown"});
        QVERIFY(QCoro::waitFor(socket().ensureConnected()));
        QCoro::waitFor(socket().adminReLogin());
        QVERIFY(!admin().operatorInfo());
        QVERIFY(!admin().credentialExpired());
        QVERIFY(storedAdminInfo().isEmpty());
    }

    // A shell holds the hook while it is the newest; releasing an older one changes nothing.
    void sessionLostHookFollowsTheNewestShell()
    {
        admin().signIn(OperatorInfo{"ops", "1", 7, "adm-7"});
        QObject older, newer;
        int olderCalls = 0, newerCalls = 0;
        admin().takeSessionLost(&older, [&olderCalls] { ++olderCalls; });
        admin().takeSessionLost(&newer, [&newerCalls] { ++newerCalls; });
        admin().releaseSessionLost(&older);
        socket().onAdminSessionLost();
        QCOMPARE(newerCalls, 1);
        QCOMPARE(olderCalls, 0);
        QVERIFY(admin().isSignedIn());

        admin().releaseSessionLost(&newer);
        socket().onAdminSessionLost();
        QCOMPARE(newerCalls, 1);
        QVERIFY(!admin().operatorInfo());
    }
};

QTEST_GUILESS_MAIN(TestOperatorLogin)
#include "test_operator_login.moc"
