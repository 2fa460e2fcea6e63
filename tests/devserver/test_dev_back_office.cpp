#include "devserver/DevCaptcha.h"
#include "devserver/DevServer.h"
#include "tests/devserver/RawChannelClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// The devserver's back office: users, managers and their state behind the permission gate.
namespace {

QString jsonText(const QJsonObject &o) { return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)); }
QJsonObject bodyOf(const NetSocketMessage &m) { return decodeBody(m.Body.value_or(QJsonValue())).toObject(); }

struct Fixture {
    DevServer server;
    RawChannelClient admin;

    Fixture()
    {
        server.installDefaultHandlers();
        server.listen(0);
        admin.open(server, QStringLiteral("/ws"));
        signIn(admin, "admin", "admin123");
    }
    QString signIn(RawChannelClient &client, const QString &account, const QString &password)
    {
        const auto reply = client.request("AdminLogin", std::nullopt,
                                          jsonText({{"account", account}, {"password", password}, {"imageCode", devCaptchaAnswer}}));
        return reply && reply->Success == true ? bodyOf(*reply).value("token").toString() : QString();
    }
    NetSocketMessage ask(const QString &action, const QJsonObject &body) { return *admin.request(action, std::nullopt, jsonText(body)); }
};

QStringList accounts(const QJsonArray &list)
{
    QStringList out;
    for (const QJsonValue &v : list)
        out.append(v.toObject().value("account").toString());
    return out;
}

} // namespace

