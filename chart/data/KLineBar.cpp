#include "chart/data/KLineBar.h"

#include "core/base/JsonField.h"

#include <QDateTime>
#include <QTimeZone>
#include <algorithm>
#include <utility>
#include <ctime>
#include <optional>

namespace {

// Any ISO 8601 form, through Qt; slow for local times (it re-reads the zone each call).
qint64 parseWithQt(const QString &text)
{
    QString trimmed = text;
    // Qt rounds fractions of a second past the millisecond; cut them so the key rounds down.
    const qsizetype dot = text.indexOf(QLatin1Char('.'), 10);
    if (dot > 0) {
        qsizetype end = dot + 1;
        while (end < text.size() && text.at(end).isDigit())
            ++end;
        if (end - dot - 1 > 3)
            trimmed = text.left(dot + 4) + text.mid(end);
    }
    const QDateTime time = QDateTime::fromString(trimmed, Qt::ISODate);
    // A local time that the spring change skips is "invalid" to Qt but still has its moment.
    const bool parsed = time.isValid() || (time.date().isValid() && time.time().isValid());
    return parsed ? time.toMSecsSinceEpoch() : 0;
}

// Reads the characters of a QString or of ASCII bytes alike.
struct Chars {
    const QChar *wide = nullptr;
    const char *narrow = nullptr;
    qsizetype length = 0;
    qsizetype size() const { return length; }
    QChar at(qsizetype i) const { return wide ? wide[i] : QChar(char16_t(static_cast<unsigned char>(narrow[i]))); }
};

bool readDigits(const Chars &text, qsizetype at, int count, int &value)
{
    if (at + count > text.size())
        return false;
    value = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = text.at(at + i).unicode();
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c - u'0');
    }
    return true;
}

// The local zone's offset in seconds at a UTC time; localtime_r keeps the zone it read once.
std::optional<long> localOffsetAt(qint64 utcSeconds)
{
    const time_t t = time_t(utcSeconds);
    tm parts{};
    if (!localtime_r(&t, &parts))
        return std::nullopt;
    return parts.tm_gmtoff;
}

// Around a UTC time, the span that holds no change of the system zone by
// Qt's zone data, kept three hours from the changes and within half a year.
std::pair<qint64, qint64> offsetSpan(qint64 utcSeconds)
{
    constexpr qint64 margin = 3 * 3600, reach = 183 * 86400;
    qint64 from = utcSeconds - reach, to = utcSeconds + reach;
    const QTimeZone zone = QTimeZone::systemTimeZone();
    if (!zone.isValid() || !zone.hasTransitions())
        return {utcSeconds, utcSeconds};
    const QDateTime at = QDateTime::fromSecsSinceEpoch(utcSeconds, QTimeZone::utc());
    const QTimeZone::OffsetData before = zone.previousTransition(at.addSecs(1));
    if (before.atUtc.isValid())
        from = std::max(from, before.atUtc.toSecsSinceEpoch() + margin);
    const QTimeZone::OffsetData after = zone.nextTransition(at);
    if (after.atUtc.isValid())
        to = std::min(to, after.atUtc.toSecsSinceEpoch() - margin);
    return {from, to};
}

