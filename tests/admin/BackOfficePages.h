#pragma once

// Opens a module page of the back office as a signed-in operator would.

#include "admin/shell/AdminHomeScreen.h"
#include "admin/shell/AdminModulePages.h"
#include "devserver/DevCaptcha.h"
#include "tests/admin/AdminProgram.h"

#include <QLabel>

// Signs the operator in on the server, opens "/admin" and selects the module;
// gives its page, null when the module is not shown.
template<typename Page>
Page *openModulePage(AdminProgram &program, const QString &account, const QString &password, const QString &moduleId)
{
    if (!outcomeOf(program.admin().login(account, password, devCaptchaAnswer)).ok())
        return nullptr;
    program.router().go(QStringLiteral("/admin"));
    auto *shell = program.page<AdminHomeScreen>();
    if (!shell || !shell->showsFrame())
        return nullptr;
    const QList<AdminModule> modules = shell->shownModules();
    for (int i = 0; i < modules.size(); ++i)
        if (modules[i].id == moduleId)
            shell->selectModule(i);
    return qobject_cast<Page *>(shell->modulePage());
}

// The JSON text of the Body of the n-th request of that action (the last when n is -1).
inline QString requestBody(AdminProgram &program, const QString &action, int n = -1)
{
    const QList<NetSocketMessage> sent = program.server->receivedRequests(QStringLiteral("/ws"), action);
    if (sent.isEmpty())
        return {};
    const NetSocketMessage &m = n < 0 ? sent.last() : sent.value(n);
    return m.Body.value_or(QJsonValue()).toString();
}
