/*
 * Runs SocketService over a local DevServer and judges it from three sides: the messages that
 * reached the server, the state the service reports, and its log lines. init() builds a new
 * server, context and storage for a test, so a test only has to script replies with setHandler(),
 * store what the service should find, and start the call. Calls return coroutine tasks; waitFor()
 * or outcomeOf() drives them to their end, while waitUntil() covers effects that arrive later.
 * Timings and Settings are process-wide, so shortened delays have to be set before the step that
 * depends on them.
 */
#include "core/app/AppContext.h"
#include "core/base/Log.h"
#include "core/base/Spawn.h"
#include "core/link/ReLoginRecord.h"
#include "core/base/Settings.h"
#include "core/link/SocketService.h"
#include "core/storage/StorageService.h"
#include "core/base/Timings.h"
#include "devserver/DevServer.h"
#include "tests/support/TestStorage.h"
#include "tests/support/TestSupport.h"

#include <QJsonDocument>
#include <QTest>

using namespace std::chrono_literals;

// QTest looks column types up in the meta-type system, so the body column of refusedLoginFails
// needs this declaration.
Q_DECLARE_METATYPE(std::optional<QJsonValue>)

namespace {
// The body is JSON held in a string, not a JSON object. Of its four stockNames entries two are
// meant to survive: SH600000 becomes sh600000 and sz000001 stays, while the entry without a code
// and the one without a name are dropped.
const QString loginBody = QStringLiteral(
    "{\"count\":20,\"reloadtoken\":\"tok-1\",\"phone\":\"13800000000\",\"personId\":42,\"account\":\"小王\",\"yaoqin\":1,"
    "\"stockNames\":{\"SH600000\":\"浦发银行\",\"sz000001\":\"平安银行\",\"\":\"无码\",\"sz000002\":\"\"}}");

// A reply that carries a Code, which DevConnection::reply cannot.
void answer(DevConnection &c, const NetSocketMessage &request, std::optional<bool> success, const QString &code,
            const QJsonValue &body, const QString &action = QString())
{
    // A success of nullopt leaves Success unset in the reply, which is how a test sends an answer
    // that says neither yes nor no. The request's id is copied even when the action differs, so a
    // "Timeout" reply still refers to its request.
    NetSocketMessage reply;
    reply.DoAction = action.isEmpty() ? request.DoAction : action;
    reply.ClientRequestID = request.ClientRequestID;
    reply.Success = success;
    // An empty code leaves Code absent instead of sending it as an empty string; the two are
    // different states of the optional.
    if (!code.isEmpty())
        reply.Code = code;
    reply.Body = body;
    c.push(reply);
}

// Heartbeats depend on timing, not on what a test does, so they are left out to keep the expected
// lists exact.
QStringList actions(const DevConnection *connection)
{
    QStringList out;
    for (const NetSocketMessage &m : connection->received())
        if (m.DoAction != QLatin1String("Heart"))
            out.append(m.DoAction);
    return out;
}

// A data row must be streamed with exactly the column's type. This wraps the text in the optional,
// so that a plain QJsonValue does not fail QTest's type check.
std::optional<QJsonValue> textBody(const QString &text)
{
    return QJsonValue(text);
}
} // namespace

// The members are declared server, storage, context, so default destruction would run in the
// reverse order, the same one that cleanup() follows explicitly.
class TestSocketSession : public QObject {
    Q_OBJECT

    std::unique_ptr<DevServer> m_server;
    std::unique_ptr<TestStorage> m_storage;
    std::unique_ptr<AppContext> m_context;

