/*
 * Gives the router one factory for each of two admin paths; a factory builds a new screen when
 * called and ignores the route location.
 */
#include "admin/AdminScreens.h"

#include "admin/login/AdminLoginScreen.h"
#include "admin/shell/AdminHomeScreen.h"
#include "core/app/Router.h"

void registerAdminScreens(Router &router)
{
    router.setPageFactory(QStringLiteral("/admin/login"), [](const RouteLocation &) { return new AdminLoginScreen; });
    router.setPageFactory(QStringLiteral("/admin"), [](const RouteLocation &) { return new AdminHomeScreen; });
}
