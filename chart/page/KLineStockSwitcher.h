#pragma once

#include "core/quotes/WatchStock.h"

#include <QPointer>
#include <QToolButton>
#include <functional>

#include <QMenu>

// The button next to the page title that drops down the watchlist; choosing
// a stock emits its code.
class KLineStockSwitcher : public QToolButton {
    Q_OBJECT
public:
    static constexpr int itemHeight = 48;
    static constexpr int itemWidth = 280;

    explicit KLineStockSwitcher(QWidget *parent = nullptr);

    // Read when the menu opens: the watchlist in its order, and the shown stock.
    std::function<QList<WatchStock>()> watchlist;
    QString currentCode;

    // Builds the menu from the watchlist and shows it under the button.
    void openMenu();
    // The open menu, if any.
    QMenu *menu() const { return m_menu; }

signals:
    void stockChosen(const QString &code);

private:
    QPointer<QMenu> m_menu;
};
