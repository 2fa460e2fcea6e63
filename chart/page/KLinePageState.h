#pragma once

#include "chart/view/ChartViewController.h"
#include "chart/page/DualViewMode.h"

#include <QString>
#include <memory>

class ChanDataStore;
class QTimer;

// The state of one open K-line page; it lives as long as the page.
struct KLinePageState {
    QString code;                  // as the watchlist holds it
    QString name;                  // empty until known; then from the first quote that has one
    QString period = QStringLiteral("1d");  // main chart
    QString period2 = QStringLiteral("5m"); // second chart
    bool mainLoading = true;
    bool secondaryLoading = false;
    ChanDataStore *store = nullptr; // the socket service's, from the start on

    // From the latest quote.
    double price = 0;
    double change = 0;
    double changePct = 0;
    double open = 0;
    double high = 0;
    double low = 0;
    double turnoverRate = 0;

    std::unique_ptr<ChartViewController> mainController = std::make_unique<ChartViewController>();
    std::unique_ptr<ChartViewController> secondaryController; // only while the dual view is on

    DualViewMode dualMode = DualViewMode::none;
    bool crosshairLinked = false;
    bool syncingCrosshair = false;
    double splitRatio = 0.5;
    bool controlsExpanded = false; // the pan and zoom buttons on the chart

    QTimer *quoteTimer = nullptr; // child of the page
};
