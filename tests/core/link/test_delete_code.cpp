/*
 * Sends the request that removes a stock from the user's subscriptions to a server inside the
 * test, and looks at both ends: the reply or error text the caller gets, and the codes left in the
 * account the server holds. Each test has its own fixture with the default handlers, and signs in
 * first if it needs a user.
 */
#include "core/link/SocketService.h"
#include "tests/core/SocketFixture.h"
#include "devserver/DevCaptcha.h"
#include "tests/support/TestSupport.h"

#include <QTest>

class TestDeleteCode : public QObject {
    Q_OBJECT

    std::unique_ptr<SocketFixture> m_fixture;

    void logIn()
    {
        QVERIFY(outcomeOf(m_fixture->socket().login(QStringLiteral("13800000000"), QStringLiteral("123456"), devCaptchaAnswer)).ok());
    }
    // Refers to the server's own record, so it shows what a request really changed there.
    DevAccount &account() { return *m_fixture->server->sessions().accounts().byPhone(QStringLiteral("13800000000")); }

private slots:
    void init()
    {
        m_fixture = std::make_unique<SocketFixture>();
        Timings::current().loginBeforeSend = 0ms;
        m_fixture->server->installDefaultHandlers();
    }
    void cleanup() { m_fixture.reset(); }

    void notConnectedSendsNothing()
    {
        const Outcome<NetSocketMessage> result = outcomeOf(m_fixture->socket().deleteCode(QStringLiteral("600000")));
        QCOMPARE(result.error, std::optional<QString>(QStringLiteral("未连接")));
        // The call gives up at once and does not open a connection to deliver the request.
        QVERIFY(m_fixture->server->connections().isEmpty());
    }

    void removesTheSubscriptionOfTheAccount()
    {
        logIn();
        // The blanks and the missing market prefix are put right before sending: the server
        // receives sh600000.
        QVERIFY(outcomeOf(m_fixture->socket().deleteCode(QStringLiteral(" 600000 "))).ok());
        const NetSocketMessage sent = m_fixture->server->lastConnection(QStringLiteral("/ws"))->received().last();
        QCOMPARE(sent.DoAction, QStringLiteral("DeleteCode"));
        QCOMPARE(sent.Code, std::optional<QString>(QStringLiteral("sh600000")));
        // toString() returns its argument for a value that is not a string, so the empty result
        // proves that an empty text was sent and not null.
        QCOMPARE(sent.Body->toString(QStringLiteral("absent")), QString());
        // The other two subscriptions stay, in their old order.
        QCOMPARE(account().codes, (QStringList{"sh600519", "sz000001"}));

        // Once more: the server no longer holds it.
        const Outcome<NetSocketMessage> again = outcomeOf(m_fixture->socket().deleteCode(QStringLiteral("sh600000")));
        QCOMPARE(again.error, std::optional<QString>(QStringLiteral("未订阅该股票")));
        QCOMPARE(account().codes, (QStringList{"sh600519", "sz000001"}));
    }

    void refusalWithoutTextHasItsOwn()
    {
        logIn();
        // Replaces the default handler with one that refuses and gives no reason, so the error
        // text compared below has to come from the client.
        m_fixture->server->setHandler(QStringLiteral("DeleteCode"),
                                      [](DevConnection &c, const NetSocketMessage &m) { c.reply(m, false); });
        const Outcome<NetSocketMessage> result = outcomeOf(m_fixture->socket().deleteCode(QStringLiteral("sz000001")));
        QCOMPARE(result.error, std::optional<QString>(QStringLiteral("取消订阅失败")));
    }
};

QTEST_GUILESS_MAIN(TestDeleteCode)
#include "test_delete_code.moc"
