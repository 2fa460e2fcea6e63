#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

class DevConnection;
class DevOperators;
class DevServer;

// The back office's requests and the modules that allow each: an operator
// whose current permissions list one of them may send it.
const QHash<QString, QStringList> &adminActionModules();

// Why the connection may not send this request, or none when it may. Every
// "Admin…" request but the two sign-ins needs an operator on the connection;
// those of the table also one of their modules.
std::optional<QString> adminGateRefusal(DevOperators &operators, const DevConnection &connection, const QString &action);

// Puts the gate before the server's handlers.
void installAdminGate(DevServer &server);
