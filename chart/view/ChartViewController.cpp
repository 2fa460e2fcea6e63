/*
 * Holds the bars, window, crosshair and overlays of one chart and keeps what is derived from them
 * in step. setChartData extends or rebuilds the derived state and notifies; for longer lists a
 * worker then finds the gaps and a second notification follows. The window is stored as a count
 * and an offset from the newest bar, and its start and end are worked out on each call. Lookups by
 * time are filled at first use, and patched or dropped when the data changes.
 */
#include "chart/view/ChartViewController.h"

#include "core/base/AppError.h"
#include "core/base/Log.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A double clamped into lo..hi as an int; NaN gives lo.
int clampToInt(double value, int lo, int hi)
{
    // Negated so that NaN, which fails the >= test, returns here. Both range checks come before
    // the cast because converting an out-of-range double to int is undefined.
    if (!(value >= lo))
        return lo;
    if (value > hi)
        return hi;
    return int(value);
}

} // namespace

ChartViewController::ChartViewController(QObject *parent) : QObject(parent) {}

ChartViewController::~ChartViewController() = default;

void ChartViewController::setChartData(const ChanDataSnapshot &snapshot)
{
    // The store merged into the list we hold, and nothing else since: what
    // was derived from the bars it kept stays, the rest is done again.
    const bool follows = m_snapshot && snapshot.bars && snapshot.bars == m_snapshot->bars
                         && snapshot.barsRevision == m_snapshot->barsRevision + 1;
    m_snapshot = snapshot;
    if (follows) {
        followMerge(std::min({snapshot.barsKeptBefore, m_bars.size(), snapshot.bars->size()}));
    } else {
        // A copy of the shared list (no deep copy): a merge in place in the store
        // then cannot change the bars under the gaps and averages derived from them.
        m_bars = snapshot.bars ? *snapshot.bars : QList<ChanBar>();
        m_maCache.clear();
        m_positionsByTime.reset();
    }
    ++m_gapGeneration; // a result still on its way belongs to the old bars
    m_gapScanPending = false;
    m_gapScanQueued = false;
    const bool inline_ = m_bars.size() <= inlineGapScanLimit;
    m_gaps = inline_ ? detectPriceGaps(m_bars) : QList<PriceGap>();
    deriveOverlays();
    followCrosshairX();
    notify();
    // Started after the notification, so the new bars can be drawn at once without gaps, and a
    // second changed() brings the gaps.
    if (!inline_)
        startBackgroundGapScan();
}

void ChartViewController::followMerge(qsizetype kept)
{
    const QList<ChanBar> &fresh = *m_snapshot->bars;
    if (m_positionsByTime) {
        if (m_positionsUnique) {
            for (qsizetype i = kept; i < m_bars.size(); ++i)
                if (const qint64 key = barTimeKey(m_bars.at(i)))
                    m_positionsByTime->remove(key);
        } else {
            // With a shared time, removing the later bar's key would also lose the earlier bar, so
            // the whole map goes and barPosition builds it again.
            m_positionsByTime.reset();
        }
    }
    // Our own copy: the store's merge has already parted it from the store's list.
    m_bars.resize(kept);
    m_bars.reserve(fresh.size());
    for (qsizetype i = kept; i < fresh.size(); ++i)
        m_bars.append(fresh.at(i));
    if (m_positionsByTime) {
        for (qsizetype i = kept; i < m_bars.size() && m_positionsByTime; ++i) {
            if (const qint64 key = barTimeKey(m_bars.at(i))) {
                if (m_positionsByTime->contains(key))
                    m_positionsByTime.reset(); // a repeated time: built again when asked
                else
                    m_positionsByTime->insert(key, int(i));
            }
        }
    }
    for (auto it = m_maCache.begin(); it != m_maCache.end();) {
        const int period = it.key();
        if (m_bars.size() < period) {
            it = m_maCache.erase(it);
            continue;
        }
        // An average at j reads bars j - period + 1 to j, so entries before kept rest on unchanged
        // bars alone and only the others are computed again.
        it.value().resize(std::min(kept, it.value().size()));
        extendMovingAverage(it.value(), m_bars, period);
        ++it;
    }
}

