#pragma once

#include <chrono>

// Every interval and time-out of the program, in one place. The defaults are
// the program's real values; tests shorten them through Timings::current().
struct Timings {
    using ms = std::chrono::milliseconds;

    // Control channel
    ms socketOpenTimeout{10000};
    ms socketPingInterval{5000};
    ms openFallback{1000};
    ms requestTimeout{25000};
    ms heartbeatInterval{10000};
    ms heartbeatReplyTimeout{5000};
    int heartbeatMaxMisses = 3;
    ms watchdogInterval{15000};

    // Session
    ms loginAfterExit{500};
    ms loginBeforeSend{300};
    ms dataConnectAfterLogin{1000};
    ms focusDebounce{200};

    // Data channel
    ms dataAuthTimeout{10000};
    ms dataHeartbeatInterval{10000};
    ms dataHeartbeatReplyTimeout{5000};

    // Chart
    ms mergerFlush{120};
    ms klineLoadingTimeout{15000};
    ms klineQuoteInterval{5000};
    ms alertRenotify{180000};
    ms alertDragWrite{250}; // at most one stored price per interval while a line is dragged

    // Screens
    ms captchaAfterConnect{300};
    ms searchDebounce{300};
    ms stockSearchRequestTimeout{8000}; // "SearchStock" and "GetHotStocks"
    ms aiAnalysisRequestTimeout{30000}; // "RequestAIAnalysis"
    ms accountRequestDelay{300}; // after connecting, before "SendPhoneCode" and "Reg"
    ms smsCountdownTick{1000};
    int smsCountdownTicks = 120;
    ms resetReturnDelay{1500};      // the reset's success toast, then back to login
    ms rankingRequestTimeout{8000}; // "GetRanking"
    ms homeQuoteTrading{3000};
    ms homeQuoteIdle{30000};
    ms watchlistSyncRetry{1000};
    int watchlistSyncMaxRetries = 15;
    ms toastShort{2000};
    ms toastMedium{3000};
    ms toastLong{4000};

    // Object storage: the picture form upload, then the multipart video requests
    ms ossFormSendTimeout{60000};
    ms ossFormReceiveTimeout{30000};
    ms ossConnectTimeout{120000};
    ms ossSendTimeout{30000};
    ms ossReceiveTimeout{60000};

    // Remote pictures (thumbnails, viewers)
    ms imageConnectTimeout{15000};
    ms imageReceiveTimeout{30000};

    // Market broadcasts: "GetMarketBroadcast"
    ms broadcastFetchTimeout{10000};

    // Messages screen: the scroll to the newest bubble
    ms messageScroll{300};

    // Secret store: each D-Bus check at start, each keychain job
    ms secretStoreCheckTimeout{1000};
    ms secretStoreJobTimeout{3000};

    // Outside quote service
    ms quoteConnectTimeout{10000};
    ms quoteReceiveTimeout{5000};

    static Timings &current()
    {
        static Timings timings;
        return timings;
    }
};
