/*
 * Registers the two requests with which a logged-in user renames or removes the own account; both
 * find the account through the connection's session and refuse when there is none.
 */
#include "devserver/DevAccountSettings.h"

#include "devserver/DevServer.h"

void installAccountSettingsHandlers(DevServer &server)
{
    server.setHandler(QStringLiteral("UpdateAccount"), [&server](DevConnection &connection, const NetSocketMessage &request) {
        DevAccount *account = server.sessions().accountOf(&connection);
        if (!account) {
            connection.reply(request, false, QStringLiteral("请先登录"));
            return;
        }
        const QString nickname = request.Body.value_or(QJsonValue()).toString().trimmed();
        if (nickname.isEmpty()) {
            connection.reply(request, false, QStringLiteral("昵称不能为空"));
            return;
        }
        // The own account is skipped by its phone, so saving an unchanged nickname succeeds.
        for (const DevAccount &other : server.sessions().accounts().all())
            if (other.phone != account->phone && other.account == nickname) {
                connection.reply(request, false, QStringLiteral("该昵称已被使用"));
                return;
            }
        account->account = nickname;
        // Built by hand because the answer also carries the stored, trimmed nickname in Code.
        NetSocketMessage reply;
        reply.DoAction = request.DoAction;
        reply.ClientRequestID = request.ClientRequestID;
        reply.Success = true;
        reply.Code = nickname;
        reply.Body = QStringLiteral("修改成功");
        connection.push(reply);
    });

    server.setHandler(QStringLiteral("DeleteAccount"), [&server](DevConnection &connection, const NetSocketMessage &request) {
        DevAccount *account = server.sessions().accountOf(&connection);
        if (!account) {
            connection.reply(request, false, QStringLiteral("请先登录"));
            return;
        }
        // A copy is needed: account points into the list that remove() changes, so neither the
        // pointer nor its phone may be used during or after the removal.
        const QString phone = account->phone;
        server.sessions().accounts().remove(phone);
        connection.reply(request, true, QStringLiteral("注销成功"));
    });
}
