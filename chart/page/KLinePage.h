#pragma once

#include "chart/page/KLinePageSources.h"
#include "chart/page/KLinePageState.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class KLineAlertDrag;
class KLineAppBar;
class KLineChartPane;
class KLineLinkButton;
class KLinePaneColumn;
class KLineSplitView;
class KLineOverlaySwitches;
class KLinePeriodBar;
class KLineQuoteRow;
class QStackedWidget;
class SignalPanel;
class WindowOverlay;
struct WatchStock;

// "/kline": one stock's Chan chart of one period with its live quote. The
// page owns no chart data: it subscribes and focuses the stock, and copies
// the shown period's entry of the chart data store into its controller
// whenever the store changes.
class KLinePage : public QWidget {
    Q_OBJECT
public:
    static inline const QString viewSettingsKey = QStringLiteral("kline_view_settings");
    static inline const QString loadingText = QStringLiteral("正在加载数据，请稍后...");
    static inline const QString secondaryLoadingText = QStringLiteral("副图加载中...");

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

    // The view settings kept between visits; saved only on a stock switch and when the page goes.
    void loadViewSettings();
    void saveViewSettings();
    // none → side by side → stacked → none.
    void cycleDualView();
    void setSecondaryPeriod(const QString &period);
    void syncCrosshairToSecondary(std::optional<qint64> timeKey);
    void syncCrosshairToMain(std::optional<qint64> timeKey);

    KLineAppBar *appBar() const { return m_appBar; }
    KLinePeriodBar *periodBar() const { return m_periodBar; }
    KLineOverlaySwitches *overlaySwitches() const { return m_overlays; }
    KLineQuoteRow *quoteRow() const { return m_quoteRow; }
    KLineChartPane *mainPane() const { return m_mainPane; }
    KLineSplitView *splitView() const { return m_split; }
    KLinePaneColumn *mainColumn() const { return m_mainColumn; }
    // The second chart's pane and column; null while the dual view is off.
    KLinePaneColumn *secondaryColumn() const { return m_secondaryColumn; }
    KLineChartPane *secondaryPane() const { return m_secondaryPane; }
    QWidget *secondaryLoadingView() const { return m_secondaryLoadingView; }
    KLineLinkButton *linkButton() const { return m_linkButton; }
    QWidget *loadingView() const { return m_loadingView; }
    SignalPanel *signalPanel() const { return m_signalPanel; }
    // The per-stock alert dialog or the help sheet while one is open.
    WindowOverlay *openOverlay() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildLoadingView();
    // Shows the state: title, price, period, quote row, loading text or chart.
    void rebuild();
    // The signal panel from the main chart's snapshot and the stock's signals.
    void refreshSignalPanel();
    void startLoadingTimeout(bool afterRefresh);
    void startQuoteTimer();
    // A saved dual mode at start: the second chart with the paired period, filled
    // from the store at once when it holds that period, else by its next change.
    void startSecondaryChart();
    // Sets the store's entry for the second period on the second chart; false when it has no bars.
    bool showSecondaryFromStore();
    void createSecondaryChart();
    void disposeSecondaryChart();
    void wirePane(KLineChartPane *pane, bool main);
    void wireColumn(KLinePaneColumn *column);
    void openStockAlertDialog();
    void openChartHelp();
    void openAiPage();
    void alertLineDragged(const QString &type, double price);
    QCoro::Task<> storeDraggedAlert(QString type, double price);

    KLinePageState m_state;
    KLinePageSources m_sources;
    QString m_routeName; // the alert dialog's title keeps it even after a quote filled the name
    std::function<void()> m_removeStoreListener;
    QString m_signalsKey; // the store's entry of the stock's buy/sell signals
    bool m_startScheduled = false;

    KLineAppBar *m_appBar = nullptr;
    KLinePeriodBar *m_periodBar = nullptr;
    KLineOverlaySwitches *m_overlays = nullptr;
    KLineQuoteRow *m_quoteRow = nullptr;
    QStackedWidget *m_chartArea = nullptr;
    QWidget *m_loadingView = nullptr;
    KLineChartPane *m_mainPane = nullptr;
    KLinePaneColumn *m_mainColumn = nullptr;
    KLineSplitView *m_split = nullptr;
    KLinePaneColumn *m_secondaryColumn = nullptr;
    KLineChartPane *m_secondaryPane = nullptr;
    QStackedWidget *m_secondaryArea = nullptr;
    QWidget *m_secondaryLoadingView = nullptr;
    KLineLinkButton *m_linkButton = nullptr;
    KLineAlertDrag *m_alertDrag = nullptr;
    QPointer<WindowOverlay> m_overlay; // closes with the page
    SignalPanel *m_signalPanel = nullptr;
};
