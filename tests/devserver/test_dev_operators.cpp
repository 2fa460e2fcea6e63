#include "devserver/DevAdminGate.h"
#include "devserver/DevCaptcha.h"
#include "devserver/DevOperators.h"
#include "tests/devserver/RawChannelClient.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace std::chrono_literals;

namespace {

QString adminLoginBody(const QString &account, const QString &password, const QString &captcha = devCaptchaAnswer)
{
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{"account", account}, {"password", password}, {"imageCode", captcha}}).toJson(QJsonDocument::Compact));
}

QString tokenBody(const QString &token)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject{{"token", token}}).toJson(QJsonDocument::Compact));
}

QJsonObject bodyOf(const NetSocketMessage &m) { return decodeBody(m.Body.value_or(QJsonValue())).toObject(); }

struct Fixture {
    DevServer server;
    RawChannelClient control;

    Fixture()
    {
        server.installDefaultHandlers();
        server.listen(0);
    }
    // Signs in on the client's connection; gives the token, empty when refused.
    QString signIn(RawChannelClient &client, const QString &account, const QString &password)
    {
        const auto reply = client.request("AdminLogin", std::nullopt, adminLoginBody(account, password));
        return reply && reply->Success == true ? bodyOf(*reply).value("token").toString() : QString();
    }
};

} // namespace

