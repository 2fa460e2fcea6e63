#pragma once

// A devserver with the default handlers and an operator client signed in as "admin".

#include "devserver/DevCaptcha.h"
#include "devserver/DevServer.h"
#include "tests/devserver/RawChannelClient.h"

#include <QJsonDocument>
#include <QJsonObject>

inline QString jsonText(const QJsonObject &o) { return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)); }
inline QJsonObject bodyOf(const NetSocketMessage &m) { return decodeBody(m.Body.value_or(QJsonValue())).toObject(); }

struct AdminClientFixture {
    DevServer server;
    RawChannelClient admin;

    AdminClientFixture()
    {
        server.installDefaultHandlers();
        server.listen(0);
        admin.open(server, QStringLiteral("/ws"));
        signIn(admin, "admin", "admin123");
    }
    // The operator's token; empty when refused.
    QString signIn(RawChannelClient &client, const QString &account, const QString &password)
    {
        const auto reply = client.request("AdminLogin", std::nullopt,
                                          jsonText({{"account", account}, {"password", password}, {"imageCode", devCaptchaAnswer}}));
        return reply && reply->Success == true ? bodyOf(*reply).value("token").toString() : QString();
    }
    NetSocketMessage ask(const QString &action, const QJsonObject &body) { return *admin.request(action, std::nullopt, jsonText(body)); }
};
