/*
 * Maps route paths to factories that build the user pages. Registration only stores the lambdas; a
 * page and whatever it needs are created when its factory runs, so this can be called before the
 * application's services have started. Pages that depend on the address read their parameters from
 * the location passed in.
 */
#include "screens/UserScreens.h"

#include "chart/page/KLinePage.h"
#include "core/app/AppContext.h"
#include "core/app/Router.h"
#include "screens/broadcasts/MarketBroadcastScreen.h"
#include "screens/home/HomePage.h"
#include "screens/login/LoginScreen.h"
#include "screens/messages/MessagesScreen.h"
#include "screens/videos/VideoListScreen.h"
#include "core/quotes/TradingHours.h"
#include "screens/ai/AiAnalysisPage.h"
#include "screens/home/WatchlistNotifier.h"
#include "screens/ranking/RankingScreen.h"
#include "screens/register/ForgotPasswordScreen.h"
#include "screens/register/RegisterScreen.h"
#include "screens/texts/LegalTextPage.h"

void registerUserScreens(Router &router)
{
    router.setPageFactory(QStringLiteral("/login"), [](const RouteLocation &) { return new LoginScreen; });
    router.setPageFactory(QStringLiteral("/"), [](const RouteLocation &) { return new HomePage; });
    router.setPageFactory(QStringLiteral("/message"), [](const RouteLocation &) { return new MessagesScreen; });
    router.setPageFactory(QStringLiteral("/video"), [](const RouteLocation &) { return new VideoListScreen; });
    router.setPageFactory(QStringLiteral("/kline"), [](const RouteLocation &location) {
        // The chart page gets functions rather than values, so each call sees the present
        // watchlist and trading hours instead of those at the moment the page was opened. They
        // look services up in the application context and capture nothing, so they hold no
        // reference that could go stale.
        KLinePageSources sources;
        sources.watchlist = [] { return AppContext::instance().get<WatchlistNotifier>().rows(); };
        sources.isTradingHours = [] { return isTradingHours(); };
        sources.openMarketBroadcasts = [] { openMarketBroadcasts(AppContext::instance().get<Router>()); };
        // The sources are moved because the page keeps them and this local copy is finished with.
        return new KLinePage(location.parameter(QStringLiteral("code")), location.parameter(QStringLiteral("name")),
                             std::move(sources));
    });
    router.setPageFactory(QStringLiteral("/ai"), [](const RouteLocation &location) {
        return new AiAnalysisPage(location.parameter(QStringLiteral("code")), location.parameter(QStringLiteral("name")));
    });
    router.setPageFactory(QStringLiteral("/register"), [](const RouteLocation &) { return new RegisterScreen; });
    router.setPageFactory(QStringLiteral("/forgot-password"), [](const RouteLocation &) { return new ForgotPasswordScreen; });
    // The agreement and privacy routes share one page class and differ only in the text, which is
    // fetched when the page is built.
    router.setPageFactory(QStringLiteral("/agreement"), [](const RouteLocation &) { return new LegalTextPage(serviceAgreement()); });
    router.setPageFactory(QStringLiteral("/privacy"), [](const RouteLocation &) { return new LegalTextPage(privacyPolicy()); });
    router.setPageFactory(QStringLiteral("/ranking"), [](const RouteLocation &) { return new RankingScreen; });
}
