/*
 * Looks a module id up in a table of factories, built on first use, and returns a new page stamped
 * with that id. The page has no parent, so the caller takes ownership of it.
 */
#include "admin/shell/AdminModulePages.h"

#include "admin/broadcasts/BroadcastAdminPage.h"
#include "admin/managers/ManagerAccountsPage.h"
#include "admin/online/OnlineUsersPage.h"
#include "admin/users/UserManagementPage.h"
#include "admin/videos/VideoManagementPage.h"

#include <QHash>
#include <QWidget>
#include <functional>

namespace {

using PageFactory = std::function<QWidget *()>;

// Module id -> its page.
const QHash<QString, PageFactory> &pageFactories()
{
    static const QHash<QString, PageFactory> factories{
        {QStringLiteral("1"), [] { return new BroadcastAdminPage; }},
        {QStringLiteral("2"), [] { return new VideoManagementPage; }},
        {QStringLiteral("4"), [] { return new OnlineUsersPage; }},
        {QStringLiteral("5"), [] { return new UserManagementPage; }},
        {QStringLiteral("6"), [] { return new ManagerAccountsPage; }},
    };
    return factories;
}

} // namespace

QWidget *createAdminModulePage(const QString &moduleId)
{
    QWidget *page = nullptr;
    // An id that is not in the table, such as "3", leaves the pointer null and gets the empty
    // widget below.
    if (const auto factory = pageFactories().constFind(moduleId); factory != pageFactories().constEnd())
        page = (*factory)();
    if (!page) {
        page = new QWidget;
        page->setObjectName(QStringLiteral("emptyModulePage"));
    }
    // Set on both paths, so the empty page also tells which module it stands for.
    page->setProperty(adminModuleIdProperty, moduleId);
    return page;
}
