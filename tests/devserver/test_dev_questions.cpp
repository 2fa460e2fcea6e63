#include "tests/devserver/AdminClientFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// The devserver's questions as the operators see them, and the pushes between users and operators.
namespace {

struct Fixture : AdminClientFixture {
    QJsonArray page(int page, const QString &search = QString())
    {
        return bodyOf(ask("AdminQuestionsList", {{"page", page}, {"pageSize", 20}, {"searchValue", search}})).value("list").toArray();
    }
    QJsonObject question(qint64 id)
    {
        for (int p = 1; p <= 3; ++p)
            for (const QJsonValue &v : page(p))
                if (v.toObject().value("questionsId").toInteger() == id)
                    return v.toObject();
        return {};
    }
};

} // namespace

class TestDevQuestions : public QObject {
    Q_OBJECT
private slots:
    // About 50 over the seeded users, newest first, some without a user id or a phone the server knows.
    void seededQuestionsPageAndSearch()
    {
        Fixture f;
        const NetSocketMessage first = f.ask("AdminQuestionsList", {{"page", 1}, {"pageSize", 20}, {"searchValue", ""}});
        QCOMPARE(bodyOf(first).value("totalCount").toInt(), 50);
        QJsonArray all;
        for (int p = 1; p <= 3; ++p)
            for (const QJsonValue &v : f.page(p))
                all.append(v);
        QCOMPARE(all.size(), 50);
        QCOMPARE(all[0].toObject().keys().size(), 9);
        int noId = 0;
        int unknownPhone = 0;
        int noPhone = 0;
        for (const QJsonValue &v : all) {
            const QJsonObject q = v.toObject();
            noId += q.value("personId").toInteger() == 0 ? 1 : 0;
            unknownPhone += q.value("phone").toString().startsWith("1590000") ? 1 : 0;
            noPhone += q.value("phone").toString().isEmpty() && q.value("personId").toInteger() != 0 ? 1 : 0;
        }
        QVERIFY(noId >= 2);
        QVERIFY(unknownPhone >= 2);
        QCOMPARE(noPhone, 1);
        QVERIFY(all[0].toObject().value("createDate").toString() >= all[49].toObject().value("createDate").toString());

        // By phone and by account (any case).
        const QJsonObject some = all[3].toObject();
        for (const QString &search : {some.value("phone").toString(), some.value("account").toString().toUpper()}) {
            const QJsonArray found = f.page(1, search);
            QVERIFY(!found.isEmpty());
            for (const QJsonValue &v : found)
                QVERIFY(v.toObject().value("phone").toString().contains(search)
                        || v.toObject().value("account").toString().contains(search, Qt::CaseInsensitive));
        }
        QVERIFY(f.page(1, "没有这个人").isEmpty());
    }

    // A user writes: unanswered, counted, told to the operators with the module only.
    // An operator answers: answered, the count cleared, told to the user.
    void userMessagesAndRepliesMoveTheStateAndPush()
    {
        Fixture f;
        RawChannelClient visitor;
        QVERIFY(visitor.open(f.server, "/ws"));
        QVERIFY(!f.signIn(visitor, "visitor", "visitor123").isEmpty());
        RawChannelClient user;
        QVERIFY(user.open(f.server, "/ws"));
        const auto login = user.request("Login", std::nullopt,
                                        jsonText({{"UserPhone", "13800000000"}, {"UserPass", "123456"}, {"ImageCode", devCaptchaAnswer}}));
        QVERIFY(login && login->Success == true);
        const qint64 id = f.server.messages().questionsOf("13800000000").first().id;
        QCOMPARE(f.question(id).value("sfdf").toInt(), 1);

        QCOMPARE(user.request("UserSendReply", std::nullopt, jsonText({{"questionsId", id}, {"content", "还有一个问题"}, {"imgs", ""}}))->Success,
                 std::optional<bool>(true));
        QVERIFY(waitUntil([&] { return !f.admin.pushes("NewMessageNotification").isEmpty(); }));
        QCOMPARE(bodyOf(f.admin.pushes("NewMessageNotification").first()).value("questionsId").toInteger(), id);
        QJsonObject q = f.question(id);
        QCOMPARE(q.value("sfdf").toInt(), 0);
        QCOMPARE(q.value("newCount1").toInt(), 1);
        QVERIFY(f.server.messages().addUserMessage(id, "再补充一句"));
        QCOMPARE(f.question(id).value("newCount1").toInt(), 2);
        QVERIFY(waitUntil([&] { return f.admin.pushes("NewMessageNotification").size() == 2; }));

        const NetSocketMessage replied =
            f.ask("AdminReplyQuestion", {{"questionsId", id}, {"content", "已回复"}, {"imgs", "/a.png,/b.png"}});
        QCOMPARE(replied.Success, std::optional<bool>(true));
        q = f.question(id);
        QCOMPARE(q.value("sfdf").toInt(), 1);
        QCOMPARE(q.value("newCount1").toInt(), 0);
        const QJsonObject last = q.value("replys").toArray().last().toObject();
        QCOMPARE(last.value("flag").toInt(), 1);
        QCOMPARE(last.value("imgs").toString(), QString("/a.png,/b.png"));
        QVERIFY(waitUntil([&] { return !user.pushes("NewReplyNotification").isEmpty(); }));
        QVERIFY(visitor.pushes("NewMessageNotification").isEmpty());
        QVERIFY(user.pushes("NewMessageNotification").isEmpty());

        QCOMPARE(f.ask("AdminReplyQuestion", {{"questionsId", id}, {"content", "  "}, {"imgs", ""}}).Success, std::optional<bool>(false));
        QCOMPARE(f.ask("AdminReplyQuestion", {{"questionsId", 999999}, {"content", "x"}, {"imgs", ""}}).Success, std::optional<bool>(false));
    }

    void deleteAndTheModuleGate()
    {
        Fixture f;
        const qint64 id = f.page(1)[0].toObject().value("questionsId").toInteger();
        QCOMPARE(f.ask("AdminDeleteQuestion", {{"questionsId", id}}).Success, std::optional<bool>(true));
        QCOMPARE(bodyOf(f.ask("AdminQuestionsList", {{"page", 1}, {"pageSize", 20}, {"searchValue", ""}})).value("totalCount").toInt(), 49);
        QCOMPARE(f.ask("AdminDeleteQuestion", {{"questionsId", id}}).Success, std::optional<bool>(false));

        RawChannelClient visitor;
        QVERIFY(visitor.open(f.server, "/ws"));
        QVERIFY(!f.signIn(visitor, "visitor", "visitor123").isEmpty());
        const auto refused = visitor.request("AdminQuestionsList", std::nullopt, jsonText({{"page", 1}, {"pageSize", 20}, {"searchValue", ""}}));
        QCOMPARE(refused->Success, std::optional<bool>(false));
        QCOMPARE(replyErrorText(*refused), QStringLiteral("没有该模块的权限"));
    }
};

QTEST_GUILESS_MAIN(TestDevQuestions)
#include "test_dev_questions.moc"
