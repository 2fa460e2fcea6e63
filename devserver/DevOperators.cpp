#include "devserver/DevOperators.h"

#include "core/base/OrderedJson.h"
#include "devserver/DevCaptcha.h"
#include "devserver/DevConnection.h"
#include "devserver/DevServer.h"

#include <QRandomGenerator>

namespace {

QJsonObject bodyObject(const NetSocketMessage &request)
{
    return decodeBody(request.Body.value_or(QJsonValue())).toObject();
}

QString operatorBody(const DevOperator &op, const QString &token = QString())
{
    OrderedJson body;
    body.add(u"aid", op.aid).add(u"account", op.account).add(u"qx", op.qx);
    if (!token.isEmpty())
        body.add(u"token", token);
    return body.toJsonText();
}

} // namespace

DevOperators DevOperators::seeded()
{
    DevOperators operators;
    operators.add({1, QStringLiteral("admin"), QStringLiteral("admin123"), QStringLiteral("1,2,3,4,5,6")});
    operators.add({2, QStringLiteral("editor"), QStringLiteral("editor123"), QStringLiteral(" 1, 3,,6")});
    operators.add({3, QStringLiteral("visitor"), QStringLiteral("visitor123"), QString()});
    return operators;
}

QStringList DevOperators::describe() const
{
    QStringList out;
    for (const DevOperator &op : m_operators)
        out.append(QStringLiteral("operator %1 / %2 (aid %3, qx \"%4\")").arg(op.account, op.password, QString::number(op.aid), op.qx));
    return out;
}

void DevOperators::install(DevServer &server)
{
    server.setHandler(QStringLiteral("AdminLogin"),
                      [this](DevConnection &c, const NetSocketMessage &m) { login(c, m); });
    server.setHandler(QStringLiteral("AdminReLogin"),
                      [this](DevConnection &c, const NetSocketMessage &m) { reLogin(c, m); });
}

DevOperator &DevOperators::add(DevOperator op)
{
    for (DevOperator &existing : m_operators)
        if (existing.aid == op.aid)
            return existing = std::move(op);
    m_operators.append(std::move(op));
    return m_operators.last();
}

DevOperator *DevOperators::byAid(qint64 aid)
{
    for (DevOperator &op : m_operators)
        if (op.aid == aid)
            return &op;
    return nullptr;
}

bool DevOperators::remove(qint64 aid)
{
    const qsizetype removed = m_operators.removeIf([aid](const DevOperator &op) { return op.aid == aid; });
    m_tokens.removeIf([aid](const auto &it) { return it.value().aid == aid; });
    m_bound.removeIf([aid](const auto &it) { return it.value() == aid; });
    return removed > 0;
}

qint64 DevOperators::nextAid() const
{
    qint64 highest = 0;
    for (const DevOperator &op : m_operators)
        highest = std::max(highest, op.aid);
    return highest + 1;
}

const DevOperator *DevOperators::byAccount(const QString &account) const
{
    for (const DevOperator &op : m_operators)
        if (op.account == account)
            return &op;
    return nullptr;
}

QString DevOperators::issueToken(qint64 aid)
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    const QString token = QStringLiteral("adm-")
        + QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex());
    m_tokens.insert(token, {aid, Clock::now()});
    return token;
}

const DevOperator *DevOperators::operatorOfToken(const QString &token)
{
    const auto it = m_tokens.constFind(token);
    if (token.isEmpty() || it == m_tokens.constEnd())
        return nullptr;
    if (Clock::now() - it->at >= m_lifetime) {
        m_tokens.erase(it);
        return nullptr;
    }
    return byAid(it->aid);
}

const DevOperator *DevOperators::boundOperator(const DevConnection &connection)
{
    const auto it = m_bound.constFind(&connection);
    return it == m_bound.constEnd() ? nullptr : byAid(*it);
}

void DevOperators::login(DevConnection &connection, const NetSocketMessage &request)
{
    const QJsonObject body = bodyObject(request);
    if (body.value(QStringLiteral("imageCode")).toString() != devCaptchaAnswer) {
        connection.reply(request, false, QJsonValue(QStringLiteral("图形验证码错误")));
        return;
    }
    const DevOperator *op = byAccount(body.value(QStringLiteral("account")).toString());
    // One answer for an unknown account and a wrong password.
    if (!op || op->password != body.value(QStringLiteral("password")).toString()) {
        connection.reply(request, false, QJsonValue(QStringLiteral("账号或密码错误")));
        return;
    }
    bind(connection, op->aid);
    connection.reply(request, true, QJsonValue(operatorBody(*op, issueToken(op->aid))));
}

void DevOperators::reLogin(DevConnection &connection, const NetSocketMessage &request)
{
    const DevOperator *op = operatorOfToken(bodyObject(request).value(QStringLiteral("token")).toString());
    if (!op) {
        connection.reply(request, false, QJsonValue(QStringLiteral("管理员会话已失效")));
        return;
    }
    bind(connection, op->aid);
    connection.reply(request, true, QJsonValue(operatorBody(*op)));
}
