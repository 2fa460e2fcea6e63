#include "screens/UserScreens.h"

#include "core/Router.h"
#include "screens/HomePage.h"
#include "screens/LoginScreen.h"

void registerUserScreens(Router &router)
{
    router.setPageFactory(QStringLiteral("/login"), [](const RouteLocation &) { return new LoginScreen; });
    router.setPageFactory(QStringLiteral("/"), [](const RouteLocation &) { return new HomePage; });
}
