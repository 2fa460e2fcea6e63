#include "screens/UserScreens.h"

#include "chart/KLinePage.h"
#include "core/AppContext.h"
#include "core/Router.h"
#include "screens/HomePage.h"
#include "screens/LoginScreen.h"
#include "screens/TradingHours.h"
#include "screens/WatchlistNotifier.h"

void registerUserScreens(Router &router)
{
    router.setPageFactory(QStringLiteral("/login"), [](const RouteLocation &) { return new LoginScreen; });
    router.setPageFactory(QStringLiteral("/"), [](const RouteLocation &) { return new HomePage; });
    router.setPageFactory(QStringLiteral("/kline"), [](const RouteLocation &location) {
        KLinePageSources sources;
        sources.watchlist = [] { return AppContext::instance().get<WatchlistNotifier>().rows(); };
        sources.isTradingHours = [] { return isTradingHours(); };
        return new KLinePage(location.parameter(QStringLiteral("code")), location.parameter(QStringLiteral("name")),
                             std::move(sources));
    });
}
