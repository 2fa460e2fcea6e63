#pragma once

#include <QString>
#include <QStringList>

// One user known to the devserver.
struct DevAccount {
    QString phone;
    QString password;
    QString token; // the re-login token handed out at login
    qint64 personId = 0;
    QString account; // nickname
    qint64 yaoqin = 0; // 1: may invite
    int quota = 10;    // how many stocks may be subscribed
    QStringList codes; // subscribed, server form, in order
    qint64 multiDevice = 0; // 1: may be logged in on several devices at once
    QString createTime{};   // registration date as the server writes it
    qint64 inviteCount = 0; // registrations made with this account's invitation code
};
