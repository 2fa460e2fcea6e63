#pragma once

#include "chart/data/ChanDataSnapshot.h"
#include "chart/page/SignalPanelValues.h"

#include <QWidget>
#include <optional>

class LineLimitedLabel;
class QLabel;
class TextLinkButton;
class TintedBadge;

// Under the K-line chart: the current stroke or latest signal with the count
// of fractal points, the divergences of the current point, the grid hint, and
// the ways to the market broadcasts and the AI analysis. It has no state of
// its own: the page hands it the values at each of its rebuilds.
class SignalPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int gridLines = 4;

    explicit SignalPanel(QWidget *parent = nullptr);

    // The main chart's snapshot (none counts as no points) and the stock's signals.
    void showFor(const std::optional<ChanDataSnapshot> &snapshot, const QList<ChanSignal> &signalList);
    void showValues(const SignalPanelValues &values);
    const SignalPanelValues &values() const { return m_values; }

    TintedBadge *currentBadge() const { return m_current; }
    QLabel *noSignalLabel() const { return m_noSignal; }
    QLabel *fractalCountLabel() const { return m_fractalCount; }
    TintedBadge *fractalBadge() const { return m_fractalMark; }
    TintedBadge *trendBadge() const { return m_trendMark; }
    TintedBadge *priceBadge() const { return m_priceMark; }
    QLabel *noDivergenceLabel() const { return m_noDivergence; }
    LineLimitedLabel *gridLabel() const { return m_grid; }
    QLabel *noGridLabel() const { return m_noGrid; }
    TextLinkButton *broadcastsButton() const { return m_broadcasts; }
    TextLinkButton *aiButton() const { return m_ai; }

signals:
    void broadcastsPressed();
    void aiPressed();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // What the values were last made of.
    struct Inputs {
        std::shared_ptr<const QList<ChanPoint>> points;
        QJsonValue weighting;
        QList<ChanSignal> signalList;
    };
    Inputs m_inputs;
    SignalPanelValues m_values;
    bool m_shown = false;
    TintedBadge *m_current;
    QLabel *m_noSignal;
    QLabel *m_fractalCount;
    TintedBadge *m_fractalMark;
    TintedBadge *m_trendMark;
    TintedBadge *m_priceMark;
    QLabel *m_noDivergence;
    LineLimitedLabel *m_grid;
    QLabel *m_noGrid;
    TextLinkButton *m_broadcasts;
    TextLinkButton *m_ai;
};
