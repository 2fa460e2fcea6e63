#include "devserver/DevUserAdmin.h"

#include "core/base/JsonField.h"
#include "core/base/OrderedJson.h"
#include "devserver/DevAccounts.h"
#include "devserver/DevConnection.h"
#include "devserver/DevServer.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <algorithm>
#include <memory>

namespace {

constexpr int tableUsers = 50;

struct EditRecord {
    qint64 personId = 0;
    QString field;
    QString fieldLabel;
    QString oldValue;
    QString newValue;
    QString adminAccount;
    QString createDate;
};

QJsonObject bodyObject(const NetSocketMessage &request)
{
    return decodeBody(request.Body.value_or(QJsonValue())).toObject();
}

// A whole number of the request, or none when absent or of another type.
std::optional<qint64> integerOf(const QJsonObject &body, const char *key)
{
    const QJsonValue value = body.value(QLatin1String(key));
    return jsonField::isInteger(value) ? std::optional<qint64>(value.toInteger()) : std::nullopt;
}

QString userRow(const DevAccount &a)
{
    return OrderedJson()
        .add(u"personId", a.personId)
        .add(u"account", a.account)
        .add(u"sjh", a.phone)
        .add(u"createtime", a.createTime)
        .add(u"subcodes", qint64(a.quota))
        .add(u"multidevice", a.multiDevice)
        .add(u"yaoqin", a.yaoqin)
        .toJsonText();
}

DevAccount *byPersonId(DevAccounts &accounts, qint64 personId)
{
    for (const DevAccount &a : accounts.all())
        if (a.personId == personId)
            return accounts.byPhone(a.phone);
    return nullptr;
}

void personList(DevAccounts &accounts, DevConnection &connection, const NetSocketMessage &request)
{
    const QJsonObject body = bodyObject(request);
    const qint64 page = std::max<qint64>(1, integerOf(body, "page").value_or(1));
    const qint64 pageSize = std::clamp<qint64>(integerOf(body, "pageSize").value_or(20), 1, 100);
    const QString phone = body.value(QLatin1String("sjh")).toString();
    const QString nickname = body.value(QLatin1String("nickname")).toString();
    const QString sort = body.value(QLatin1String("sortFlag")).toString();

    QList<const DevAccount *> found;
    for (const DevAccount &a : accounts.all()) {
        const bool byPhone = !phone.isEmpty() && a.phone.contains(phone);
        const bool byName = !nickname.isEmpty() && a.account.contains(nickname, Qt::CaseInsensitive);
        if ((phone.isEmpty() && nickname.isEmpty()) || byPhone || byName)
            found.append(&a);
    }
    // Newest first, then by the code asked for.
    std::stable_sort(found.begin(), found.end(), [](const DevAccount *a, const DevAccount *b) {
        return a->createTime != b->createTime ? a->createTime > b->createTime : a->personId > b->personId;
    });
    const auto by = [&](auto key, bool ascending) {
        std::stable_sort(found.begin(), found.end(), [&](const DevAccount *a, const DevAccount *b) {
            return ascending ? key(a) < key(b) : key(b) < key(a);
        });
    };
    if (sort == QLatin1String("5"))
        std::reverse(found.begin(), found.end());
    else if (sort == QLatin1String("6") || sort == QLatin1String("7"))
        by([](const DevAccount *a) { return a->quota; }, sort == QLatin1String("6"));
    else if (sort == QLatin1String("8") || sort == QLatin1String("9"))
        by([](const DevAccount *a) { return a->yaoqin; }, sort == QLatin1String("8"));

    OrderedJsonArray list;
    for (qint64 i = (page - 1) * pageSize; i < std::min<qint64>(found.size(), page * pageSize); ++i)
        list.appendRaw(userRow(*found[i]).toUtf8());
    connection.reply(request, true,
                     QJsonValue(OrderedJson().add(u"list", list).add(u"totalCount", qint64(found.size())).toJsonText()));
}

// One of the three changes: the key's value must be an integer the check accepts.
void changePerson(DevAccounts &accounts, DevConnection &connection, const NetSocketMessage &request, const char *key,
                  const std::function<bool(qint64)> &valid, const std::function<void(DevAccount &, qint64)> &apply)
{
    const QJsonObject body = bodyObject(request);
    DevAccount *account = byPersonId(accounts, integerOf(body, "personId").value_or(0));
    if (!account) {
        connection.reply(request, false, QJsonValue(QStringLiteral("用户不存在")));
        return;
    }
    const std::optional<qint64> value = integerOf(body, key);
    if (!value || !valid(*value)) {
        connection.reply(request, false, QJsonValue(QStringLiteral("参数错误")));
        return;
    }
    apply(*account, *value);
    connection.reply(request, true, QJsonValue(QStringLiteral("修改成功")));
}

bool isRight(qint64 v) { return v == 0 || v == 1; }

} // namespace

