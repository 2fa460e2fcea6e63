/*
 * Generates a seeded random price series for one chart level and derives MACD values, turning
 * points and zones from it. The constructor walks the bars, stamps their times, scales them to the
 * wanted last price and then derives the rest; advance() changes the last bar or starts a new one
 * and derives again. The order is fixed: findPoints reads the highs and lows that finishBar sets,
 * and findZones reads the points. The level picks the entry in the tables below.
 */
#include "devserver/ChartSeries.h"

#include <algorithm>
#include <cmath>

namespace {

// Minutes in one bar, indexed by level. The 0 marks the daily level, which slotsOfDay handles
// apart.
constexpr int minutesPerBar[] = {1, 5, 30, 0};
constexpr int defaultBarCount[] = {480, 400, 320, 500};
// Typical move of one bar, as a fraction of the price.
constexpr double volatilityOf[] = {0.0012, 0.0028, 0.007, 0.016};
// Live steps per bar: fast enough that new candles show up while one watches.
constexpr int stepsPerBar[] = {6, 20, 60, 240};

// Labels of the strokes, flags of the points: cycled so that every kind shows up.
const QString strokeLabels[] = {QStringLiteral("C1"), QStringLiteral("C2"), QStringLiteral("E1"),
                                QStringLiteral("E2"), QStringLiteral("B1"), QString(),
                                QStringLiteral("C3"), QStringLiteral("S2"), QStringLiteral("E2"),
                                QStringLiteral("C2")};
const QString classifications[] = {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3"),
                                   QStringLiteral("A4"), QStringLiteral("A5"), QStringLiteral("TK"),
                                   QStringLiteral("TK2"), QString()};
const QString divergenceMarks[] = {QStringLiteral("▼▼"), QStringLiteral("▼▽"), QStringLiteral("▽▼"),
                                   QStringLiteral("▽▽")};

bool isWeekday(const QDate &d) { return d.dayOfWeek() <= 5; }

// The times at which bars of one day close, oldest first; empty on a weekend. The 30-minute level
// gives 10:00, 10:30, 11:00, 11:30, 13:30, 14:00, 14:30 and 15:00, the daily level just 15:00.
QList<QDateTime> slotsOfDay(const QDate &date, int level)
{
    QList<QDateTime> out;
    if (!isWeekday(date))
        return out;
    const int step = minutesPerBar[level];
    if (step == 0) {
        out.append(QDateTime(date, QTime(15, 0)));
        return out;
    }
    for (const auto &[from, to] : {std::pair{QTime(9, 30), QTime(11, 30)}, std::pair{QTime(13, 0), QTime(15, 0)}})
        for (QTime t = from.addSecs(60 * step); t <= to && t > from; t = t.addSecs(60 * step))
            out.append(QDateTime(date, t));
    return out;
}

// A rough normal variate: the sum of uniforms.
double noise(QRandomGenerator &random)
{
    double sum = 0;
    for (int i = 0; i < 4; ++i)
        sum += random.generateDouble();
    // Four uniforms average 2 in sum, so the result is centred on 0, stays within 3.4 either way
    // and has a standard deviation of about 0.98.
    return (sum - 2.0) * 1.7;
}

// A bar value of 0 counts as unset, and the candle's own value is taken instead.
double highOf(const ChanBar &b) { return b.H != 0 ? b.H : b.B.H; }
double lowOf(const ChanBar &b) { return b.L != 0 ? b.L : b.B.L; }

} // namespace