void extendMovingAverage(MovingAverageValues &values, const QList<ChanBar> &bars, int period)
{
    const qsizetype from = values.size();
    values.resize(bars.size());
    if (period <= 0 || bars.size() < period || from >= bars.size())
        return;
    // The running sum starts afresh at the first full period and at every
    // block, so that a tail can be done again alone with the same values.
    constexpr qsizetype block = 256;
    const auto fresh = [&](qsizetype j) { return j == period - 1 || j % block == 0; };
    // Summing may begin before the first value to write. With period 5 and 300 values held, start
    // walks back from 300 to 256, sums bars 252 to 256 afresh and rolls on, storing nothing until
    // 300. The walk ends at period - 1 at the latest, which keeps k from going below 0.
    qsizetype start = std::max<qsizetype>(from, period - 1);
    while (!fresh(start))
        --start;
    double sum = 0;
    for (qsizetype j = start; j < bars.size(); ++j) {
        if (fresh(j)) {
            sum = 0;
            for (qsizetype k = j - period + 1; k <= j; ++k)
                sum += bars.at(k).B.C;
        } else {
            sum += bars.at(j).B.C;
            sum -= bars.at(j - period).B.C;
        }
        if (j >= from)
            values[j] = sum / period;
    }
}

void ChartViewController::startBackgroundGapScan()
{
    m_gapScanPending = true;
    // One scan at a time: a newer list waits for the running scan, and a still
    // newer one takes its place in the queue (it scans m_bars when it starts).
    if (m_gapScanRunning) {
        m_gapScanQueued = true;
        return;
    }
    m_gapScanQueued = false;
    const quint64 generation = m_gapGeneration;
    auto *watcher = new QFutureWatcher<QList<PriceGap>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        // Cleared before a queued scan is started below, as startBackgroundGapScan would otherwise
        // just queue it again and nothing would run.
        m_gapScanRunning = false;
        try {
            // A result for older bars is dropped. When the newer list was short enough to scan
            // inline, nothing is queued and its gaps already stand.
            if (generation != m_gapGeneration) {
                if (m_gapScanQueued)
                    startBackgroundGapScan();
                return;
            }
            try {
                // result() rethrows what the worker threw; the gaps are then found here by
                // detectPriceGaps, on the UI thread.
                m_gaps = watcher->future().result();
            } catch (...) {
                m_gaps = detectPriceGaps(m_bars);
            }
            m_gapScanPending = false;
            notify();
        } catch (const std::exception &e) {
            logLine(QStringLiteral("[chart] gap result: ") + errorText(e));
        }
    });
    try {
        // The worker gets its own shared copy of the list, so later changes to m_bars detach from
        // it. The finished signal comes through the event loop, after the running flag below is
        // set.
        watcher->setFuture(QtConcurrent::run(m_backgroundGapScan, m_bars));
        m_gapScanRunning = true;
    } catch (...) {
        delete watcher;
        m_gaps = detectPriceGaps(m_bars);
        m_gapScanPending = false;
        notify();
    }
}

void ChartViewController::deriveOverlays()
{
    // Both caches hold positions for the old vertices and bars, so they go even when a merge kept
    // most of the bars.
    m_vertexPositions.reset();
    m_verticesWithin.reset();
    if (!m_snapshot) {
        m_strokeVertices.clear();
        m_pivotBoxes.clear();
        return;
    }
    m_strokeVertices = m_snapshot->points ? strokeVerticesFrom(*m_snapshot->points) : QList<StrokeVertex>();
    m_pivotBoxes = m_snapshot->zones ? pivotBoxesFrom(*m_snapshot->zones) : QList<PivotBox>();
}

void ChartViewController::setOptions(const ChartViewOptions &options)
{
    m_options = options;
    notify();
}

void ChartViewController::toggleBi()
{
    setOptions(m_options.withShowBi(!m_options.showBi()));
}

void ChartViewController::toggleZhongShu()
{
    setOptions(m_options.withShowZhongShu(!m_options.showZhongShu()));
}

void ChartViewController::toggleGap()
{
    setOptions(m_options.withShowGap(!m_options.showGap()));
}

void ChartViewController::setAlerts(const QList<PriceAlert> &alerts)
{
    m_alerts = alerts;
    notify();
}