void seedTableUsers(DevAccounts &accounts)
{
    static const QStringList names{QStringLiteral("趋势猎手"), QStringLiteral("缠中说禅迷"), QStringLiteral("trader"),
                                   QStringLiteral("价值投资者"), QStringLiteral("笔段研究员"), QStringLiteral("中枢观察"),
                                   QStringLiteral("Alpha"), QStringLiteral("短线客")};
    const QDate first(2024, 1, 5);
    for (int i = int(accounts.all().size()); i < tableUsers; ++i) {
        DevAccount a;
        a.phone = QStringLiteral("1370000%1").arg(i, 4, 10, QLatin1Char('0'));
        a.password = QStringLiteral("123456");
        a.personId = 3001 + i; // below the logins', so that registrations go on from theirs
        a.account = names[i % names.size()] + QString::number(i);
        a.yaoqin = i % 3 == 0 ? 1 : 0;
        a.quota = 3 + (i * 7) % 28;
        a.multiDevice = i % 4 == 1 ? 1 : 0;
        a.createTime = first.addDays(i * 11).toString(QStringLiteral("yyyy-MM-dd"));
        accounts.add(a);
    }
}

void installUserAdminHandlers(DevServer &server)
{
    DevAccounts &accounts = server.sessions().accounts();
    seedTableUsers(accounts);
    auto log = std::make_shared<QList<EditRecord>>();

    server.setHandler(QStringLiteral("AdminPersonList"), [&accounts](DevConnection &c, const NetSocketMessage &m) {
        personList(accounts, c, m);
    });
    server.setHandler(QStringLiteral("AdminChangePersonSubCodes"), [&accounts](DevConnection &c, const NetSocketMessage &m) {
        changePerson(accounts, c, m, "subcodes", [](qint64 v) { return v >= 0 && v <= 1000; },
                     [](DevAccount &a, qint64 v) { a.quota = int(v); });
    });
    server.setHandler(QStringLiteral("AdminChangePersonMultiDevice"), [&accounts](DevConnection &c, const NetSocketMessage &m) {
        changePerson(accounts, c, m, "multidevice", isRight, [](DevAccount &a, qint64 v) { a.multiDevice = v; });
    });
    server.setHandler(QStringLiteral("AdminChangePersonYaoQin"), [&accounts](DevConnection &c, const NetSocketMessage &m) {
        changePerson(accounts, c, m, "yaoqin", isRight, [](DevAccount &a, qint64 v) { a.yaoqin = v; });
    });

    server.setHandler(QStringLiteral("AdminLogUserEdit"), [&server, &accounts, log](DevConnection &c, const NetSocketMessage &m) {
        const QJsonObject body = bodyObject(m);
        const qint64 personId = integerOf(body, "personId").value_or(0);
        const QJsonValue changes = body.value(QLatin1String("changes"));
        if (!byPersonId(accounts, personId) || !changes.isArray()) {
            c.reply(m, false, QJsonValue(QStringLiteral("参数错误")));
            return;
        }
        const DevOperator *op = server.operators().boundOperator(c);
        const QString at = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        for (const QJsonValue &entry : changes.toArray()) {
            const QJsonObject change = entry.toObject();
            const auto text = [&](const char *key) { return jsonField::textForm(change.value(QLatin1String(key))); };
            log->append({personId, text("field"), text("fieldLabel"), text("oldValue"), text("newValue"),
                         op ? op->account : QString(), at});
        }
        c.reply(m, true, QJsonValue(QStringLiteral("ok")));
    });
    server.setHandler(QStringLiteral("AdminUserEditHistory"), [log](DevConnection &c, const NetSocketMessage &m) {
        const qint64 personId = integerOf(bodyObject(m), "personId").value_or(0);
        OrderedJsonArray list;
        for (qsizetype i = log->size() - 1; i >= 0; --i) {
            const EditRecord &r = log->at(i);
            if (r.personId != personId)
                continue;
            list.append(OrderedJson()
                            .add(u"field", r.field)
                            .add(u"fieldLabel", r.fieldLabel)
                            .add(u"oldValue", r.oldValue)
                            .add(u"newValue", r.newValue)
                            .add(u"adminAccount", r.adminAccount)
                            .add(u"createDate", r.createDate));
        }
        c.reply(m, true, QJsonValue(OrderedJson().add(u"list", list).toJsonText()));
    });
}