class TestDevBackOffice : public QObject {
    Q_OBJECT
private slots:
    // One store of broadcasts: what an operator sends, likes or removes is what the users read.
    void broadcastsAreSharedWithTheUsers()
    {
        Fixture f;
        NetSocketMessage reply = f.ask("AdminQuotesList", {{"page", 3}, {"pageSize", 20}});
        QCOMPARE(bodyOf(reply).value("totalCount").toInt(), 50);
        QCOMPARE(bodyOf(reply).value("list").toArray().size(), 10);
        // Keys in the server's order.
        const QString firstPage = f.ask("AdminQuotesList", {{"page", 1}, {"pageSize", 20}}).Body.value_or(QJsonValue()).toString();
        QVERIFY2(firstPage.contains(QStringLiteral(R"({"quotesId":1050,"message":")")), qPrintable(firstPage.left(200)));
        QVERIFY(firstPage.contains(QStringLiteral(R"("imgs":"/seed/broadcast-0.png|/seed/broadcast-1.png","good":12,"createTime":")")));

        QCOMPARE(f.ask("AdminAddQuotes", {{"message", "  "}, {"imgs", ""}, {"flag", 1}}).Success, std::optional<bool>(false));
        QCOMPARE(f.ask("AdminAddQuotes", {{"message", "新播报"}, {"imgs", "/u/a.png| |/u/b.png"}, {"flag", 1}}).Success,
                 std::optional<bool>(true));
        const QJsonObject added = bodyOf(f.ask("AdminQuotesList", {{"page", 1}, {"pageSize", 20}})).value("list").toArray()[0].toObject();
        QCOMPARE(added.value("message").toString(), QStringLiteral("新播报"));
        QCOMPARE(added.value("imgs").toString(), QStringLiteral("/u/a.png|/u/b.png"));
        const qint64 id = added.value("quotesId").toInteger();
        QCOMPARE(id, 1051);
        for (int n : {1, 2})
            QCOMPARE(bodyOf(f.ask("AdminLikeBroadcast", {{"quotesId", id}})).value("good").toInt(), n);

        RawChannelClient user;
        QVERIFY(user.open(f.server, QStringLiteral("/ws")));
        QVERIFY(user.request("Login", QString(), QJsonObject{{"UserPhone", "13800000000"}, {"UserPass", "123456"},
                                                             {"ImageCode", devCaptchaAnswer}, {"ClientType", "app"},
                                                             {"Platform", "macos"}})
                    ->Success == true);
        QJsonArray seen = decodeBody(user.request("GetMarketBroadcast")->Body.value_or(QJsonValue())).toArray();
        QCOMPARE(seen.size(), 51);
        QCOMPARE(seen[0].toObject().value("good").toInt(), 2);
        QCOMPARE(seen[0].toObject().value("imageUrls").toArray()[1].toString(), f.server.storage().url() + "/u/b.png");
        // The operators' own pages are not the users'.
        QCOMPARE(user.request("AdminQuotesList", std::nullopt, jsonText({{"page", 1}}))->Success, std::optional<bool>(false));

        QCOMPARE(f.ask("AdminRemoveQuotes", {{"quotesId", id}}).Success, std::optional<bool>(true));
        QCOMPARE(f.ask("AdminRemoveQuotes", {{"quotesId", id}}).Success, std::optional<bool>(false));
        QCOMPARE(f.ask("AdminLikeBroadcast", {{"quotesId", id}}).Success, std::optional<bool>(false));
        seen = decodeBody(user.request("GetMarketBroadcast")->Body.value_or(QJsonValue())).toArray();
        QCOMPARE(seen.size(), 50);

        // Module "1" is needed.
        RawChannelClient visitor;
        QVERIFY(visitor.open(f.server, QStringLiteral("/ws")));
        QVERIFY(!f.signIn(visitor, "visitor", "visitor123").isEmpty());
        reply = *visitor.request("AdminQuotesList", std::nullopt, jsonText({{"page", 1}, {"pageSize", 20}}));
        QCOMPARE(reply.Success, std::optional<bool>(false));
        QCOMPARE(reply.Body->toString(), QStringLiteral("没有该模块的权限"));
    }

    void personListFiltersSortsAndPages()
    {
        Fixture f;
        NetSocketMessage reply = f.ask("AdminPersonList", {{"page", 3}, {"pageSize", 20}});
        QCOMPARE(bodyOf(reply).value("totalCount").toInt(), 50);
        QCOMPARE(bodyOf(reply).value("list").toArray().size(), 10);
        const QJsonObject first = bodyOf(f.ask("AdminPersonList", {{"page", 1}, {"pageSize", 20}})).value("list").toArray()[0].toObject();
        QCOMPARE(first.keys().size(), 7);
        for (const char *key : {"personId", "account", "sjh", "createtime", "subcodes", "multidevice", "yaoqin"})
            QVERIFY2(first.contains(key), key);

        reply = f.ask("AdminPersonList", {{"page", 1}, {"pageSize", 20}, {"sjh", "1380000"}, {"nickname", "新用户"}});
        QCOMPARE(accounts(bodyOf(reply).value("list").toArray()), (QStringList{"新用户", "缠论学员"}));

        const auto quotas = [&](const QString &flag) {
            QList<int> out;
            for (const QJsonValue &v : bodyOf(f.ask("AdminPersonList", {{"page", 1}, {"pageSize", 50}, {"sortFlag", flag}}))
                                           .value("list")
                                           .toArray())
                out.append(v.toObject().value("subcodes").toInt());
            return out;
        };
        const QList<int> down = quotas("7");
        const QList<int> up = quotas("6");
        QVERIFY(std::is_sorted(up.begin(), up.end()));
        QVERIFY(std::is_sorted(down.rbegin(), down.rend()));
        QCOMPARE(down.size(), 50);
    }

    void changesEditTheUserAndTheLoginFollows()
    {
        Fixture f;
        QCOMPARE(f.ask("AdminChangePersonSubCodes", {{"personId", 10001}, {"subcodes", 4}}).Success, std::optional<bool>(true));
        QCOMPARE(f.ask("AdminChangePersonYaoQin", {{"personId", 10001}, {"yaoqin", 0}}).Success, std::optional<bool>(true));
        const NetSocketMessage unknown = f.ask("AdminChangePersonMultiDevice", {{"personId", 999}, {"multidevice", 1}});
        QCOMPARE(unknown.Success, std::optional<bool>(false));
        QCOMPARE(replyErrorText(unknown), QStringLiteral("用户不存在"));
        QCOMPARE(f.ask("AdminChangePersonMultiDevice", {{"personId", 10001}, {"multidevice", 2}}).Success, std::optional<bool>(false));

        RawChannelClient user;
        QVERIFY(user.open(f.server, "/ws"));
        const auto login = user.request("Login", std::nullopt,
                                        jsonText({{"UserPhone", "13800000000"}, {"UserPass", "123456"}, {"ImageCode", devCaptchaAnswer}}));
        QCOMPARE(bodyOf(*login).value("count").toInt(), 4);
        QCOMPARE(bodyOf(*login).value("yaoqin").toInt(), 0);
    }

    void editLogKeepsTheOperatorNewestFirst()
    {
        Fixture f;
        const QJsonArray first{QJsonObject{{"field", "subcodes"}, {"fieldLabel", "订阅数量"}, {"oldValue", "3"}, {"newValue", "5"}}};
        const QJsonArray second{QJsonObject{{"field", "yaoqin"}, {"fieldLabel", "允许邀请"}, {"oldValue", "禁止"}, {"newValue", "允许"}}};
        QCOMPARE(f.ask("AdminLogUserEdit", {{"personId", 10002}, {"changes", first}}).Success, std::optional<bool>(true));
        QCOMPARE(f.ask("AdminLogUserEdit", {{"personId", 10002}, {"changes", second}}).Success, std::optional<bool>(true));
        QCOMPARE(f.ask("AdminLogUserEdit", {{"personId", 10002}, {"changes", "x"}}).Success, std::optional<bool>(false));
        const QJsonArray list = bodyOf(f.ask("AdminUserEditHistory", {{"personId", 10002}})).value("list").toArray();
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[0].toObject().value("field").toString(), QStringLiteral("yaoqin"));
        QCOMPARE(list[1].toObject().value("adminAccount").toString(), QStringLiteral("admin"));
        QVERIFY(!list[1].toObject().value("createDate").toString().isEmpty());
        QVERIFY(bodyOf(f.ask("AdminUserEditHistory", {{"personId", 10001}})).value("list").toArray().isEmpty());
    }

    void managersAreTheOperators()
    {
        Fixture f;
        const QJsonArray listed = bodyOf(f.ask("AdminManagerList", {{"page", 1}, {"pageSize", 100}})).value("list").toArray();
        QCOMPARE(accounts(listed), (QStringList{"admin", "editor", "visitor"}));
        QVERIFY(!listed[0].toObject().contains("password"));

        QCOMPARE(replyErrorText(f.ask("AdminAddManager", {{"account", "ops"}, {"qx", "4"}})), QStringLiteral("密码不能为空"));
        QCOMPARE(replyErrorText(f.ask("AdminAddManager", {{"account", "editor"}, {"password", "x"}, {"qx", ""}})),
                 QStringLiteral("账号已存在"));
        QCOMPARE(f.ask("AdminAddManager", {{"account", "ops"}, {"password", "ops1"}, {"qx", "4"}}).Success, std::optional<bool>(true));
        QCOMPARE(f.server.operators().byAccount("ops")->aid, 4);
        QCOMPARE(f.ask("AdminAddManager", {{"aid", 4}, {"account", "ops"}, {"qx", "4,5"}}).Success, std::optional<bool>(true));
        QCOMPARE(f.server.operators().byAccount("ops")->password, QStringLiteral("ops1"));
        QCOMPARE(f.server.operators().byAccount("ops")->qx, QStringLiteral("4,5"));

        // Removal ends the manager's tokens and its sign-in on a connection.
        RawChannelClient editor;
        QVERIFY(editor.open(f.server, "/ws"));
        const QString token = f.signIn(editor, "editor", "editor123");
        QVERIFY(!token.isEmpty());
        QCOMPARE(replyErrorText(f.ask("AdminRemoveManager", {{"aid", 1}})), QStringLiteral("超级管理员不可删除"));
        QCOMPARE(f.ask("AdminRemoveManager", {{"aid", 2}}).Success, std::optional<bool>(true));
        QCOMPARE(replyErrorText(*editor.request("AdminManagerList", std::nullopt, jsonText({{"page", 1}}))),
                 QStringLiteral("请先登录管理员账号"));
        QCOMPARE(editor.request("AdminReLogin", std::nullopt, jsonText({{"token", token}}))->Success, std::optional<bool>(false));
        QCOMPARE(replyErrorText(f.ask("AdminRemoveManager", {{"aid", 2}})), QStringLiteral("管理员不存在"));
    }
};

QTEST_GUILESS_MAIN(TestDevBackOffice)
#include "test_dev_back_office.moc"