ChartSeries::ChartSeries(int level, quint32 seed, double lastPrice, const QDateTime &end, int barCount)
    : m_level(std::clamp(level, 0, levelCount - 1)), m_random(seed), m_volatility(volatilityOf[m_level])
{
    const int count = barCount > 0 ? barCount : defaultBarCount[m_level];
    QList<QDateTime> times;
    // Goes back day by day until there are enough slots; weekends add none. The surplus at the old
    // end is cut off afterwards.
    for (QDate day = end.date(); times.size() < count; day = day.addDays(-1)) {
        QList<QDateTime> ofDay = slotsOfDay(day, m_level);
        // Slots after the end time have not closed yet and are dropped. The daily bar stays, since
        // its 15:00 stamp may lie later on the end day itself.
        ofDay.removeIf([&](const QDateTime &t) { return t > end && m_level != 3; });
        times = ofDay + times;
    }
    times = times.mid(times.size() - count);
    m_lastTime = times.first().addSecs(-60);

    ChanBar first;
    // The walk multiplies the previous close, so it needs a start above zero; the value itself is
    // scaled away below.
    first.B.C = 10;
    m_bars.append(first); // a seed for the walk, replaced below
    for (qsizetype i = 0; i < times.size(); ++i)
        appendBar(i > 0 && m_random.bounded(70) == 0);
    m_bars.removeFirst();
    for (qsizetype i = 0; i < m_bars.size(); ++i) {
        m_bars[i].I = i;
        m_bars[i].B.setTime(timeText(times[i]));
    }
    m_lastTime = times.last();
    // The walk ends wherever it ends: scale it so that the newest close is the given price.
    const double scale = lastPrice / std::max(0.01, m_bars.last().B.C);
    for (ChanBar &bar : m_bars) {
        for (double *v : {&bar.B.O, &bar.B.H, &bar.B.L, &bar.B.C})
            *v = cents(*v * scale);
        finishBar(bar);
    }
    // MACD values are price differences, so they must be computed after scaling or they would
    // belong to the unscaled walk.
    computeMacd();
    findPoints();
    findZones();
}

QString ChartSeries::levelName(int level)
{
    static const QString names[] = {QStringLiteral("1m"), QStringLiteral("5m"), QStringLiteral("30m"),
                                    QStringLiteral("1d")};
    return names[std::clamp(level, 0, levelCount - 1)];
}

// The floor of 0.01 keeps prices off zero, which highOf and lowOf read as unset and from which a
// multiplying walk could not recover.
double ChartSeries::cents(double price) const { return std::max(0.01, std::round(price * 100) / 100); }

