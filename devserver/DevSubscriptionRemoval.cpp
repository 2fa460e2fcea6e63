#include "devserver/DevSubscriptionRemoval.h"

#include "devserver/DevServer.h"

void installSubscriptionRemovalHandler(DevServer &server)
{
    server.setHandler(QStringLiteral("DeleteCode"), [&server](DevConnection &connection, const NetSocketMessage &request) {
        DevSessions &sessions = server.sessions();
        const DevSessions::Session *session = sessions.session(&connection);
        DevAccount *account = session ? sessions.accounts().byPhone(session->phone) : nullptr;
        if (!account) {
            connection.reply(request, false, QStringLiteral("请先登录"));
            return;
        }
        const QString code = request.Code.value_or(QString()).trimmed().toLower();
        if (!account->codes.removeOne(code)) {
            connection.reply(request, false, QStringLiteral("未订阅该股票"));
            return;
        }
        connection.reply(request, true, QStringLiteral("取消订阅成功"));
    });
}
