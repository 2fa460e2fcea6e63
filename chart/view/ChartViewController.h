#pragma once

#include "chart/data/ChanDataSnapshot.h"
#include "chart/view/ChartGeometry.h"
#include "chart/view/ChartViewOptions.h"
#include "chart/view/PivotBox.h"
#include "chart/alerts/PriceAlert.h"
#include "chart/view/PriceGap.h"
#include "chart/view/StrokeVertex.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <functional>
#include <optional>

// A moving average per bar; absent before the first full period.
using MovingAverageValues = QList<std::optional<double>>;

// The simple moving average of the raw close for the bars after those that
// values already holds (values keeps its first values.size() entries).
void extendMovingAverage(MovingAverageValues &values, const QList<ChanBar> &bars, int period);

// The state of one chart: its bars, the view window, the crosshair, the
// options and what is derived from the pushed Chan data. UI thread only.
// Every operation that changes what is drawn emits changed().
class ChartViewController : public QObject {
    Q_OBJECT
public:
    static constexpr int minVisibleCount = 20;
    static constexpr int maxVisibleCount = 300;
    static constexpr int initialVisibleCount = 80;
    // Longer bar lists have their gaps found off the UI thread.
    static constexpr int inlineGapScanLimit = 200;

    using GapScan = std::function<QList<PriceGap>(const QList<ChanBar> &)>;

    explicit ChartViewController(QObject *parent = nullptr);
    ~ChartViewController() override;

    // New data: bars, overlays and gaps are taken from it, the moving averages forgotten.
    void setChartData(const ChanDataSnapshot &snapshot);
    const std::optional<ChanDataSnapshot> &snapshot() const { return m_snapshot; }
    // The bars of the last snapshot, oldest first, as they were when it was set.
    const QList<ChanBar> &bars() const { return m_bars; }
    int barCount() const { return int(m_bars.size()); }

    const ChartViewOptions &options() const { return m_options; }
    void setOptions(const ChartViewOptions &options);
    void toggleBi();
    void toggleZhongShu();
    void toggleGap();

    const QList<PriceAlert> &alerts() const { return m_alerts; }
    void setAlerts(const QList<PriceAlert> &alerts);

    // The window [visibleStart, visibleEnd) of the bars; no notification.
    int visibleCount() const { return m_visibleCount; }
    int rightOffset() const { return m_rightOffset; }
    int visibleStart() const;
    int visibleEnd() const;
    int visibleBarCount() const { return visibleEnd() - visibleStart(); }
    // Clamped to minVisibleCount..maxVisibleCount.
    void setVisibleCount(int count);
    // A factor above 1 shows fewer, wider bars. Zero and non-finite factors are ignored.
    void zoom(double factor);
    // Scrolls by whole bars; positive pixels move towards older bars.
    void pan(double pixels, double barWidth);
    void resetOffset();

    bool crosshairVisible() const { return m_crosshairVisible; }
    // Counts the changes of everything drawn but the crosshair (data, window,
    // options, alerts, overlays): a view keeps its chart layers while it stays.
    quint64 layersRevision() const { return m_layersRevision; }
    double crosshairX() const { return m_crosshairX; }
    double crosshairY() const { return m_crosshairY; }
    std::optional<int> crosshairIndex() const { return m_crosshairIndex; }
    void setCrosshairAt(double x, double y, double chartWidth);
    // Puts the crosshair on the bar nearest in time, moving the window to it when needed.
    void showCrosshairAtTime(qint64 timeKey);
    void hideCrosshair();
    std::optional<qint64> crosshairTimeKey() const;

    // Width of the candle area (the view less its price axis); 0 while unknown.
    // Told by the view at each layout. The crosshair keeps its x: when another
    // bar is now under it, the crosshair takes that bar and notifies.
    double chartWidth() const { return m_chartWidth; }
    void setChartWidth(double width);

    // Overlays name bars by time key: the position of the bar with that key
    // among all bars (the later one when two share it); absent for 0 or an
    // unknown key. The map is built once per bar list, at its first use.
    std::optional<int> barPosition(qint64 timeKey) const;

    const QList<StrokeVertex> &strokeVertices() const { return m_strokeVertices; }
    // barPosition of each stroke vertex, in the same order.
    const QList<std::optional<int>> &vertexPositions() const;
    // Indexes of the stroke vertices at positions first..last-1, in order
    // (kept for the last range asked: a crosshair frame asks often).
    const QList<qsizetype> &verticesWithin(int first, int last) const;
    const QList<PivotBox> &pivotBoxes() const { return m_pivotBoxes; }
    const QList<PriceGap> &gaps() const { return m_gaps; }

    // Written by the painter at every paint; no notification.
    const ChartGeometry &geometry() const { return m_geometry; }
    void setGeometry(const ChartGeometry &geometry) { m_geometry = geometry; }
    // The main-chart price at y by the last painted geometry.
    std::optional<double> priceAtY(double y) const;

    // Moving averages of the close per period, filled by the painter for the current bars.
    const MovingAverageValues *cachedMovingAverage(int period) const;
    void cacheMovingAverage(int period, MovingAverageValues values) { m_maCache.insert(period, std::move(values)); }
    void dropMovingAverage(int period) { m_maCache.remove(period); }

    // The scan the background worker runs; replaceable so that a failing worker can be tried.
    void setBackgroundGapScan(GapScan scan) { m_backgroundGapScan = std::move(scan); }
    // True while the gaps of the current bars are still being found off the UI thread.
    bool gapScanPending() const { return m_gapScanPending; }

signals:
    void changed();

private:
    void deriveOverlays();
    // While the crosshair shows, the bar under its x after the window moved.
    void followCrosshairX();
    void startBackgroundGapScan();
    // After a merge in place that kept the first `kept` bars: the bars and
    // what is derived from them brought up to the snapshot's list.
    void followMerge(qsizetype kept);
    int clampOffset(qint64 offset) const;
    // Emits changed(); layers false for a change of the crosshair alone.
    void notify(bool layers = true);

    std::optional<ChanDataSnapshot> m_snapshot;
    QList<ChanBar> m_bars;
    int m_visibleCount = initialVisibleCount;
    int m_rightOffset = 0;
    bool m_crosshairVisible = false;
    double m_crosshairX = 0;
    double m_crosshairY = 0;
    std::optional<int> m_crosshairIndex;
    double m_chartWidth = 0;
    ChartViewOptions m_options;
    QList<StrokeVertex> m_strokeVertices;
    QList<PivotBox> m_pivotBoxes;
    QList<PriceGap> m_gaps;
    QList<PriceAlert> m_alerts;
    ChartGeometry m_geometry;
    QHash<int, MovingAverageValues> m_maCache;
    // Derived from m_bars alone, so filling it in a const lookup changes nothing visible.
    mutable std::optional<QHash<qint64, int>> m_positionsByTime;
    mutable std::optional<QList<std::optional<int>>> m_vertexPositions;
    struct VertexRange {
        int first = 0, last = 0;
        QList<qsizetype> indexes;
    };
    mutable std::optional<VertexRange> m_verticesWithin;
    mutable bool m_positionsUnique = false; // no time key in it stands for two bars
    GapScan m_backgroundGapScan = detectPriceGaps;
    quint64 m_gapGeneration = 0; // which bar list a gap result belongs to
    bool m_gapScanPending = false;
    bool m_gapScanRunning = false; // a worker scans (for this or an older list)
    bool m_gapScanQueued = false;  // the current list waits for the running scan to end
    quint64 m_layersRevision = 0;
};