    // Looks the service up on each call instead of keeping a reference, because init() replaces
    // the context between tests.
    SocketService &socket() { return m_context->get<SocketService>(); }
    // Gives the newest control connection. After a reconnect that is another object, so a test
    // that wants to examine the old link must keep its pointer beforehand.
    DevConnection *control() { return m_server->lastConnection(QStringLiteral("/ws")); }
    void storeToken(const QString &token)
    {
        // Waits for the write to finish, so that a re-login started afterwards finds the token.
        QCoro::waitFor(m_context->get<StorageService>().set(QStringLiteral("token"), token));
    }
    // A failed login does not stop the test here: it prints the error and returns a default
    // LoginResult. Tests that depend on success have to check loggedIn() or the fields themselves.
    LoginResult logIn()
    {
        const auto outcome = outcomeOf(socket().login(QStringLiteral("13800000000"), QStringLiteral("pw-secret"), QStringLiteral("ab12")));
        if (!outcome.ok())
            qWarning() << *outcome.error;
        return outcome.value.value_or(LoginResult());
    }

private slots:
    void init()
    {
        // Starts from default timings for each test and each data row, then shortens the login
        // delays to tens of milliseconds.
        Timings::current() = Timings();
        Timings::current().openFallback = 60s;
        Timings::current().loginAfterExit = 50ms;
        Timings::current().loginBeforeSend = 10ms;
        Timings::current().dataConnectAfterLogin = 10ms;
        m_server = std::make_unique<DevServer>();
        // The server has to listen before its url is read, and the url has to be in Settings
        // before a service in the new context connects.
        QVERIFY(m_server->listen());
        m_server->setHandler(QStringLiteral("Login"), [](DevConnection &c, const NetSocketMessage &m) {
            answer(c, m, true, QStringLiteral("sh600000,sz000001"), loginBody);
        });
        Settings::current().serverUrl = m_server->url().toString();
        m_context = std::make_unique<AppContext>();
        AppContext::setInstance(m_context.get());
        m_storage = std::make_unique<TestStorage>();
        // Storage is started on the context, so the context must exist by now; storeToken() relies
        // on this step.
        m_storage->start(*m_context);
    }

    void cleanup()
    {
        // The context goes first because its services still use the storage and hold links to the
        // server. With the order turned round, they could reach for objects already destroyed.
        m_context.reset();
        m_storage.reset();
        m_server.reset();
        Timings::current() = Timings();
    }

    void loginReadsTheReplyAndKeepsSecretsOutOfTheLog()
    {
        // The capture opens before the login, so the search for secrets at the end also covers the
        // lines written during the login itself.
        LogCapture log;
        const LoginResult result = logIn();
        QVERIFY(socket().loggedIn());
        QCOMPARE(result.token, QStringLiteral("tok-1"));
        QCOMPARE(result.count, 20);
        QCOMPARE(result.phone.value_or(QString()), QStringLiteral("13800000000"));
        QCOMPARE(result.personId.value_or(0), 42);
        QCOMPARE(result.account.value_or(QString()), QStringLiteral("小王"));
        QCOMPARE(result.yaoqin, 1);
        QCOMPARE(socket().serverCodes(), QStringLiteral("sh600000,sz000001"));
        // A fresh login puts the reply's codes in serverCodes() and leaves nothing deferred; a
        // re-login is the case that fills deferredCodes().
        QCOMPARE(socket().deferredCodes(), QString());
        const QHash<QString, QString> names{{QStringLiteral("sh600000"), QStringLiteral("浦发银行")},
                                            {QStringLiteral("sz000001"), QStringLiteral("平安银行")}};
        QCOMPARE(socket().stockNames(), names);
        QCOMPARE(log.count(QStringLiteral("[socket] Login 成功, loggedIn=true, serverCodes=2只")), 1);
        QCOMPARE(log.count(QStringLiteral("[socket] stockNames: 解析到 2 个股票名称")), 1);

        // The body goes out as an object with its keys in a fixed order.
        const QByteArray wire = control()->receivedJson().first();
        // Compares raw bytes because key order is part of the check. Parsed into a QJsonObject,
        // the keys would come back sorted and a changed order would go unnoticed.
        QVERIFY2(wire.contains("\"Body\":{\"UserPhone\":\"13800000000\",\"UserPass\":\"pw-secret\",\"ImageCode\":\"ab12\","
                               "\"ClientType\":\"app\",\"Platform\":\"macos\"}"),
                 wire.constData());
        QVERIFY(wire.contains("\"Code\":\"\""));

        // The data channel is tried after logIn() has returned. Waiting for its line brings that
        // attempt into the capture before the log is searched for the password and the token.
        QVERIFY(waitUntil([&] { return log.count(QStringLiteral("[socket] 数据通道 ")) == 1; }));
        QCOMPARE(log.count(QStringLiteral("[socket] 数据通道 ❌ 连接失败")), 1); // no data channel in this build of the test
        const QString all = log.lines().join(u'\n');
        QVERIFY(!all.contains(QStringLiteral("pw-secret")));
        QVERIFY(!all.contains(QStringLiteral("tok-1")));
    }

