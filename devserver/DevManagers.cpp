/*
 * Answers the manager requests by reading and changing the one DevOperators store of the server.
 * installManagerHandlers() registers a lambda per action; each handler decodes the request body to
 * an object, checks it, applies the change and sends one reply. A refusal is also a reply, with
 * false and a text to show, and the handler returns right after it.
 */
#include "devserver/DevManagers.h"

#include "core/base/JsonField.h"
#include "core/base/OrderedJson.h"
#include "devserver/DevConnection.h"
#include "devserver/DevServer.h"

#include <algorithm>

namespace {

QJsonObject bodyObject(const NetSocketMessage &request)
{
    return decodeBody(request.Body.value_or(QJsonValue())).toObject();
}

// The fallback stands in for an absent field and for a value that jsonField::isInteger() turns
// down, so a "page" of the wrong kind is read as the default.
qint64 integerOf(const QJsonObject &body, const char *key, qint64 fallback)
{
    const QJsonValue value = body.value(QLatin1String(key));
    return jsonField::isInteger(value) ? value.toInteger() : fallback;
}

void refuse(DevConnection &connection, const NetSocketMessage &request, const QString &text)
{
    connection.reply(request, false, QJsonValue(text));
}

void list(DevOperators &operators, DevConnection &connection, const NetSocketMessage &request)
{
    const QJsonObject body = bodyObject(request);
    const qint64 page = std::max<qint64>(1, integerOf(body, "page", 1));
    const qint64 pageSize = std::clamp<qint64>(integerOf(body, "pageSize", 20), 1, 100);
    const QList<DevOperator> &all = operators.all();
    OrderedJsonArray entries;
    // With 45 managers and a pageSize of 20, page 3 covers i = 40 to 44; page 4 starts at 60, so
    // its list is empty while totalCount stays 45.
    for (qint64 i = (page - 1) * pageSize; i < std::min<qint64>(all.size(), page * pageSize); ++i)
        entries.append(OrderedJson().add(u"aid", all[i].aid).add(u"account", all[i].account).add(u"qx", all[i].qx));
    connection.reply(request, true,
                     QJsonValue(OrderedJson().add(u"list", entries).add(u"totalCount", qint64(all.size())).toJsonText()));
}

void save(DevOperators &operators, DevConnection &connection, const NetSocketMessage &request)
{
    const QJsonObject body = bodyObject(request);
    const QString account = jsonField::textForm(body.value(QLatin1String("account"))).trimmed();
    const QJsonValue password = body.value(QLatin1String("password"));
    const QString qx = jsonField::textForm(body.value(QLatin1String("qx")));
    if (account.isEmpty()) {
        refuse(connection, request, QStringLiteral("账号不能为空"));
        return;
    }
    // Looked up once for both branches: adding needs the account to have no holder, changing
    // accepts the manager itself as holder, so it can keep its account name.
    const DevOperator *holder = operators.byAccount(account);
    if (body.contains(QLatin1String("aid"))) {
        // An "aid" that is present but no integer is looked up as 0; the request does not turn
        // into an add.
        DevOperator *op = operators.byAid(integerOf(body, "aid", 0));
        if (!op) {
            refuse(connection, request, QStringLiteral("管理员不存在"));
            return;
        }
        if (holder && holder != op) {
            refuse(connection, request, QStringLiteral("账号已存在"));
            return;
        }
        op->account = account;
        // An empty or non-string password leaves the old one in place, whereas account and qx are
        // overwritten by each change.
        if (password.isString() && !password.toString().isEmpty())
            op->password = password.toString();
        op->qx = qx;
        connection.reply(request, true, QJsonValue(QStringLiteral("修改成功")));
        return;
    }
    if (holder) {
        refuse(connection, request, QStringLiteral("账号已存在"));
        return;
    }
    if (!password.isString() || password.toString().isEmpty()) {
        refuse(connection, request, QStringLiteral("密码不能为空"));
        return;
    }
    operators.add({operators.nextAid(), account, password.toString(), qx});
    connection.reply(request, true, QJsonValue(QStringLiteral("添加成功")));
}

void remove(DevOperators &operators, DevConnection &connection, const NetSocketMessage &request)
{
    // A missing aid becomes 0, which passes the check for 1 and is left for operators.remove() to
    // turn down.
    const qint64 aid = integerOf(bodyObject(request), "aid", 0);
    if (aid == 1) {
        refuse(connection, request, QStringLiteral("超级管理员不可删除"));
        return;
    }
    if (!operators.remove(aid)) {
        refuse(connection, request, QStringLiteral("管理员不存在"));
        return;
    }
    connection.reply(request, true, QJsonValue(QStringLiteral("删除成功")));
}

} // namespace

void installManagerHandlers(DevServer &server)
{
    // The lambdas keep this reference, so the store has to live as long as the handlers can be
    // called.
    DevOperators &operators = server.operators();
    server.setHandler(QStringLiteral("AdminManagerList"),
                      [&operators](DevConnection &c, const NetSocketMessage &m) { list(operators, c, m); });
    server.setHandler(QStringLiteral("AdminAddManager"),
                      [&operators](DevConnection &c, const NetSocketMessage &m) { save(operators, c, m); });
    server.setHandler(QStringLiteral("AdminRemoveManager"),
                      [&operators](DevConnection &c, const NetSocketMessage &m) { remove(operators, c, m); });
}
