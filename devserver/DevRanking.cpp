/*
 * Adds a fixed group of inviters to the account table, then ranks the table anew on each request.
 * Because the counts are read live, an invitation counted by a registration shows in the next
 * answer. Entries carry a masked phone, and the caller's own entry is marked.
 */
#include "devserver/DevRanking.h"

#include "core/base/OrderedJson.h"
#include "core/base/PhoneNumber.h"
#include "devserver/DevServer.h"
#include "devserver/DevStockSearch.h"

#include <algorithm>

namespace {

struct Inviter {
    QString name;
    qint64 invites;
};

QString invitationCode(const DevAccount &account)
{
    // Pads short ids with zeros, 7 to "0007"; an id of more than four digits is kept whole.
    return QString::number(account.personId).rightJustified(4, u'0');
}

OrderedJson entry(const DevAccount &account, bool isMe)
{
    OrderedJson out;
    out.add(u"inviterId", account.personId)
        .add(u"inviteCode", invitationCode(account))
        .add(u"phone", maskPhone(account.phone));
    // An account without a nickname has no "name" key at all, rather than an empty one.
    if (!account.account.isEmpty())
        out.add(u"name", account.account);
    return out.add(u"inviteCount", account.inviteCount).add(u"isMe", isMe);
}

} // namespace

void seedInviters(DevAccounts &accounts)
{
    const QList<Inviter> inviters = {
        {QStringLiteral("股海明灯"), 58},     {QStringLiteral("缠中说禅迷"), 45},
        {escapedName(QStringLiteral("钻石推广")), 45}, {QString(), 32},
        {QStringLiteral("价值投资者"), 27},   {QStringLiteral("趋势猎手"), 21},
        {QStringLiteral("短线高手"), 21},     {QStringLiteral("量化小白"), 15},
        {QStringLiteral("K线达人"), 12},      {QStringLiteral("中枢研究员"), 9},
        {QStringLiteral("笔段分析师"), 6},    {QStringLiteral("稳健理财"), 3},
    };
    for (qsizetype i = 0; i < inviters.size(); ++i) {
        DevAccount account;
        // The row number is padded to eight digits, so i = 0 gives 13500000001.
        account.phone = QStringLiteral("135%1").arg(i + 1, 8, 10, QLatin1Char('0'));
        account.password = QStringLiteral("123456");
        account.personId = 2001 + i;
        account.account = inviters[i].name;
        account.yaoqin = 1;
        account.inviteCount = inviters[i].invites;
        accounts.add(std::move(account));
    }
}

void installRankingHandler(DevServer &server)
{
    seedInviters(server.sessions().accounts());
    server.setHandler(QStringLiteral("GetRanking"), [&server](DevConnection &connection, const NetSocketMessage &request) {
        // The pointer goes into the account table; it stays good here because the handler adds and
        // removes no accounts.
        const DevAccount *me = server.sessions().accountOf(&connection);
        if (!me) {
            connection.reply(request, false, QStringLiteral("请先登录"));
            return;
        }
        QList<const DevAccount *> ranked;
        for (const DevAccount &account : server.sessions().accounts().all())
            if (account.yaoqin == 1)
                ranked.append(&account);
        // The stable sort keeps table order among equals: of the two seeded inviters with 45, the
        // one added first stays ahead.
        std::stable_sort(ranked.begin(), ranked.end(),
                         [](const DevAccount *a, const DevAccount *b) { return a->inviteCount > b->inviteCount; });
        // The Body is read as text; a missing one or one that is no number counts as 0 and gives
        // an empty ranking. Negative numbers are raised to 0, and the count is capped below, since
        // first() must not be asked for more than the list holds.
        const qsizetype wanted = std::max(0, request.Body.value_or(QJsonValue()).toString().toInt());
        OrderedJsonArray list;
        for (const DevAccount *account : ranked.first(std::min(wanted, ranked.size())))
            list.append(entry(*account, account->phone == me->phone));
        const OrderedJson body = OrderedJson().add(u"myInviteCount", me->inviteCount).add(u"ranking", list);
        connection.reply(request, true, body.toJsonText());
    });
}
