#pragma once

#include "screens/search/HotStock.h"
#include "screens/search/StockRef.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class EmptyState;
class QLabel;
class QLineEdit;
class QScrollArea;
class QStackedWidget;
class QTimer;
class QToolButton;
class StockSearchRow;

// The stock search panel: hot stocks until something is typed, then the
// server's search results. Picking a stock that is not yet in the watchlist
// closes the panel and hands the stock to the opener.
class StockSearchSheet : public QWidget {
    Q_OBJECT
public:
    using PickCallback = std::function<void(const StockRef &)>;

    static constexpr int cornerRadius = 16;
    static constexpr double initialHeight = 0.9;
    static constexpr double minHeight = 0.5;
    static constexpr double maxHeight = 0.95;

    // Opens the panel as a modal bottom sheet over the window of context.
    static StockSearchSheet *open(QWidget *context, PickCallback onPick);

    explicit StockSearchSheet(PickCallback onPick, QWidget *parent = nullptr);

    // Closes the panel (and the sheet that holds it); later answers are dropped.
    void closePanel();
    bool isClosed() const { return m_closed; }

    QLineEdit *keywordField() const { return m_field; }
    QToolButton *clearButton() const { return m_clear; }
    QToolButton *closeButton() const { return m_closeButton; }
    QWidget *header() const { return m_header; }

    const QList<StockRef> &results() const { return m_results; }
    const QList<HotStock> &hotStocks() const { return m_hotStocks; }
    bool loading() const { return m_loading; }
    bool searched() const { return m_searched; }

    // What the body shows now.
    bool showsSpinner() const;
    bool showsHotHeading() const;
    EmptyState *shownEmptyState() const;
    QList<StockSearchRow *> shownRows() const;

private:
    void onKeywordChanged(const QString &text);
    void showBody();
    void fillList();
    void onWatchlistChanged();
    void pick(const StockRef &stock);
    QCoro::Task<> loadHotStocks();
    QCoro::Task<> search(QString keyword);

    PickCallback m_onPick;
    QWidget *m_header;
    QToolButton *m_closeButton;
    QLineEdit *m_field;
    QToolButton *m_clear;
    QStackedWidget *m_body;
    QWidget *m_spinnerPage;
    EmptyState *m_hotEmpty;
    EmptyState *m_notFound;
    QScrollArea *m_list;
    QLabel *m_hotHeading = nullptr;
    // The listed rows and the codes their subscribed marks were taken for.
    QList<QPointer<StockSearchRow>> m_rows;
    QStringList m_rowCodes;
    QTimer *m_debounce;

    QList<StockRef> m_results;
    QList<HotStock> m_hotStocks;
    bool m_loading = false;
    bool m_searched = false;
    bool m_closed = false;
    // Each search takes the next number; only the newest one's answer counts.
    quint64 m_searchSerial = 0;
};
