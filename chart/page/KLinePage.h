#pragma once

#include "chart/page/KLinePageSources.h"
#include "chart/page/KLinePageState.h"
#include "chart/page/KLineViewSettings.h"

#include <QCoroTask>
#include <QWidget>
#include <functional>
#include <optional>

class KLineAppBar;
class KLineChartPane;
class KLineOverlaySwitches;
class KLinePeriodBar;
class KLineQuoteRow;
class QStackedWidget;
struct WatchStock;

// "/kline": one stock's Chan chart of one period with its live quote. The
// page owns no chart data: it subscribes and focuses the stock, and copies
// the shown period's entry of the chart data store into its controller
// whenever the store changes.
class KLinePage : public QWidget {
    Q_OBJECT
public:
    static inline const QString viewSettingsKey = KLineViewSettings::storageKey;
    static inline const QString loadingText = QStringLiteral("正在加载数据，请稍后...");

    KLinePage(QString code, QString name, KLinePageSources sources, QWidget *parent = nullptr);
    ~KLinePage() override;

    const KLinePageState &state() const { return m_state; }

    // Runs once after the first frame: store, subscription, focus, timers.
    QCoro::Task<> startKLinePage();
    // The shown entries from the store into the controllers; a missing or empty entry changes nothing.
    // Also the store's listener, for a change of any stock.
    void reloadChartsFromStore();
    void setMainPeriod(const QString &period);
    // Drops the stock's cached data and asks the server for all of it again.
    QCoro::Task<> refreshChart();
    QCoro::Task<> fetchStockInfo();
    void applyStockInfo(const WatchStock &quote);
    // Replaces this page by the page of another stock.
    void switchStock(const QString &code);
    void pushAlertsToCharts();

    // The saved view settings; only the two periods are read so far.
    void loadViewSettings();
    void saveViewSettings();
    void cycleDualView();
    void syncCrosshairToSecondary(std::optional<qint64> timeKey);

    KLineAppBar *appBar() const { return m_appBar; }
    KLinePeriodBar *periodBar() const { return m_periodBar; }
    KLineOverlaySwitches *overlaySwitches() const { return m_overlays; }
    KLineQuoteRow *quoteRow() const { return m_quoteRow; }
    KLineChartPane *mainPane() const { return m_mainPane; }
    QWidget *loadingView() const { return m_loadingView; }
    QWidget *signalPanel() const { return m_signalPanel; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildLoadingView();
    // Shows the state: title, price, period, quote row, loading text or chart.
    void rebuild();
    void startLoadingTimeout(bool afterRefresh);
    void startQuoteTimer();
    void startSecondaryChart();
    void openStockAlertDialog();
    void openChartHelp();
    void openAiPage();
    QCoro::Task<> storeDraggedAlert(QString type, double price);

    KLinePageState m_state;
    KLinePageSources m_sources;
    std::function<void()> m_removeStoreListener;
    bool m_startScheduled = false;

    KLineAppBar *m_appBar = nullptr;
    KLinePeriodBar *m_periodBar = nullptr;
    KLineOverlaySwitches *m_overlays = nullptr;
    KLineQuoteRow *m_quoteRow = nullptr;
    QStackedWidget *m_chartArea = nullptr;
    QWidget *m_loadingView = nullptr;
    KLineChartPane *m_mainPane = nullptr;
    QWidget *m_signalPanel = nullptr;
};
