#pragma once

#include "chart/page/DualViewMode.h"
#include "chart/page/SegmentedLabel.h"

#include <QWidget>
#include <optional>

class KLineStockSwitcher;
class QToolButton;
class QPushButton;

// The K-line page's top bar: the stock's name and code with the stock
// switcher, the price row under them, and the refresh, dual-view and AI
// actions.
class KLineAppBar : public QWidget {
    Q_OBJECT
public:
    explicit KLineAppBar(QWidget *parent = nullptr);

    // The name in bold followed by the code, or the code alone while the name is empty.
    void setTitle(const QString &name, const QString &code);
    // Shown while price > 0.
    void setPrice(double price, double change, double changePct);
    void setDualMode(DualViewMode mode);
    void setBackVisible(bool visible);

    static QList<TextSegment> titleSegments(const QString &name, const QString &code);
    static QList<TextSegment> priceSegments(double price, double change, double changePct);
    static QString dualViewToolTip(DualViewMode mode);

    SegmentedLabel *title() const { return m_title; }
    SegmentedLabel *priceRow() const { return m_price; }
    KLineStockSwitcher *stockSwitcher() const { return m_switcher; }
    QToolButton *backButton() const { return m_back; }
    QToolButton *refreshButton() const { return m_refresh; }
    QToolButton *dualViewButton() const { return m_dualView; }
    QPushButton *aiButton() const { return m_ai; }

signals:
    void backPressed();
    void refreshPressed();
    void dualViewPressed();
    void aiPressed();

private:
    QToolButton *m_back;
    SegmentedLabel *m_title;
    KLineStockSwitcher *m_switcher;
    SegmentedLabel *m_price;
    QToolButton *m_refresh;
    QToolButton *m_dualView;
    QPushButton *m_ai;
    std::optional<DualViewMode> m_mode;
};
