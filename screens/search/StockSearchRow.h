#pragma once

#include "screens/search/HotStock.h"
#include "screens/search/StockRef.h"

#include <QWidget>

class QLabel;

// One row of the stock search sheet: a hot stock (flame, name, code, the
// subscriber count) or a search result (market badge, name, market and code).
// A row of a stock already in the watchlist shows the chip "已订阅", dims
// its name and cannot be picked.
class StockSearchRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int leadingSize = 40;

    static StockSearchRow *forHotStock(const HotStock &stock, bool subscribed, QWidget *parent = nullptr);
    static StockSearchRow *forResult(const StockRef &stock, bool subscribed, QWidget *parent = nullptr);

    bool subscribed() const { return m_subscribed; }
    QString name() const;
    QString detail() const;
    // The market badge of a result; empty for a hot stock.
    QString badge() const;
    // "已订阅", a hot stock's count and "人订阅", or empty.
    QString trailingText() const;

signals:
    void picked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    StockSearchRow(QWidget *leading, const QString &name, const QString &detail, bool subscribed, QWidget *parent);
    void addTrailing(QWidget *widget);

    bool m_subscribed;
    bool m_hovered = false;
    QLabel *m_badge = nullptr;
    QLabel *m_name;
    QLabel *m_detail;
    QLabel *m_trailingText = nullptr;
};
