#include "chart/data/ChanDataStore.h"
#include "devserver/DevCaptcha.h"
#include "tests/devserver/RawChannelClient.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

QJsonObject loginBody(const QString &phone, const QString &password, const QString &captcha = devCaptchaAnswer)
{
    return QJsonObject{{"UserPhone", phone}, {"UserPass", password}, {"ImageCode", captcha}, {"ClientType", "app"},
                       {"Platform", "macos"}};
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
    bool openAndLogin(const QString &phone = QStringLiteral("13800000000"))
    {
        if (!control.open(server, QStringLiteral("/ws")))
            return false;
        const auto reply = control.request("Login", QString(), loginBody(phone, "123456"));
        return reply && reply->Success == true;
    }
};

int applyAll(ChanDataStore &store, const QList<NetSocketMessage> &pushes)
{
    for (const NetSocketMessage &p : pushes) {
        if (p.chartPayload) // read straight into the model on the way in
            store.applyChartPush(p.DoAction, *p.chartPayload, p.Code);
        else
            store.applyChartPush(p.DoAction, p.Body.value_or(QJsonValue()), p.Code);
    }
    return int(pushes.size());
}

} // namespace

class TestDevSessions : public QObject {
    Q_OBJECT
private slots:
    void login_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("captcha");
        QTest::addColumn<bool>("timeout");
        QTest::addColumn<QString>("doAction");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("text");
        const QString right = devCaptchaAnswer;
        QTest::newRow("ok") << "13800000000" << "123456" << right << false << "Login" << true << QString();
        QTest::newRow("wrong captcha") << "13800000000" << "123456" << "2581" << false << "Login" << false << "图形验证码错误";
        QTest::newRow("no captcha") << "13800000000" << "123456" << "" << false << "Login" << false << "图形验证码错误";
        QTest::newRow("wrong password") << "13800000000" << "654321" << right << false << "Login" << false << "密码错误";
        QTest::newRow("unknown phone") << "13700000000" << "123456" << right << false << "Login" << false << "用户不存在";
        QTest::newRow("timeout") << "13800000000" << "123456" << right << true << "Timeout" << false << "登录超时, 请重试";
    }
    void login()
    {
        QFETCH(QString, phone);
        QFETCH(QString, password);
        QFETCH(QString, captcha);
        QFETCH(bool, timeout);
        QFETCH(QString, doAction);
        QFETCH(bool, success);
        QFETCH(QString, text);
        Fixture f;
        f.server.sessions().setLoginTimeout(timeout);
        QVERIFY(f.control.open(f.server, "/ws"));
        const auto reply = f.control.request("Login", QString(), loginBody(phone, password, captcha));
        QVERIFY(reply);
        QCOMPARE(reply->DoAction, doAction);
        QCOMPARE(reply->Success, std::optional<bool>(success));
        if (!success) {
            QCOMPARE(replyErrorText(*reply), text);
            return;
        }
        QCOMPARE(reply->Code, std::optional<QString>("sh600519,sz000001,sh600000"));
        const QJsonObject body = bodyOf(*reply);
        QCOMPARE(body.value("count").toInt(), 10);
        QCOMPARE(body.value("reloadtoken").toString(), QStringLiteral("dev-token-13800000000"));
        QCOMPARE(body.value("phone").toString(), phone);
        QCOMPARE(body.value("personId").toInteger(), 10001);
        QVERIFY(!body.value("account").toString().isEmpty());
        QCOMPARE(body.value("yaoqin").toInteger(), 1);
        QCOMPARE(body.value("stockNames").toObject().value("sh600519").toString(), QStringLiteral("贵州茅台"));
        QCOMPARE(body.value("stockNames").toObject().size(), 3);
    }

    void reLogin()
    {
        Fixture f;
        QVERIFY(f.openAndLogin());
        RawChannelClient second;
        QVERIFY(second.open(f.server, "/ws"));

        auto reply = second.request("ReLogin", QString(),
                                    QJsonObject{{"token", "dev-token-13800000000"}, {"ClientType", "app"}, {"Platform", "macos"}});
        QVERIFY(reply);
        QCOMPARE(reply->Success, std::optional<bool>(true));
        QCOMPARE(reply->Code, std::optional<QString>("sh600519,sz000001,sh600000"));
        QCOMPARE(bodyOf(*reply).value("phone").toString(), QStringLiteral("13800000000"));
        QVERIFY(!bodyOf(*reply).contains("reloadtoken"));
        QVERIFY(bodyOf(*reply).value("stockNames").isObject());

        reply = second.request("ReLogin", QString(), QJsonObject{{"token", "stale"}});
        QVERIFY(reply);
        QCOMPARE(reply->Success, std::optional<bool>(false));
    }

    void subscriptionsRefuseDuplicatesAndFullQuota()
    {
        Fixture f;
        f.server.sessions().accounts().add({"13600000000", "123456", {}, 7, "q", 0, 2, {"sh600000"}});
        QVERIFY(f.control.open(f.server, "/ws"));
        auto reply = f.control.request("InitCode", "sz000001", QJsonValue("gp"));
        QCOMPARE(reply->Success, std::optional<bool>(false)); // not logged in

        QVERIFY(f.control.request("Login", QString(), loginBody("13600000000", "123456"))->Success == true);
        reply = f.control.request("InitCode", "sh600000", QJsonValue("gp"));
        QCOMPARE(reply->Success, std::optional<bool>(false));
        QVERIFY(replyErrorText(*reply).contains("已经订阅过"));
        reply = f.control.request("InitCode", "sz000001", QJsonValue("gp"));
        QCOMPARE(reply->Success, std::optional<bool>(true));
        reply = f.control.request("InitCode", "sz000858", QJsonValue("gp"));
        QCOMPARE(reply->Success, std::optional<bool>(false));
        QVERIFY(replyErrorText(*reply).contains("只能添加"));
        QCOMPARE(f.server.sessions().accounts().byPhone("13600000000")->codes, QStringList({"sh600000", "sz000001"}));
    }

    void focusPushesEveryLevelInTheClientsFormat()
    {
        Fixture f;
        QVERIFY(f.openAndLogin());
        const auto reply = f.control.request("FocusCode", "sh600000", QJsonValue(QString()));
        QCOMPARE(reply->Success, std::optional<bool>(true));
        QVERIFY(waitUntil([&] { return !f.control.pushes("UpdateBuyALL").isEmpty(); }));
        QCOMPARE(f.server.sessions().session(f.server.lastConnection("/ws"))->focus, QStringLiteral("sh600000"));

        const QList<NetSocketMessage> pushes = f.control.pushes();
        for (const NetSocketMessage &p : pushes)
            QCOMPARE(p.Code, std::optional<QString>("sh600000"));
        QCOMPARE(f.control.pushes("AllChanBars-").size(), 4);
        ChanDataStore store;
        applyAll(store, pushes);
        for (const QString level : {"0", "1", "2", "3"}) {
            const auto snapshot = store.lookupChartData(QStringLiteral("600000"), level);
            QVERIFY2(snapshot && snapshot->bars->size() > 200, qPrintable(level));
            QVERIFY(snapshot->points->size() >= 8);
            QVERIFY(!snapshot->zones->isEmpty());
            QVERIFY(snapshot->weighting.isString());
        }
        QVERIFY(!store.signalList(QStringLiteral("sh600000")).isEmpty());
    }

    void dataChannelAnnouncesItselfAndChecksTheToken()
    {
        Fixture f;
        f.server.setOpenSuccessOnData(true);
        QVERIFY(f.control.open(f.server, "/ws"));
        RawChannelClient data;
        QVERIFY(data.open(f.server, "/data"));
        QVERIFY(waitUntil([&] { return data.pushes("OpenSuccess").size() == 1; }));
        QTest::qWait(20);
        QVERIFY(f.control.pushes("OpenSuccess").isEmpty()); // off for the control channel

        auto reply = data.request("DataAuth", std::nullopt, QJsonObject{{"token", "wrong"}});
        QCOMPARE(reply->Success, std::optional<bool>(false));
        reply = data.request("DataAuth", std::nullopt, QJsonObject{{"token", "dev-token-13800000000"}});
        QCOMPARE(reply->Success, std::optional<bool>(true));
        reply = data.request("Heart");
        QCOMPARE(reply->Success, std::optional<bool>(true));

        f.server.setOpenSuccessOnControl(true);
        RawChannelClient control;
        QVERIFY(control.open(f.server, "/ws"));
        QVERIFY(waitUntil([&] { return control.pushes("OpenSuccess").size() == 1; }));
    }

    void incrementsFollowTheFocusOnTheRightChannel_data()
    {
        QTest::addColumn<bool>("withData");
        QTest::newRow("data channel") << true;
        QTest::newRow("control channel") << false;
    }
    void incrementsFollowTheFocusOnTheRightChannel()
    {
        QFETCH(bool, withData);
        Fixture f;
        QVERIFY(f.openAndLogin());
        RawChannelClient data;
        if (withData) {
            QVERIFY(data.open(f.server, "/data"));
            QVERIFY(data.request("DataAuth", std::nullopt, QJsonObject{{"token", "dev-token-13800000000"}})->Success == true);
        }
        RawChannelClient &charts = withData ? data : f.control;
        RawChannelClient &other = withData ? f.control : data;

        f.control.request("FocusCode", "sz000001", QJsonValue(QString()));
        QVERIFY(waitUntil([&] { return charts.pushes("AllChanBars-").size() == 4; }));
        QTest::qWait(50);
        QVERIFY(charts.pushes("LastChangedKLine").isEmpty()); // off until asked for

        f.server.sessions().setIncrementInterval(10);
        QVERIFY(waitUntil([&] { return charts.pushes("LastChangedKLine-3").size() >= 8; }));
        QVERIFY(other.pushes("LastChangedKLine").isEmpty());
        QVERIFY(other.pushes("AllChanBars").isEmpty());

        // Stopped, the pushes still on their way arrive, and then the client holds the server's series.
        f.server.sessions().setIncrementInterval(0);
        const ChartSeries &series = f.server.sessions().charts().series("sz000001", 0);
        const auto caughtUp = [&] {
            ChanDataStore store;
            applyAll(store, charts.pushes());
            const auto minute = store.lookupChartData(QStringLiteral("000001"), "0");
            return minute && minute->bars->size() == series.bars().size() && minute->bars->last().I == series.bars().last().I
                && minute->bars->last().B.C == series.bars().last().B.C;
        };
        QVERIFY(waitUntil(caughtUp));
        f.server.sessions().setIncrementInterval(10);

        // Exit ends the live pushes of that session.
        f.control.send("ClientExit", QString(), QJsonValue(QString()));
        QVERIFY(waitUntil([&] { return !f.server.sessions().session(f.server.lastConnection("/ws")); }));
        const qsizetype before = charts.pushes("LastChangedKLine").size();
        QTest::qWait(50);
        QCOMPARE(charts.pushes("LastChangedKLine").size(), before);
    }

    void linkFailureKnobs()
    {
        Fixture f;
        QVERIFY(f.control.open(f.server, "/ws"));
        f.server.setHeartSuccess(false);
        QCOMPARE(f.control.request("Heart")->Success, std::optional<bool>(false));
        f.server.setHeartSuccess(true);
        QCOMPARE(f.control.request("Heart")->Success, std::optional<bool>(true));

        QVERIFY(f.server.setRefuseConnections(true));
        QWebSocket refused;
        bool failed = false;
        QObject::connect(&refused, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), &refused, [&] { failed = true; });
        QUrl url = f.server.url();
        url.setPath("/ws");
        refused.open(url);
        QVERIFY(waitUntil([&] { return failed; }));
        QVERIFY(f.control.isOpen()); // open links stay
        QCOMPARE(f.control.request("Heart")->Success, std::optional<bool>(true));

        QVERIFY(f.server.setRefuseConnections(false));
        RawChannelClient again;
        QVERIFY(again.open(f.server, "/ws"));
    }
};

QTEST_GUILESS_MAIN(TestDevSessions)
#include "test_dev_sessions.moc"
