#include "devserver/DevOnlineList.h"

#include "core/base/OrderedJson.h"
#include "devserver/DevConnection.h"
#include "devserver/DevServer.h"

void installOnlineListHandler(DevServer &server)
{
    server.setHandler(QStringLiteral("AdminOnlineList"), [&server](DevConnection &connection, const NetSocketMessage &request) {
        const QDateTime now = QDateTime::currentDateTime();
        const QList<DevSessions::Session> online = server.sessions().loggedIn();
        OrderedJsonArray list;
        for (const DevSessions::Session &s : online) {
            const DevAccount *account = server.sessions().accounts().byPhone(s.phone);
            list.append(OrderedJson()
                            .add(u"account", account ? account->account : QString())
                            .add(u"phone", s.phone)
                            .add(u"loginTime", s.loginAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                            .add(u"onlineSeconds", qint64(s.loginAt.secsTo(now))));
        }
        connection.reply(request, true,
                         QJsonValue(OrderedJson().add(u"list", list).add(u"totalCount", qint64(online.size())).toJsonText()));
    });
}
