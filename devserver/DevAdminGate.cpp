/*
 * Decides whether a connection may send a back office request, before the request's handler runs.
 * The action name selects the modules that allow it, and the operator bound to the connection must
 * hold at least one of them. A refusal is the text to show; an empty optional lets the request
 * through.
 */
#include "devserver/DevAdminGate.h"

#include "devserver/DevConnection.h"
#include "devserver/DevOperators.h"
#include "devserver/DevServer.h"

namespace {

// Splits a comma-separated permission text, dropping blanks and empty pieces: "1, 3,,5" gives "1",
// "3" and "5".
QStringList moduleIds(const QString &qx)
{
    QStringList out;
    for (const QString &piece : qx.split(u','))
        if (!piece.trimmed().isEmpty())
            out.append(piece.trimmed());
    return out;
}

} // namespace

// The table is built at the first call and then shared. Names must match the request's action
// exactly, upper and lower case included.
const QHash<QString, QStringList> &adminActionModules()
{
    static const QStringList broadcasts{QStringLiteral("1")};
    static const QStringList videos{QStringLiteral("2")};
    static const QStringList questions{QStringLiteral("3")};
    static const QStringList online{QStringLiteral("4")};
    // The question cards look users up and open the user editor too.
    static const QStringList users{QStringLiteral("5"), QStringLiteral("3")};
    static const QStringList managers{QStringLiteral("6")};
    static const QHash<QString, QStringList> table{
        {QStringLiteral("AdminQuotesList"), broadcasts},
        {QStringLiteral("AdminAddQuotes"), broadcasts},
        {QStringLiteral("AdminRemoveQuotes"), broadcasts},
        {QStringLiteral("AdminLikeBroadcast"), broadcasts},
        {QStringLiteral("AdminVideoList"), videos},
        {QStringLiteral("AdminAddVideo"), videos},
        {QStringLiteral("AdminRemoveVideo"), videos},
        {QStringLiteral("AdminReorderVideo"), videos},
        {QStringLiteral("AdminGetUploadDetails"), videos},
        {QStringLiteral("AdminCreateUploadVideo"), videos},
        {QStringLiteral("AdminQuestionsList"), questions},
        {QStringLiteral("AdminDeleteQuestion"), questions},
        {QStringLiteral("AdminReplyQuestion"), questions},
        {QStringLiteral("AdminOnlineList"), online},
        {QStringLiteral("AdminPersonList"), users},
        {QStringLiteral("AdminChangePersonSubCodes"), users},
        {QStringLiteral("AdminChangePersonMultiDevice"), users},
        {QStringLiteral("AdminChangePersonYaoQin"), users},
        {QStringLiteral("AdminLogUserEdit"), users},
        {QStringLiteral("AdminUserEditHistory"), users},
        {QStringLiteral("AdminManagerList"), managers},
        {QStringLiteral("AdminAddManager"), managers},
        {QStringLiteral("AdminRemoveManager"), managers},
    };
    return table;
}

std::optional<QString> adminGateRefusal(DevOperators &operators, const DevConnection &connection, const QString &action)
{
    // The two sign-ins have to pass without an operator, since no one could sign in otherwise.
    // Actions without the prefix are not the gate's concern.
    if (!action.startsWith(QLatin1String("Admin")) || action == QLatin1String("AdminLogin")
        || action == QLatin1String("AdminReLogin"))
        return std::nullopt;
    const DevOperator *op = operators.boundOperator(connection);
    if (!op)
        return QStringLiteral("请先登录管理员账号");
    const auto modules = adminActionModules().constFind(action);
    // An action without a row needs only a signed-in operator, so a new action that belongs to a
    // module must be given a row above.
    if (modules == adminActionModules().constEnd())
        return std::nullopt;
    // One match is enough. With permissions "2,3", AdminPersonList is allowed: "2" is not among
    // its modules "5" and "3", but "3" is.
    for (const QString &id : moduleIds(op->qx))
        if (modules->contains(id))
            return std::nullopt;
    return QStringLiteral("没有该模块的权限");
}

void installAdminGate(DevServer &server)
{
    // The operators are asked again for each request, so the decision is not stored with the
    // connection. The lambda holds the server by reference.
    server.setGate([&server](DevConnection &connection, const NetSocketMessage &request) {
        return adminGateRefusal(server.operators(), connection, request.DoAction);
    });
}
