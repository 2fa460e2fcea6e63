#include "screens/UserScreens.h"

#include "chart/page/KLinePage.h"
#include "core/app/AppContext.h"
#include "core/app/Router.h"
#include "screens/home/HomePage.h"
#include "screens/login/LoginScreen.h"
#include "screens/messages/MessagesScreen.h"
#include "core/quotes/TradingHours.h"
#include "screens/home/WatchlistNotifier.h"

void registerUserScreens(Router &router)
{
    router.setPageFactory(QStringLiteral("/login"), [](const RouteLocation &) { return new LoginScreen; });
    router.setPageFactory(QStringLiteral("/"), [](const RouteLocation &) { return new HomePage; });
    router.setPageFactory(QStringLiteral("/message"), [](const RouteLocation &) { return new MessagesScreen; });
    router.setPageFactory(QStringLiteral("/kline"), [](const RouteLocation &location) {
        KLinePageSources sources;
        sources.watchlist = [] { return AppContext::instance().get<WatchlistNotifier>().rows(); };
        sources.isTradingHours = [] { return isTradingHours(); };
        return new KLinePage(location.parameter(QStringLiteral("code")), location.parameter(QStringLiteral("name")),
                             std::move(sources));
    });
}