int ChartViewController::visibleStart() const
{
    const qint64 len = m_bars.size();
    if (len == 0)
        return 0;
    // With 500 bars, 80 visible and offset 0 this gives 420. At offset 495 it would be -75 and is
    // held at 0, so the window narrows to the five oldest bars.
    return int(std::clamp<qint64>(len - m_visibleCount - m_rightOffset, 0, len - 1));
}

int ChartViewController::visibleEnd() const
{
    const qint64 len = m_bars.size();
    if (len == 0)
        return 0;
    // setChartData leaves the offset as it is, so it may exceed a shorter new list. The lower
    // bound of 1 keeps the window from being empty, and the crosshair code can divide by
    // visibleBarCount.
    return int(std::clamp<qint64>(len - m_rightOffset, 1, len));
}

void ChartViewController::setVisibleCount(int count)
{
    m_visibleCount = std::clamp(count, minVisibleCount, maxVisibleCount);
    followCrosshairX();
    notify();
}

void ChartViewController::zoom(double factor)
{
    if (factor == 0 || !std::isfinite(factor))
        return;
    m_visibleCount = clampToInt(std::round(m_visibleCount / factor), minVisibleCount, maxVisibleCount);
    followCrosshairX();
    notify();
}

int ChartViewController::clampOffset(qint64 offset) const
{
    const qint64 maxOffset = std::max<qint64>(0, m_bars.size() - 5);
    return int(std::clamp<qint64>(offset, 0, maxOffset));
}

void ChartViewController::pan(double pixels, double barWidth)
{
    if (m_bars.isEmpty())
        return;
    // 45 pixels at 10 a bar round to 5 bars. Less than half a bar moves nothing, and a zero bar
    // width gives infinity or NaN, which is ignored.
    const double bars = std::round(pixels / barWidth);
    if (bars == 0 || !std::isfinite(bars))
        return;
    const double limit = double(m_bars.size());
    m_rightOffset = clampOffset(m_rightOffset + qint64(std::clamp(bars, -limit, limit)));
    followCrosshairX();
    notify();
}

void ChartViewController::resetOffset()
{
    m_rightOffset = 0;
    followCrosshairX();
    notify();
}

// The info bar, the highlighted candle and the date label all name the bar
// under the line, so its index moves with the window.
void ChartViewController::followCrosshairX()
{
    if (!m_crosshairVisible || m_bars.isEmpty() || !(m_chartWidth > 0))
        return;
    // Must match the slot in ChartFrame::layout, or the index names another bar than the one drawn
    // under the line. At width 800 with 80 bars a slot is 10, so x 123 falls on bar visibleStart()
    // + 12.
    const double slot = std::max(1.0, m_chartWidth / visibleBarCount());
    m_crosshairIndex = clampToInt(visibleStart() + std::floor(m_crosshairX / slot), 0, barCount() - 1);
}

void ChartViewController::setChartWidth(double width)
{
    if (width == m_chartWidth)
        return;
    m_chartWidth = width;
    const std::optional<int> before = m_crosshairIndex;
    followCrosshairX();
    if (m_crosshairIndex != before)
        notify(false);
}

void ChartViewController::setCrosshairAt(double x, double y, double chartWidth)
{
    m_crosshairVisible = true;
    m_crosshairX = x;
    m_crosshairY = y;
    m_chartWidth = chartWidth;
    if (!m_bars.isEmpty()) {
        const double slot = std::max(1.0, chartWidth / visibleBarCount());
        m_crosshairIndex = clampToInt(visibleStart() + std::floor(x / slot), 0, barCount() - 1);
    }
    notify(false);
}

