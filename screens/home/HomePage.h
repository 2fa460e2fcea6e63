#pragma once

#include "core/link/NetSocketMessage.h"
#include "core/quotes/WatchStock.h"
#include "screens/home/HomeMenu.h"
#include "screens/search/StockRef.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class AlertBell;
class AlertListDialog;
class ConnectionLight;
class EmptyState;
class HomeUserCard;
class QLabel;
class QTimer;
class QToolButton;
class WatchlistRow;
class WatchlistTitleRow;

// "/": the user's desk. An app bar with the connection light, the quote
// refresh, the alert bell and the menu; the account card; the watchlist rows
// with their quotes and edit mode; the add button. While shown it keeps the
// watchlist in step with the server's subscriptions, refreshes the quotes on
// the trading-hours cycle and listens for operator replies.
class HomePage : public QWidget {
    Q_OBJECT
public:
    explicit HomePage(QWidget *parent = nullptr);
    ~HomePage() override;

    // The quotes of every row, then the price alerts against them.
    QCoro::Task<> refreshAndCheck();
    // The alerts against the watchlist prices: the bell's count, and the
    // alert list when one newly fired and the list is not open.
    void checkAlerts();
    // A stock picked in the search sheet: quota, confirmation, the server's
    // subscription, then the new row.
    QCoro::Task<> subscribeAndAdd(StockRef picked);
    // A row's delete button: the server's cooldown, confirmation, the server's removal.
    QCoro::Task<> unsubscribeStock(WatchStock row);
    // One attempt to take the server's codes of the last login; retries on its own.
    void syncWatchlist();
    // The menu's "退出登录": asks, then ends the session and goes to "/login".
    QCoro::Task<> confirmLogout();

    // "/kline?code=…&name=…", both values encoded as URI components.
    static QString klineLocation(const WatchStock &stock);

    bool editMode() const { return m_editMode; }
    bool hasNewReply() const { return m_hasNewReply; }
    bool synced() const { return m_synced; }
    int syncAttempts() const { return m_syncAttempts; }
    int triggeredAlertCount() const { return m_triggeredAlertCount; }
    bool alertDialogOpen() const { return m_alertDialogOpen; }
    // The open alert list; null while none is shown.
    AlertListDialog *alertListDialog() const;

    ConnectionLight *connectionLight() const { return m_light; }
    QToolButton *refreshButton() const { return m_refresh; }
    AlertBell *alertBell() const { return m_bell; }
    QToolButton *menuButton() const { return m_menuButton; }
    // The open menu; null while none is shown.
    HomeMenu *menu() const { return m_menu; }
    HomeUserCard *userCard() const { return m_userCard; }
    WatchlistTitleRow *titleRow() const { return m_titleRow; }
    EmptyState *emptyState() const { return m_emptyState; }
    QToolButton *addButton() const { return m_addButton; }
    // The shown rows, in list order.
    QList<WatchlistRow *> rows() const { return m_rows; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildAppBar();
    QWidget *buildBody();
    void rebuild();
    void setEditMode(bool on);
    void setHasNewReply(bool on);

    // Awaits a server request and shows its failure while the page is shown;
    // true when the server confirmed it, whether or not the page is still there.
    QCoro::Task<bool> serverConfirms(QCoro::Task<NetSocketMessage> request);

    void afterFirstFrame();
    void startQuoteCycle();
    void onQuoteTimer();
    void onPush(const NetSocketMessage &push);

    void openMenu();
    void onMenuSelected(const QString &value);
    void openMessages();
    void openAddSheet();
    void openStock(const WatchStock &stock);
    void open(const QString &location);

    // Screens that come later hook in here.
    void showAlertListDialog(bool triggered);
    void openAccountSettings();
    void openMarketBroadcasts();

    ConnectionLight *m_light = nullptr;
    QToolButton *m_refresh = nullptr;
    AlertBell *m_bell = nullptr;
    QToolButton *m_menuButton = nullptr;
    QPointer<HomeMenu> m_menu;
    HomeUserCard *m_userCard = nullptr;
    QWidget *m_emptyGap = nullptr;
    EmptyState *m_emptyState = nullptr;
    WatchlistTitleRow *m_titleRow = nullptr;
    QWidget *m_rowsBox = nullptr;
    QWidget *m_bottomSpace = nullptr;
    QList<WatchlistRow *> m_rows;
    QToolButton *m_addButton = nullptr;

    bool m_editMode = false;
    bool m_hasNewReply = false;
    bool m_synced = false;
    int m_syncAttempts = 0;
    int m_triggeredAlertCount = 0;
    bool m_alertDialogOpen = false;
    QPointer<AlertListDialog> m_alertList;
    bool m_started = false;
    QTimer *m_quoteTimer = nullptr;
    std::function<void()> m_removePushListener;
};