// The common zone-less forms "yyyy-MM-dd" and "yyyy-MM-dd[T ]HH:mm[:ss[.f…]]" in
// local time; nullopt sends everything else to Qt.
std::optional<qint64> parseLocalFast(const Chars &text)
{
    int year, month, day, hour = 0, minute = 0, second = 0, millis = 0;
    if (!readDigits(text, 0, 4, year) || text.size() < 10 || text.at(4) != QLatin1Char('-')
        || !readDigits(text, 5, 2, month) || text.at(7) != QLatin1Char('-') || !readDigits(text, 8, 2, day))
        return std::nullopt;
    qsizetype at = 10;
    if (at < text.size()) {
        const QChar separator = text.at(at);
        if ((separator != QLatin1Char('T') && separator != QLatin1Char(' ')) || !readDigits(text, at + 1, 2, hour)
            || at + 3 >= text.size() || text.at(at + 3) != QLatin1Char(':') || !readDigits(text, at + 4, 2, minute))
            return std::nullopt;
        at += 6;
        if (at < text.size()) {
            if (text.at(at) != QLatin1Char(':') || !readDigits(text, at + 1, 2, second))
                return std::nullopt;
            at += 3;
            if (at < text.size()) {
                if (text.at(at) != QLatin1Char('.'))
                    return std::nullopt;
                int digits = 0;
                for (++at; at < text.size() && text.at(at).isDigit(); ++at, ++digits)
                    if (digits < 3)
                        millis = millis * 10 + text.at(at).digitValue();
                if (digits == 0 || at != text.size())
                    return std::nullopt;
                for (; digits < 3; ++digits)
                    millis *= 10;
            }
        }
    }
    const QDate date(year, month, day);
    if (!date.isValid() || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    const qint64 wallSeconds = (date.toJulianDay() - QDate(1970, 1, 1).toJulianDay()) * 86400
                             + hour * 3600 + minute * 60 + second;
    // Bars come in time order: reuse the last offset while the time stays in a
    // window checked to hold no zone change. Times near a change go to Qt.
    struct Window {
        long offset = 0;
        qint64 from = 1, to = 0; // UTC seconds; empty at first
    };
    thread_local Window window;
    qint64 utcSeconds = wallSeconds - window.offset;
    if (utcSeconds < window.from || utcSeconds > window.to) {
        const auto offset = localOffsetAt(utcSeconds);
        if (!offset)
            return std::nullopt;
        utcSeconds = wallSeconds - *offset;
        constexpr qint64 margin = 3 * 3600;
        const auto at = localOffsetAt(utcSeconds);
        const auto before = localOffsetAt(utcSeconds - margin);
        const auto after = localOffsetAt(utcSeconds + margin);
        if (at != offset || before != offset || after != offset)
            return std::nullopt;
        window = Window{*offset, utcSeconds - margin, utcSeconds + margin};
        // Widened to the zone's neighbouring changes (less the margin, at most
        // half a year each way) where the C library agrees at the new ends.
        const auto [from, to] = offsetSpan(utcSeconds);
        if (from < window.from && localOffsetAt(from) == offset)
            window.from = from;
        if (to > window.to && localOffsetAt(to) == offset)
            window.to = to;
    }
    return utcSeconds * 1000 + millis;
}

} // namespace

qint64 parseBarTime(const QString &text)
{
    if (text.isEmpty())
        return 0;
    if (const auto fast = parseLocalFast(Chars{text.constData(), nullptr, text.size()}))
        return *fast;
    return parseWithQt(text);
}

qint64 parseBarTime(std::string_view utf8)
{
    if (utf8.empty())
        return 0;
    for (const char c : utf8)
        if (static_cast<unsigned char>(c) >= 0x80) // other digits than ASCII ones: as the text
            return parseBarTime(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
    if (const auto fast = parseLocalFast(Chars{nullptr, utf8.data(), qsizetype(utf8.size())}))
        return *fast;
    return parseWithQt(QString::fromLatin1(utf8.data(), qsizetype(utf8.size())));
}

void KLineBar::setTime(const QString &text)
{
    I = BarTimeText(text);
    timeKey = parseBarTime(text);
}

void KLineBar::setTimeUtf8(std::string_view text)
{
    I = BarTimeText::fromUtf8(text);
    timeKey = parseBarTime(text);
}

KLineBar KLineBar::fromJson(const QJsonObject &o)
{
    using namespace jsonField;
    KLineBar bar;
    bar.setTime(readText(o, QLatin1StringView("I")));
    bar.O = readDouble(o, QLatin1StringView("O"));
    bar.H = readDouble(o, QLatin1StringView("H"));
    bar.L = readDouble(o, QLatin1StringView("L"));
    bar.C = readDouble(o, QLatin1StringView("C"));
    bar.Vl = readDouble(o, QLatin1StringView("Vl"));
    bar.D = readOptionalDouble(o, QLatin1StringView("D"));
    bar.A = readOptionalDouble(o, QLatin1StringView("A"));
    bar.V = readOptionalDouble(o, QLatin1StringView("V"));
    return bar;
}
