#pragma once

#include "core/quotes/WatchStock.h"

#include <QColor>
#include <QWidget>
#include <functional>

class QLabel;
class QToolButton;

// One watchlist row. View mode: name and code, the price with its change, a
// chevron, and a tap opens the stock. Edit mode: a drag handle and the
// up, down and delete buttons instead of the quote; no tap action.
class WatchlistRow : public QWidget {
    Q_OBJECT
public:
    // Each bound to the row shown at the time of the press.
    struct Actions {
        std::function<void(const WatchStock &)> open;
        std::function<void(const WatchStock &)> remove;
        std::function<void(const QString &code)> moveUp;
        std::function<void(const QString &code)> moveDown;
    };

    explicit WatchlistRow(Actions actions, QWidget *parent = nullptr);

    void setRow(const WatchStock &stock, bool editMode, int index, int rowCount);
    const WatchStock &stock() const { return m_stock; }

    // The change line: "+" when rising, the change with two decimals and the percentage.
    static QString changeText(const WatchStock &stock);

    QLabel *nameLabel() const { return m_name; }
    QLabel *codeLabel() const { return m_code; }
    QLabel *priceLabel() const { return m_price; }
    QLabel *changeLabel() const { return m_change; }
    QLabel *noQuoteLabel() const { return m_noQuote; }
    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }
    QToolButton *deleteButton() const { return m_delete; }

private:
    void tapped();

    Actions m_actions;
    WatchStock m_stock;
    bool m_editMode = false;
    QLabel *m_handle;
    QLabel *m_name;
    QLabel *m_code;
    QWidget *m_quote;
    QLabel *m_price;
    QLabel *m_change;
    QLabel *m_noQuote;
    QLabel *m_chevron;
    QWidget *m_editButtons;
    QToolButton *m_up = nullptr;
    QToolButton *m_down = nullptr;
    QToolButton *m_delete = nullptr;
};