class TestDevOperators : public QObject {
    Q_OBJECT
private slots:
    void adminLogin_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("captcha");
        QTest::addColumn<QString>("refusal"); // empty: signed in
        QTest::newRow("admin") << "admin" << "admin123" << devCaptchaAnswer << "";
        QTest::newRow("editor") << "editor" << "editor123" << devCaptchaAnswer << "";
        QTest::newRow("wrong captcha") << "admin" << "admin123" << "1111" << "图形验证码错误";
        QTest::newRow("wrong password") << "admin" << "admin" << devCaptchaAnswer << "账号或密码错误";
        QTest::newRow("unknown account") << "root" << "admin123" << devCaptchaAnswer << "账号或密码错误";
    }
    void adminLogin()
    {
        QFETCH(QString, account);
        QFETCH(QString, password);
        QFETCH(QString, captcha);
        QFETCH(QString, refusal);
        Fixture f;
        QVERIFY(f.control.open(f.server, "/ws"));
        const auto reply = f.control.request("AdminLogin", std::nullopt, adminLoginBody(account, password, captcha));
        QVERIFY(reply);
        QCOMPARE(reply->Success, std::optional<bool>(refusal.isEmpty()));
        const DevOperator *bound = f.server.operators().boundOperator(*f.server.lastConnection("/ws"));
        if (!refusal.isEmpty()) {
            QCOMPARE(replyErrorText(*reply), refusal);
            QVERIFY(!bound);
            return;
        }
        const DevOperator *op = f.server.operators().byAccount(account);
        QCOMPARE(bound, op);
        const QString body = reply->Body->toString();
        const QString token = bodyOf(*reply).value("token").toString();
        QVERIFY(token.size() > 16);
        QCOMPARE(body, QStringLiteral("{\"aid\":%1,\"account\":\"%2\",\"qx\":\"%3\",\"token\":\"%4\"}")
                           .arg(op->aid)
                           .arg(account, op->qx, token));
        // Each sign-in gets a token of its own.
        QVERIFY(f.signIn(f.control, account, password) != token);
    }

    void reLoginBindsWithinTheTokenLifetime()
    {
        Fixture f;
        QVERIFY(f.control.open(f.server, "/ws"));
        const QString token = f.signIn(f.control, "editor", "editor123");
        QVERIFY(!token.isEmpty());

        // A restored session on a new connection.
        RawChannelClient second;
        QVERIFY(second.open(f.server, "/ws"));
        QCOMPARE(second.request("AdminQuotesList", std::nullopt, "{}")->Success, std::optional<bool>(false));
        auto reply = second.request("AdminReLogin", std::nullopt, tokenBody(token));
        QCOMPARE(reply->Success, std::optional<bool>(true));
        QCOMPARE(f.server.operators().boundOperator(*f.server.lastConnection("/ws"))->account, QStringLiteral("editor"));
        f.server.setHandler("AdminQuotesList", [](DevConnection &c, const NetSocketMessage &m) { c.reply(m, true); });
        QCOMPARE(second.request("AdminQuotesList", std::nullopt, "{}")->Success, std::optional<bool>(true));

        reply = second.request("AdminReLogin", std::nullopt, tokenBody("adm-made-up"));
        QCOMPARE(reply->Success, std::optional<bool>(false));
        QCOMPARE(replyErrorText(*reply), QStringLiteral("管理员会话已失效"));

        // Past its lifetime a token restores nothing.
        f.server.operators().setTokenLifetime(50ms);
        const QString shortLived = f.signIn(f.control, "editor", "editor123");
        QTest::qWait(80);
        RawChannelClient third;
        QVERIFY(third.open(f.server, "/ws"));
        QCOMPARE(third.request("AdminReLogin", std::nullopt, tokenBody(shortLived))->Success, std::optional<bool>(false));
        QVERIFY(!f.server.operators().boundOperator(*f.server.lastConnection("/ws")));
    }

    void gateChecksTheOperatorAndTheCurrentPermissions_data()
    {
        QTest::addColumn<QString>("account"); // empty: no operator on the connection
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("refusal"); // empty: the handler answers
        QTest::newRow("no operator") << "" << "AdminManagerList" << "请先登录管理员账号";
        QTest::newRow("no operator, outside the table") << "" << "AdminSomethingElse" << "请先登录管理员账号";
        QTest::newRow("permitted") << "editor" << "AdminManagerList" << "";
        QTest::newRow("not permitted") << "editor" << "AdminVideoList" << "没有该模块的权限";
        QTest::newRow("user lookup under questions") << "editor" << "AdminPersonList" << "";
        QTest::newRow("no modules at all") << "visitor" << "AdminQuotesList" << "没有该模块的权限";
        QTest::newRow("outside the table") << "visitor" << "AdminSomethingElse" << "";
        QTest::newRow("not a back-office request") << "" << "GetImageCode" << "";
    }
    void gateChecksTheOperatorAndTheCurrentPermissions()
    {
        QFETCH(QString, account);
        QFETCH(QString, action);
        QFETCH(QString, refusal);
        Fixture f;
        f.server.setHandler(action, [](DevConnection &c, const NetSocketMessage &m) { c.reply(m, true, QJsonValue("ok")); });
        QVERIFY(f.control.open(f.server, "/ws"));
        if (!account.isEmpty())
            QVERIFY(!f.signIn(f.control, account, account + "123").isEmpty());
        const auto reply = f.control.request(action, std::nullopt, "{}");
        QVERIFY(reply);
        QCOMPARE(reply->Success, std::optional<bool>(refusal.isEmpty()));
        QCOMPARE(replyErrorText(*reply), refusal.isEmpty() ? QStringLiteral("ok") : refusal);
    }

    void gateFollowsAChangedPermission()
    {
        Fixture f;
        f.server.setHandler("AdminOnlineList", [](DevConnection &c, const NetSocketMessage &m) { c.reply(m, true); });
        QVERIFY(f.control.open(f.server, "/ws"));
        QVERIFY(!f.signIn(f.control, "editor", "editor123").isEmpty());
        QCOMPARE(f.control.request("AdminOnlineList", std::nullopt, "{}")->Success, std::optional<bool>(false));
        f.server.operators().byAid(2)->qx = QStringLiteral("4");
        QCOMPARE(f.control.request("AdminOnlineList", std::nullopt, "{}")->Success, std::optional<bool>(true));
    }

    void describesTheSeededOperators()
    {
        const QStringList lines = DevOperators::seeded().describe();
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.first(), QStringLiteral("operator admin / admin123 (aid 1, qx \"1,2,3,4,5,6\")"));
        QCOMPARE(lines[1], QStringLiteral("operator editor / editor123 (aid 2, qx \" 1, 3,,6\")"));
    }
};

QTEST_GUILESS_MAIN(TestDevOperators)
#include "test_dev_operators.moc"