void ChartViewController::showCrosshairAtTime(qint64 timeKey)
{
    if (m_bars.isEmpty())
        return;
    int nearest = 0;
    qint64 best = std::numeric_limits<qint64>::max();
    for (int j = 0; j < barCount(); ++j) {
        const qint64 key = barTimeKey(m_bars.at(j));
        // Bars without a time key cannot be compared; if none has one, bar 0 is taken. On equal
        // distance the earlier bar stays, since only a smaller difference replaces it.
        if (key == 0)
            continue;
        const qint64 diff = key > timeKey ? key - timeKey : timeKey - key;
        if (diff < best) {
            nearest = j;
            best = diff;
        }
    }
    const bool scrolls = nearest < visibleStart() || nearest >= visibleEnd();
    // Puts the bar near the middle: with 500 bars, 80 visible and bar 100 wanted, the offset
    // becomes 359 and the window runs from 61 to 140.
    if (scrolls)
        m_rightOffset = clampOffset(qint64(barCount()) - nearest - m_visibleCount / 2 - 1);
    const double width = m_chartWidth > 0 ? m_chartWidth : 300;
    const double slot = std::max(1.0, width / visibleBarCount());
    m_crosshairVisible = true;
    m_crosshairX = (nearest - visibleStart()) * slot + slot / 2;
    m_crosshairY = 0;
    m_crosshairIndex = nearest;
    notify(scrolls);
}

void ChartViewController::hideCrosshair()
{
    m_crosshairVisible = false;
    m_crosshairIndex.reset();
    notify(false);
}

std::optional<qint64> ChartViewController::crosshairTimeKey() const
{
    // The index can outlive its bars, because setCrosshairAt and followCrosshairX leave it alone
    // when the list is empty, so its range is checked here.
    if (!m_crosshairIndex || *m_crosshairIndex < 0 || *m_crosshairIndex >= barCount())
        return std::nullopt;
    return barTimeKey(m_bars.at(*m_crosshairIndex));
}

std::optional<double> ChartViewController::priceAtY(double y) const
{
    const ChartGeometry &g = m_geometry;
    if (g.maxPrice == g.minPrice || g.mainHeight == 0)
        return std::nullopt;
    // Inverse of ChartFrame::y. With top 18, height 400 and prices 10 to 20, y 118 gives 20 - 100
    // / 400 * 10 = 17.5; a y outside the pane extrapolates.
    return g.maxPrice - (y - g.top) / g.mainHeight * (g.maxPrice - g.minPrice);
}

std::optional<int> ChartViewController::barPosition(qint64 timeKey) const
{
    if (!m_positionsByTime) {
        QHash<qint64, int> positions;
        positions.reserve(m_bars.size());
        qsizetype keys = 0;
        for (int i = 0; i < barCount(); ++i) {
            if (const qint64 key = barTimeKey(m_bars.at(i))) {
                positions.insert(key, i);
                ++keys;
            }
        }
        // insert overwrites, so fewer entries than keys means that two bars share a time;
        // followMerge patches the map only when none do.
        m_positionsUnique = positions.size() == keys;
        m_positionsByTime = std::move(positions);
    }
    const auto it = m_positionsByTime->constFind(timeKey);
    return it == m_positionsByTime->constEnd() ? std::nullopt : std::optional<int>(it.value());
}

const QList<qsizetype> &ChartViewController::verticesWithin(int first, int last) const
{
    if (!m_verticesWithin || m_verticesWithin->first != first || m_verticesWithin->last != last) {
        VertexRange range{first, last, {}};
        const QList<std::optional<int>> &positions = vertexPositions();
        for (qsizetype j = 0; j < positions.size(); ++j)
            if (positions.at(j) && *positions.at(j) >= first && *positions.at(j) < last)
                range.indexes.append(j);
        m_verticesWithin = std::move(range);
    }
    return m_verticesWithin->indexes;
}

const QList<std::optional<int>> &ChartViewController::vertexPositions() const
{
    if (!m_vertexPositions) {
        QList<std::optional<int>> positions;
        positions.reserve(m_strokeVertices.size());
        for (const StrokeVertex &v : m_strokeVertices)
            positions.append(barPosition(v.timeKey));
        m_vertexPositions = std::move(positions);
    }
    return *m_vertexPositions;
}

const MovingAverageValues *ChartViewController::cachedMovingAverage(int period) const
{
    const auto it = m_maCache.constFind(period);
    return it == m_maCache.constEnd() ? nullptr : &it.value();
}

void ChartViewController::notify(bool layers)
{
    // Raised before the signal, so a slot of changed() already sees the new revision.
    if (layers)
        ++m_layersRevision;
    emit changed();
}