    void loginWhileLoggedInExitsFirst()
    {
        logIn();
        // Kept now because control() will return the second connection once the next login has
        // reconnected.
        DevConnection *first = control();
        LogCapture log;
        logIn();
        QCOMPARE(log.count(QStringLiteral("[socket] login: 已登录, 断开重连以切换账号")), 1);
        QCOMPARE(actions(first), QStringList({QStringLiteral("Login"), QStringLiteral("ClientExit")}));
        // The fallback "absent" tells a missing Code from an empty one: ClientExit must carry
        // Code, with an empty value.
        QCOMPARE(first->received().last().Code.value_or(QStringLiteral("absent")), QString());
        QVERIFY(waitUntil([&] { return !first->isOpen(); }));
        // One link per login: the second login opens a new connection and does not reuse the
        // first.
        QCOMPARE(m_server->connections(QStringLiteral("/ws")).size(), 2);
        QCOMPARE(actions(control()), QStringList{QStringLiteral("Login")});
        QVERIFY(socket().loggedIn());
        // Leaving the old session inside login() must not count as the user signing out, as a
        // direct clientExit() does.
        QVERIFY(!socket().userClosed());
    }

    void refusedLoginFails_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("success");
        QTest::addColumn<std::optional<QJsonValue>>("body");
        QTest::addColumn<QString>("error");
        const std::optional<QJsonValue> none;
        // The "Timeout" rows carry success = true, so the action alone has to turn the reply into
        // a failure. Text in the body becomes the error; a missing or empty text gives the general
        // message "登录失败".
        QTest::newRow("timeout with text") << "Timeout" << true << textBody(QStringLiteral("服务器繁忙")) << "服务器繁忙";
        QTest::newRow("timeout without body") << "Timeout" << true << none << "登录失败";
        QTest::newRow("refused with text") << "Login" << false << textBody(QStringLiteral("密码错误")) << "密码错误";
        QTest::newRow("refused with empty text") << "Login" << false << textBody(QString()) << "登录失败";
    }
    void refusedLoginFails()
    {
        QFETCH(QString, action);
        QFETCH(bool, success);
        QFETCH(std::optional<QJsonValue>, body);
        // The row's values are captured by copy, so the handler does not depend on this function's
        // locals. A row without a body is sent with a null QJsonValue.
        m_server->setHandler(QStringLiteral("Login"), [=](DevConnection &c, const NetSocketMessage &m) {
            answer(c, m, success, QString(), body.value_or(QJsonValue()), action);
        });
        const auto outcome = outcomeOf(socket().login(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")));
        // QTEST compares with the "error" column of the current row. A login that wrongly succeeds
        // gives an empty string here and fails, since each row expects some text.
        QTEST(outcome.error.value_or(QString()), "error");
        QVERIFY(!socket().loggedIn());
    }

    void reLoginWithoutTokenSendsNothing()
    {
        QVERIFY(QCoro::waitFor(socket().ensureConnected()));
        LogCapture log;
        QCOMPARE(QCoro::waitFor(socket().autoReLogin()), false);
        QCOMPARE(log.lines(), QStringList{QStringLiteral("[socket] _autoReLogin: 无存储 token, 需要重新登录")});
        // Gives a wrongly sent message time to reach the server; without the pause the empty list
        // below could pass too early.
        QTest::qWait(50);
        QVERIFY(control()->received().isEmpty());
    }

    void reLoginRestoresTheSessionOnce()
    {
        storeToken(QStringLiteral("tok-9"));
        m_server->setHandler(QStringLiteral("ReLogin"), [](DevConnection &c, const NetSocketMessage &m) {
            // Success is left out on purpose: a ReLogin reply without it must count as accepted.
            // The body is again JSON inside a string.
            answer(c, m, std::nullopt, QStringLiteral("sh600000,sz000001,bj430047"),
                   QStringLiteral("{\"phone\":\"139\",\"count\":5,\"stockNames\":{\"SH600000\":\"浦发银行\"}}"));
        });
        std::optional<ReLoginRecord> record;
        // The record stays empty until the callback runs, so the later check of it proves that the
        // callback was called.
        socket().onReLoginRecord = [&record](const ReLoginRecord &r) { record = r; };
        QVERIFY(QCoro::waitFor(socket().ensureConnected()));
        LogCapture log;
        // Both calls are made before either is awaited, so they overlap. Both must report true
        // although the server sees a single ReLogin.
        auto first = socket().autoReLogin();
        auto second = socket().autoReLogin();
        QVERIFY(QCoro::waitFor(std::move(first)));
        QVERIFY(QCoro::waitFor(std::move(second)));

        QCOMPARE(actions(control()), QStringList{QStringLiteral("ReLogin")});
        QVERIFY(control()->receivedJson().first().contains("\"Body\":{\"token\":\"tok-9\",\"ClientType\":\"app\",\"Platform\":\"macos\"}"));
        QVERIFY(socket().loggedIn());
        // The three codes are kept for later and not subscribed at once, which is why the server
        // has seen no message other than ReLogin.
        QCOMPARE(socket().deferredCodes(), QStringLiteral("sh600000,sz000001,bj430047"));
        QCOMPARE(socket().stockNames().value(QStringLiteral("sh600000")), QStringLiteral("浦发银行"));
        QVERIFY(record);
        QCOMPARE(record->phone.value_or(QString()), QStringLiteral("139"));
        QCOMPARE(record->count, 5);
        // The reply has no personId, and the record must show that as absent, not as 0.
        QVERIFY(!record->personId);
        QCOMPARE(log.count(QStringLiteral("[socket] _autoReLogin: 发送 ReLogin 恢复会话...")), 1);
        QCOMPARE(log.count(QStringLiteral("[socket] ReLogin 成功, 延迟订阅 (等待进入主页触发): 3 只股票")), 1);
        QCOMPARE(log.count(QStringLiteral("[socket] _autoReLogin: ✅ 登录会话已恢复")), 1);
        QVERIFY(!log.lines().join(u'\n').contains(QStringLiteral("tok-9")));
    }

    void reLoginRefusedLeavesLoggedOut()
    {
        storeToken(QStringLiteral("tok-9"));
        m_server->setHandler(QStringLiteral("ReLogin"), [](DevConnection &c, const NetSocketMessage &m) {
            c.reply(m, false, QJsonValue(QStringLiteral("token 已失效")));
        });
        QVERIFY(QCoro::waitFor(socket().ensureConnected()));
        LogCapture log;
        // A refusal comes back as false, not as an exception. The server's text goes to the log,
        // and the session stays logged out.
        QCOMPARE(QCoro::waitFor(socket().autoReLogin()), false);
        QVERIFY(!socket().loggedIn());
        QCOMPARE(log.count(QStringLiteral("[socket] ReLogin 被拒绝: token 已失效")), 1);
        QCOMPARE(log.count(QStringLiteral("[socket] _autoReLogin: ❌ ReLogin 失败")), 1);
    }

    // A re-login of a link that dropped and came back must not undo the session of the new link.
    void staleReLoginChangesNothing()
    {
        // Bounds the wait for the first ReLogin, which gets no answer, so the test does not run
        // into the default request time-out.
        Timings::current().requestTimeout = 300ms;
        storeToken(QStringLiteral("tok-9"));
        int calls = 0;
        m_server->setHandler(QStringLiteral("ReLogin"), [&calls](DevConnection &c, const NetSocketMessage &m) {
            // The first request gets no answer, which leaves its re-login pending. The second,
            // sent on the new link, is accepted.
            if (++calls > 1)
                c.reply(m, true);
        });
        QVERIFY(QCoro::waitFor(socket().ensureConnected()));
        auto stale = socket().autoReLogin();
        // The request must have reached the server before the drop; otherwise the re-login would
        // not be waiting on the old link.
        QVERIFY(waitUntil([&] { return calls == 1; }));
        control()->drop();
        QVERIFY(waitUntil([&] { return !socket().connected(); }));
        QVERIFY(QCoro::waitFor(socket().ensureConnected()));
        QVERIFY(QCoro::waitFor(socket().autoReLogin()));

        // The capture opens only now and still has to see the stale attempt's line, so that
        // attempt must be pending until the new session is up.
        LogCapture log;
        // The outdated attempt ends with a plain false and no error, and the session restored on
        // the new link stays logged in.
        QCOMPARE(outcomeOf(std::move(stale)).value, std::optional<bool>(false));
        QVERIFY(socket().loggedIn());
        QCOMPARE(log.count(QStringLiteral("[socket] _autoReLogin: 连接已变更, 忽略过期的结果")), 1);
        QCOMPARE(log.count(QStringLiteral("[socket] _autoReLogin 异常")), 0);
    }

    void restoreSkipsEmptyPartsAndGoesOnPastRefusals()
    {
        storeToken(QStringLiteral("tok-9"));
        m_server->setHandler(QStringLiteral("ReLogin"), [](DevConnection &c, const NetSocketMessage &m) {
            // Splitting at the commas gives five parts, the second of them empty. Four InitCode
            // requests follow, while the log line about the restore still says 5.
            answer(c, m, true, QStringLiteral("600000,,000001,430047,830001"), QJsonValue(QString()));
        });
        m_server->setHandler(QStringLiteral("InitCode"), [](DevConnection &c, const NetSocketMessage &m) {
            const QString code = m.Code.value_or(QString());
            // Gives one reply per outcome: accepted, already subscribed, limit reached, and an
            // unknown error. None of them may stop the codes that follow.
            if (code == QLatin1String("sh600000"))
                c.reply(m, true);
            else if (code == QLatin1String("sz000001"))
                c.reply(m, false, QJsonValue(QStringLiteral("该股票已经订阅过")));
            else if (code == QLatin1String("bj430047"))
                c.reply(m, false, QJsonValue(QStringLiteral("最多只能添加10只")));
            else
                c.reply(m, false, QJsonValue(QStringLiteral("系统错误")));
        });
        QVERIFY(QCoro::waitFor(socket().ensureConnected()));
        QVERIFY(QCoro::waitFor(socket().autoReLogin()));
        LogCapture log;
        QCoro::waitFor(socket().restoreSubscriptions());

        QStringList codes;
        for (const NetSocketMessage &m : control()->received())
            if (m.DoAction == QLatin1String("InitCode")) {
                codes.append(m.Code.value_or(QString()));
                QCOMPARE(m.Body->toString(), QStringLiteral("gp"));
            }
        // The codes leave in list order and with a market prefix: 600000 becomes sh600000, 000001
        // sz000001, and 430047 and 830001 get bj.
        QCOMPARE(codes, QStringList({QStringLiteral("sh600000"), QStringLiteral("sz000001"), QStringLiteral("bj430047"),
                                     QStringLiteral("bj830001")}));
        QCOMPARE(log.count(QStringLiteral("[socket] restoreSubscriptions: 恢复订阅 5 只股票")), 1);
        // The log names the codes as they were listed, without the prefix. "Already subscribed" is
        // logged in the same words as the limit, and only the unknown error shows the server's
        // text.
        QCOMPARE(log.linesStartingWith(QStringLiteral("[socket] subscribe ")),
                 QStringList({QStringLiteral("[socket] subscribe 600000 OK"),
                              QStringLiteral("[socket] subscribe 000001 skipped(limit exceeded)"),
                              QStringLiteral("[socket] subscribe 430047 skipped(limit exceeded)"),
                              QStringLiteral("[socket] subscribe 830001 error: 系统错误")}));
        QCOMPARE(socket().deferredCodes(), QString());

        // Taken once: a second restore sends nothing.
        const auto before = control()->received().size();
        QCoro::waitFor(socket().restoreSubscriptions());
        QCOMPARE(control()->received().size(), before);
    }

    void focusIsDebouncedAndForcedCancelsIt()
    {
        m_server->setHandler(QStringLiteral("FocusCode"), [](DevConnection &c, const NetSocketMessage &m) { c.reply(m, true); });
        QVERIFY(QCoro::waitFor(socket().ensureConnected()));
        LogCapture log;
        // Joins code and body text with a bar, so "sz300750|" stands for a focus request whose
        // body gives no text.
        const auto focusCodes = [this] {
            QStringList out;
            for (const NetSocketMessage &m : control()->received())
                if (m.DoAction == QLatin1String("FocusCode"))
                    out.append(m.Code.value_or(QString()) + u'|' + m.Body->toString());
            return out;
        };
        socket().focusCodeDebounced(QStringLiteral("600000"));
        // The pause has to stay shorter than the debounce delay, or 600000 would go out by itself
        // and the list below would hold more than 300750.
        QTest::qWait(100);
        socket().focusCodeDebounced(QStringLiteral("000001"));
        QTest::qWait(100);
        socket().focusCodeDebounced(QStringLiteral("300750"));
        QVERIFY(waitUntil([&] { return !focusCodes().isEmpty(); }));
        // Waits on after the first request, so that a late one for the two replaced codes would
        // still be seen.
        QTest::qWait(250);
        QCOMPARE(focusCodes(), QStringList{QStringLiteral("sz300750|")});
        QCOMPARE(log.count(QStringLiteral("[socket] focusCode: sz300750 checkpoint=无")), 1);

        // This leaves a delayed focus pending; the forced call right after it must go out at once
        // and cancel it. After the second wait sh600000 must still be missing from the list.
        socket().focusCodeDebounced(QStringLiteral("600000"));
        QCoro::waitFor(socket().focusCodeForced(QStringLiteral("000001")));
        QTest::qWait(250);
        QCOMPARE(focusCodes(), QStringList({QStringLiteral("sz300750|"), QStringLiteral("sz000001|")}));
        QCOMPARE(log.count(QStringLiteral("[socket] focusCode: sz000001 checkpoint=无 (强制全量)")), 1);
    }

    void requestsWhileDisconnected()
    {
        // Nothing has connected yet. Subscribing and re-login fail with an error and log nothing,
        // whereas focusCode() finishes without an error and leaves one line; comparing the whole
        // log checks both.
        LogCapture log;
        QCOMPARE(outcomeOf(socket().subscribeStock(QStringLiteral("600000"))).error, std::optional<QString>(QStringLiteral("未连接")));
        QCOMPARE(outcomeOf(socket().reLogin(QStringLiteral("t"))).error, std::optional<QString>(QStringLiteral("未连接")));
        QCoro::waitFor(socket().focusCode(QStringLiteral("600000"), false));
        QCOMPARE(log.lines(), QStringList{QStringLiteral("[socket] focusCode: 未连接, 跳过")});
    }

    void clientExitStandsDownHeartbeatAndWatchdog()
    {
        // Short enough that the 200 ms pause at the end would hold about six heartbeats and five
        // watchdog rounds if either were still running.
        Timings::current().heartbeatInterval = 30ms;
        Timings::current().watchdogInterval = 40ms;
        m_server->setHandler(QStringLiteral("Heart"), [](DevConnection &c, const NetSocketMessage &m) { c.reply(m, true); });
        logIn();
        DevConnection *connection = control();
        // Login is the first message, so a second one shows that the heartbeat was running before
        // the exit. Without this, the silence afterwards would prove nothing.
        QVERIFY(waitUntil([&] { return connection->received().size() >= 2; })); // a heartbeat went out
        socket().clientExit();
        // The three flags are read straight after the call, without waiting: clientExit() has to
        // change them at once, while the socket may close later.
        QVERIFY(socket().userClosed());
        QVERIFY(!socket().connected());
        QVERIFY(!socket().loggedIn());
        QVERIFY(waitUntil([&] { return !connection->isOpen(); }));
        QCOMPARE(connection->received().last().DoAction, QStringLiteral("ClientExit"));
        // The count is taken after the link has closed. It must not grow, and the server must
        // still know one connection, so the watchdog has not reconnected.
        const auto sent = connection->received().size();
        QTest::qWait(200);
        QCOMPARE(connection->received().size(), sent);
        QCOMPARE(m_server->connections(QStringLiteral("/ws")).size(), 1);
    }

    // Any failure of the token still stored ends the operator's session.
    void adminReLogin_data()
    {
        QTest::addColumn<bool>("connect");
        QTest::addColumn<QString>("answer"); // "accept", "refuse", "silent", "refuse after a new sign-in"
        QTest::addColumn<QString>("log");
        QTest::addColumn<QString>("storedToken"); // afterwards; empty: "admin_info" removed
        QTest::addColumn<int>("lost");
        QTest::newRow("accepted") << true << "accept" << "[socket] _autoAdminReLogin: ✅ 管理员会话已恢复" << "adm-7" << 0;
        QTest::newRow("refused") << true << "refuse" << "[socket] _autoAdminReLogin: ❌ 管理员重登失败: 重登失败" << "" << 1;
        // Even a failure before anything is sent removes the stored record and reports the session
        // lost.
        QTest::newRow("not connected") << false << "accept" << "[socket] _autoAdminReLogin: ❌ 管理员重登失败: 未连接" << ""
                                       << 1;
        QTest::newRow("timed out") << true << "silent"
                                   << "[socket] _autoAdminReLogin: ❌ 管理员重登失败: request timeout: AdminReLogin" << ""
                                   << 1;
        // While the request with adm-7 is under way, a new sign-in stores adm-8. The refusal
        // concerns the old token, so the new record stays and no loss is reported.
        QTest::newRow("refused after a new sign-in")
            << true << "refuse after a new sign-in" << "[socket] _autoAdminReLogin: ❌ 管理员重登失败: 重登失败" << "adm-8" << 0;
    }
    void adminReLogin()
    {
        QFETCH(bool, connect);
        QFETCH(QString, answer);
        QFETCH(QString, log);
        QFETCH(QString, storedToken);
        QFETCH(int, lost);
        // Keeps the "silent" row short, since that one ends through the request time-out.
        Timings::current().requestTimeout = 100ms;
        StorageService &storage = m_context->get<StorageService>();
        QCoro::waitFor(storage.set(QStringLiteral("admin_info"), QStringLiteral("{\"account\":\"ops\",\"token\":\"adm-7\"}")));
        m_server->setHandler(QStringLiteral("AdminReLogin"), [answer, &storage](DevConnection &c, const NetSocketMessage &m) {
            if (answer == QLatin1String("silent"))
                return;
            // The new record's write is started before the refusal is sent, so the service gets
            // the refusal when adm-7 is no longer the current token.
            if (answer == QLatin1String("refuse after a new sign-in"))
                spawn(storage.set(QStringLiteral("admin_info"), QStringLiteral("{\"account\":\"ops\",\"token\":\"adm-8\"}")),
                      QString());
            c.reply(m, answer == QLatin1String("accept"));
        });
        int calls = 0;
        socket().onAdminSessionLost = [&calls] { ++calls; };
        if (connect)
            QVERIFY(QCoro::waitFor(socket().ensureConnected()));
        LogCapture capture;
        QCoro::waitFor(socket().adminReLogin());
        // Compares the complete capture: the start line and one result line, with nothing in
        // between or after.
        QCOMPARE(capture.lines(), QStringList({QStringLiteral("[socket] _autoAdminReLogin: 恢复管理员会话..."), log}));
        QCOMPARE(calls, lost);
        const QString stored = storage.get<QString>(QStringLiteral("admin_info")).value_or(QString());
        // A removed record reads as an empty string, which parses to an empty document and so
        // gives an empty token. One comparison thus covers both the kept and the removed record.
        QCOMPARE(QJsonDocument::fromJson(stored.toUtf8()).object().value(QLatin1String("token")).toString(), storedToken);
        if (connect) {
            const NetSocketMessage sent = control()->received().first();
            // Unlike Login, this request leaves Code out altogether, and its body is JSON text,
            // not an object.
            QVERIFY(!sent.Code);
            QCOMPARE(sent.Body->toString(), QStringLiteral("{\"token\":\"adm-7\"}"));
        }
    }

    void adminReLoginWithoutUsableRecordSendsNothing_data()
    {
        QTest::addColumn<QString>("stored");
        // Four records without a usable token: no text, broken JSON, an empty token and a number
        // in place of text. None may lead to a request or a log line.
        QTest::newRow("empty") << "";
        QTest::newRow("not JSON") << "{oops";
        QTest::newRow("empty token") << "{\"token\":\"\"}";
        QTest::newRow("token not text") << "{\"token\":5}";
    }
    void adminReLoginWithoutUsableRecordSendsNothing()
    {
        QFETCH(QString, stored);
        QCoro::waitFor(m_context->get<StorageService>().set(QStringLiteral("admin_info"), stored));
        QVERIFY(QCoro::waitFor(socket().ensureConnected()));
        LogCapture log;
        QCoro::waitFor(socket().adminReLogin());
        QVERIFY(log.lines().isEmpty());
        // Leaves time for a stray request to arrive before the connection is checked for silence.
        QTest::qWait(20);
        QVERIFY(control()->received().isEmpty());
    }
};

// Runs the tests under a QCoreApplication, which supplies the event loop that sockets and timers
// need without a display.
QTEST_GUILESS_MAIN(TestSocketSession)
#include "test_socket_session.moc"