QString ChartSeries::timeText(const QDateTime &time) const
{
    return m_level == 3 ? time.date().toString(Qt::ISODate) : time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Ends at the latest after a weekend, as a weekday has at least one slot. On the 1-minute level
// Friday 15:00 leads to Monday 09:31.
QDateTime ChartSeries::nextSlot(const QDateTime &after) const
{
    for (QDate day = after.date();; day = day.addDays(1))
        for (const QDateTime &t : slotsOfDay(day, m_level))
            if (t > after)
                return t;
}

void ChartSeries::appendBar(bool gap)
{
    // A reference into m_bars, which therefore must not be empty. The new bar is finished before
    // it is appended, as appending may move the elements.
    const ChanBar &previous = m_bars.last();
    const double close0 = previous.B.C;
    // The trend is redrawn about once in 25 bars: a random direction with 0.2 to 0.5 of the
    // level's volatility.
    if (m_random.bounded(25) == 0 || m_drift == 0)
        m_drift = (m_random.bounded(2) ? 1 : -1) * m_volatility * (0.2 + 0.3 * m_random.generateDouble());
    ChanBar bar;
    double open = close0 * (1 + 0.2 * m_volatility * noise(m_random));
    double close = open * (1 + m_drift + m_volatility * noise(m_random));
    bar.B.O = cents(open);
    bar.B.C = cents(close);
    bar.B.H = cents(std::max(open, close) * (1 + std::abs(noise(m_random)) * m_volatility * 0.4));
    bar.B.L = cents(std::min(open, close) * (1 - std::abs(noise(m_random)) * m_volatility * 0.4));
    if (gap && m_bars.size() > 1) {
        // Shift the whole candle clear of the one before.
        const bool up = m_drift > 0;
        const double width = std::max(0.01, cents(close0 * m_volatility * (1 + m_random.generateDouble())));
        // With a previous high of 10.20, a width of 0.05 and a low of 10.10 the shift is 0.15,
        // which puts the low at 10.25. A downward shift that would bring the low to 0.01 or less
        // is not applied.
        const double shift = up ? previous.B.H + width - bar.B.L : previous.B.L - width - bar.B.H;
        if (bar.B.L + shift > 0.01) {
            for (double *v : {&bar.B.O, &bar.B.H, &bar.B.L, &bar.B.C})
                *v = cents(*v + shift);
        }
    }
    const double lots = (200 + m_random.bounded(2000)) * (1 + 4 * m_level) * (1 + std::abs(noise(m_random)));
    bar.B.Vl = std::round(lots * 100 * bar.B.C);
    finishBar(bar);
    m_bars.append(bar);
}

// Must follow any change of the candle's high or low, because highOf and lowOf look at the bar's
// values first and would see the old range.
void ChartSeries::finishBar(ChanBar &bar) const
{
    bar.H = bar.B.H;
    bar.L = bar.B.L;
}

// Exponential averages over 12 and 26 bars and a 9-bar average of their difference, with weights
// of 2 / (n + 1). The first bar starts them at its own close, so its values are 0. Closes of 10
// and 11.3 give 0.1037, 0.0207 and 0.1659 for the second bar. Rounding touches the stored values,
// not the running ones.
void ChartSeries::computeMacd()
{
    double fast = 0, slow = 0, dea = 0;
    for (qsizetype i = 0; i < m_bars.size(); ++i) {
        KLineBar &b = m_bars[i].B;
        if (i == 0) {
            fast = slow = b.C;
        } else {
            fast = fast + (b.C - fast) * 2 / 13;
            slow = slow + (b.C - slow) * 2 / 27;
        }
        const double dif = fast - slow;
        dea = i == 0 ? dif : dea + (dif - dea) * 2 / 10;
        const auto round4 = [](double v) { return std::round(v * 10000) / 10000; };
        b.D = round4(dif);
        b.A = round4(dea);
        b.V = round4(2 * (dif - dea));
    }
}

void ChartSeries::findPoints()
{
    m_points.clear();
    if (m_bars.size() < 3)
        return;
    // On the daily level this is 0.04: after a high of 20.00 the price must fall to 19.20 or lower
    // to turn the swing.
    const double threshold = m_volatility * 2.5;
    // Label, flag and mark follow from the point's index and the level, so a rebuild gives an
    // unchanged point the same texts again.
    const auto makePoint = [&](qsizetype at, bool top) {
        const qsizetype j = m_points.size();
        ChanPoint p;
        p.C1 = top ? ChanPoint::topFractal : 1;
        p.K2 = m_bars[at];
        p.Q = !top; // a stroke that starts at a bottom goes up
        p.S = strokeLabels[(j + m_level) % std::size(strokeLabels)];
        p.F = classifications[(j + 2 * m_level) % std::size(classifications)];
        p.H = j % 3 == 2;
        if (p.S.startsWith(QLatin1Char('C')) || p.S.startsWith(QLatin1String("E2")))
            p.S3 = divergenceMarks[(j / 2) % std::size(divergenceMarks)];
        m_points.append(p);
    };
    // A zigzag: a swing turns once the price has come back far enough from its extreme.
    qsizetype extreme = 0;
    for (qsizetype i = 1; i < std::min<qsizetype>(5, m_bars.size()); ++i)
        if (lowOf(m_bars[i]) < lowOf(m_bars[extreme]))
            extreme = i;
    // The lowest of the first five bars opens the zigzag as a bottom. From here tops and bottoms
    // alternate, which findZones relies on.
    makePoint(extreme, false);
    bool rising = true;
    // This can lie one past the end in a very short series; the loop then does not run and the
    // check after it adds no point.
    qsizetype candidate = extreme + 1;
    for (qsizetype i = extreme + 1; i < m_bars.size(); ++i) {
        const ChanBar &b = m_bars[i];
        if (rising) {
            // An equal high moves the candidate on to the later bar, and the three-bar wait starts
            // anew.
            if (highOf(b) >= highOf(m_bars[candidate]))
                candidate = i;
            else if (i - candidate >= 3 && highOf(m_bars[candidate]) - lowOf(b) >= highOf(m_bars[candidate]) * threshold) {
                makePoint(candidate, true);
                rising = false;
                candidate = i;
            }
        } else {
            if (lowOf(b) <= lowOf(m_bars[candidate]))
                candidate = i;
            else if (i - candidate >= 3 && highOf(b) - lowOf(m_bars[candidate]) >= lowOf(m_bars[candidate]) * threshold) {
                makePoint(candidate, false);
                rising = true;
                candidate = i;
            }
        }
    }
    // The stroke still running ends at its extreme so far.
    if (candidate < m_bars.size() && candidate != qsizetype(m_points.last().K2.I))
        makePoint(candidate, rising);
    if (m_markCurrent && m_points.size() >= 2) {
        // The last point is the end of the running stroke; the one before it, where that stroke
        // starts, gets the mark.
        ChanPoint &current = m_points[m_points.size() - 2];
        current.S = QStringLiteral("C2");
        current.S3 = divergenceMarks[0];
        current.H = true;
    }
}

void ChartSeries::markCurrentPoint()
{
    // Kept as a flag because findPoints rebuilds the list on each advance and would lose a direct
    // edit. The zones hold copies of the points, so they are rebuilt as well.
    m_markCurrent = true;
    findPoints();
    findZones();
}

void ChartSeries::findZones()
{
    m_zones.clear();
    // Every few strokes, the four points of three strokes make one zone; kinds alternate.
    for (qsizetype j = 1, n = 0; j + 3 < m_points.size(); j += 5, ++n) {
        PivotZoneGroup zone;
        // Windows start at points 1, 6, 11 and so on. Four alternating points contain two tops and
        // two bottoms, so the pointers below are all set before they are used.
        zone.zsLst = m_points.mid(j, 4);
        const ChanPoint *lowestTop = nullptr, *highestBottom = nullptr, *highestTop = nullptr, *lowestBottom = nullptr;
        for (const ChanPoint &p : zone.zsLst) {
            if (p.isTop()) {
                if (!lowestTop || highOf(p.K2) < highOf(lowestTop->K2))
                    lowestTop = &p;
                if (!highestTop || highOf(p.K2) > highOf(highestTop->K2))
                    highestTop = &p;
            } else {
                if (!highestBottom || lowOf(p.K2) > lowOf(highestBottom->K2))
                    highestBottom = &p;
                if (!lowestBottom || lowOf(p.K2) < lowOf(lowestBottom->K2))
                    lowestBottom = &p;
            }
        }
        // The overlap of the strokes when they overlap, else their whole range.
        const bool overlap = lowOf(highestBottom->K2) < highOf(lowestTop->K2);
        const ChanPoint &top = overlap ? *lowestTop : *highestTop;
        const ChanPoint &bottom = overlap ? *highestBottom : *lowestBottom;
        const bool bearish = n % 2 == 0;
        zone.BD = bearish ? top : bottom;
        zone.CE = bearish ? bottom : top;
        m_zones.append(zone);
    }
}

QString ChartSeries::weighting() const
{
    if (m_bars.isEmpty())
        return QString();
    double high = 0, low = 1e18;
    for (qsizetype i = std::max<qsizetype>(0, m_bars.size() - 60); i < m_bars.size(); ++i) {
        high = std::max(high, m_bars[i].B.H);
        low = std::min(low, m_bars[i].B.L);
    }
    // A sixth of the range of the last 60 bars, but at least 0.01: a low of 18 and a high of 24
    // give 1.00. It fills %5, so it is passed last although it is shown first.
    const double step = std::max(0.01, cents((high - low) / 6));
    // Line by line, as the server writes its hints.
    return QStringLiteral("%1.%2 网格: 间距 %5\n支撑 %3\n压力 %4")
        .arg(m_level + 1)
        .arg(levelName(m_level), QString::number(low, 'f', 2), QString::number(high, 'f', 2),
             QString::number(step, 'f', 2));
}

QList<ChanBar> ChartSeries::advance()
{
    ++m_steps;
    // On level 0 each sixth call opens a new bar; the calls between move the close and can only
    // widen the high and low.
    if (m_steps % stepsPerBar[m_level] == 0) {
        m_lastTime = nextSlot(m_lastTime);
        appendBar(false);
        ChanBar &bar = m_bars.last();
        // appendBar sets neither index nor time. findPoints compares the index with positions in
        // m_bars, so the two must agree.
        bar.I = m_bars.size() - 1;
        bar.B.setTime(timeText(m_lastTime));
        // A fresh candle starts at its open with little volume.
        bar.B.C = bar.B.O;
        bar.B.H = std::max(bar.B.O, bar.B.C);
        bar.B.L = std::min(bar.B.O, bar.B.C);
        bar.B.Vl = std::round(bar.B.Vl / 10);
    } else {
        KLineBar &b = m_bars.last().B;
        b.C = cents(b.C * (1 + 0.3 * m_volatility * noise(m_random)));
        b.H = std::max(b.H, b.C);
        b.L = std::min(b.L, b.C);
        b.Vl += std::round((20 + m_random.bounded(200)) * 100 * b.C);
    }
    finishBar(m_bars.last());
    // A changed last bar can move the final points, so everything derived is rebuilt from the
    // first bar. The caller gets a copy of the last bar alone.
    computeMacd();
    findPoints();
    findZones();
    return {m_bars.last()};
}
