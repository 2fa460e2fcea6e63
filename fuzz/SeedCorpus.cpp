// Writes the seed corpus of every fuzz target: lumeron-fuzz-seeds DIR makes
// DIR/<target>/ with a few inputs each, built from the devserver's own
// writers and series, and the reproducers of earlier findings.
#include "chart/alerts/PriceAlert.h"
#include "core/base/OrderedJson.h"
#include "core/link/NetSocketMessage.h"
#include "core/quotes/WatchStock.h"
#include "devserver/ChartPushWriter.h"
#include "devserver/ChartSeries.h"
#include "devserver/ChartSeriesBook.h"
#include "devserver/PacketWriter.h"
#include "fuzz/FuzzInput.h"
#include "host/PreferencesFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Set in main before the first seed function runs; write() places its files below it.
QDir root;

// Stores one seed as root/target/name and replaces an older file of that name. A failed open or a
// short write ends the process with status 1, so the callers check nothing.
void write(const QString &target, const QString &name, const QByteArray &bytes)
{
    // Succeeds when the directory is already there. A failure shows up as a failed open below.
    root.mkpath(target);
    QFile file(root.filePath(target + QLatin1Char('/') + name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        std::exit(1);
    }
}

// Puts a 16-bit length before each packet so that FuzzInput::frame() can take them apart again: a
// packet of 5 bytes takes 7. The writer cuts a packet above 65535 bytes.
QByteArray frames(const QList<QByteArray> &packets)
{
    FuzzInputWriter w;
    for (const QByteArray &p : packets)
        w.frame(p);
    return w.data();
}

// Builds a message for the packet writer. An argument left at nullopt leaves its field unset,
// which lets a seed leave out the request id, success or code.
NetSocketMessage envelope(const QString &action, std::optional<QJsonValue> body, std::optional<qint64> id = std::nullopt,
                          std::optional<bool> success = std::nullopt, std::optional<QString> code = std::nullopt)
{
    NetSocketMessage m;
    m.DoAction = action;
    m.Body = std::move(body);
    m.ClientRequestID = id;
    m.Success = success;
    m.Code = std::move(code);
    return m;
}

void packetCodecSeeds(ChartSeriesBook &book)
{
    const QString t = QStringLiteral("packet_codec");
    const NetSocketMessage reply = envelope(QStringLiteral("Login"), QJsonValue(QStringLiteral("{\"token\":\"t\"}")), 2, true);
    write(t, QStringLiteral("reply-plain"), frames(PacketWriter::packets(1, reply, {PayloadEncoding::Plain, 16384})));
    // first() needs a non-empty list, so the book must have at least one push for this code.
    const NetSocketMessage bars = book.fullPushes(QStringLiteral("sh600000")).first();
    write(t, QStringLiteral("push-raw-deflate"), frames(PacketWriter::packets(2, bars, {PayloadEncoding::RawDeflate, 16384})));
    write(t, QStringLiteral("push-zlib-chunks"), frames(PacketWriter::packets(3, bars, {PayloadEncoding::Zlib, 700})));
    // Three chunks in the order 2, 0, 1 with a repeated chunk 0.
    QList<QByteArray> chunks = PacketWriter::split(4, PacketWriter::envelopeJson(reply), 20);
    while (chunks.size() > 3)
        chunks.removeLast();
    // value() gives an empty array for an index past the end, so a split into fewer than three
    // chunks would yield empty frames instead of an assertion.
    write(t, QStringLiteral("chunks-out-of-order"), frames({chunks.value(2), chunks.value(0), chunks.value(0), chunks.value(1)}));
    const QByteArray odd = PacketWriter::envelopeJson(envelope(QStringLiteral("GetVersion"), QJsonValue(7)));
    // Six frames, five of them odd in their own way: 23 bytes without a header, a chunk index of 3
    // in a count of 2, a total of 40 announced whatever the payload's size, a JSON array in place
    // of an object, and a number as DoAction. The last one is a failed reply whose Body is an
    // object with its keys out of alphabetical order.
    write(t, QStringLiteral("mixed"),
          frames({QByteArray(23, 'x'), PacketWriter::header(5, 10, 10, 3, 2) + QByteArray(10, '{'),
                  PacketWriter::header(6, 40, qint32(odd.size()), 0, 1) + odd,
                  PacketWriter::split(7, "[1,2]", 100).first(), PacketWriter::split(8, "{\"DoAction\":5}", 100).first(),
                  PacketWriter::split(9, "{\"Success\":false,\"Body\":{\"b\":1,\"a\":2.50}}", 100).first()}));
    // The first campaign's reproducers: many incomplete messages of 65536
    // chunks each, and a large announced total carried by one byte.
    QList<QByteArray> tiny;
    // A thousand different ids, each with one chunk out of 65536, so not one of the messages can
    // complete.
    for (qint32 id = 100; id < 1100; ++id)
        tiny.append(PacketWriter::header(id, 1, 1, 0, 65536) + "{");
    write(t, QStringLiteral("repro-pending-memory"), frames(tiny));
    // Both announce 64 MiB and carry one byte. The first still waits for a second chunk, the other
    // claims to be whole, so the waiting and the finishing path each meet the mismatch.
    write(t, QStringLiteral("repro-announced-total"),
          frames({PacketWriter::header(1, 64 * 1024 * 1024, 1, 0, 2) + "x", PacketWriter::header(2, 64 * 1024 * 1024, 1, 0, 1) + "x"}));
}

// One push as fuzz_chart_push reads it: an operation byte below 200, the
// shape (kind and level), the code choice and the Body.
void chartPush(FuzzInputWriter &w, int kind, int level, int codeChoice, const QJsonValue &body)
{
    // The kind takes the low three bits and the level starts at bit 3, so kind 1 at level 2 gives
    // 1 | 16 | 0x80 = 0x91. A kind above 7 would spill into the level. The top bit of the code
    // byte marks a Body that is a string.
    w.u8(0).u8(uint8_t(kind | (level << 3) | 0x80)).u8(uint8_t(codeChoice | (body.isString() ? 0x80 : 0)));
    // A string goes in as its bare text, without JSON quotes; other values are written as JSON.
    // The bit set above is what tells the two apart.
    w.frame(body.isString() ? body.toString().toUtf8() : json::write(body));
}

// The position in the list is the number stored in the shape byte, and -1 means unknown. The calls
// further down pass these positions as plain numbers, so a reordered list would change what their
// seeds mean. Eight names fill the three bits.
int kindIndex(const QString &kind)
{
    const QStringList kinds = {"AllChanBars", "LastChangedKLine", "FenXingPoints", "FenXingPointsUpdate",
                               "ZhongShu",    "ZhongShuUpdate",   "LastWGHT",      "UpdateBuyALL"};
    return int(kinds.indexOf(kind));
}

void chartPushSeeds(ChartSeriesBook &book)
{
    const QString t = QStringLiteral("chart_push");
    FuzzInputWriter full;
    for (const NetSocketMessage &m : book.fullPushes(QStringLiteral("sh600000"))) {
        // A DoAction of "AllChanBars-3" splits into the kind and level 3. One without a dash has a
        // single part and is stored with level 0.
        const QStringList parts = m.DoAction.split(u'-');
        const int kind = kindIndex(parts.first());
        if (kind < 0 || (parts.size() > 1 && parts.at(1) != QLatin1String("3")))
            continue; // the day level is enough to start from
        chartPush(full, kind, parts.size() > 1 ? parts.at(1).toInt() : 0, 0, m.Body.value_or(QJsonValue()));
    }
    full.u8(202); // a checkpoint summary
    write(t, QStringLiteral("full-stock"), full.data());

    // Merges: 0..99, then 99 and 100; 10..19 then 5 and 6; then ten from 5.
    const auto barsFrom = [](qint64 first, int count) {
        QList<ChanBar> bars;
        for (int i = 0; i < count; ++i) {
            ChanBar b;
            b.I = first + i;
            b.B.C = 10 + i;
            b.B.setTime(QStringLiteral("2024-01-05"));
            bars.append(b);
        }
        return QJsonValue(QString::fromUtf8(chartPushWriter::bars(bars)));
    };
    FuzzInputWriter merges;
    chartPush(merges, 0, 1, 1, barsFrom(0, 100));
    // Bar 99 overlaps the end of the full list and 100 extends it.
    chartPush(merges, 1, 1, 1, barsFrom(99, 2));
    chartPush(merges, 0, 2, 2, barsFrom(10, 10));
    // Bars 5 and 6 lie wholly before the list, which starts at 10. The next push covers 5 to 14
    // and so overlaps its first half, 10 to 14.
    chartPush(merges, 1, 2, 2, barsFrom(5, 2));
    chartPush(merges, 1, 2, 2, barsFrom(5, 10));
    // In this seed no full list comes before this one for its level and code choice, so the change
    // arrives with nothing to merge into.
    chartPush(merges, 1, 3, 4, barsFrom(3, 1));
    merges.u8(201); // remove a stock
    write(t, QStringLiteral("merges"), merges.data());

    FuzzInputWriter odd;
    // Three shapes of a row: text on both sides of the comma, no comma at all, and nothing after
    // the comma.
    chartPush(odd, 7, 0, 0, QJsonArray{QStringLiteral("a,B1买"), QStringLiteral("none"), QStringLiteral("c,")});
    // Kind 6 is LastWGHT; its Body here is plain text that does not parse as JSON.
    chartPush(odd, 6, 3, 0, QJsonValue(QStringLiteral("grid 10.5")));
    chartPush(odd, 0, 3, 6, QJsonValue(QStringLiteral("[{\"I\":\"x\"}]"))); // a wrong type fails the push
    chartPush(odd, 2, 0, 3, QJsonArray{QJsonObject{{"C1", 4}, {"K2", QJsonObject{{"H", 1e9}}}}});
    write(t, QStringLiteral("odd-bodies"), odd.data());
}

// Falls back to UTF-8 where Qt has no GBK converter, so the seed is still written there, though
// with other bytes for the Chinese names.
QByteArray gbk(const QString &text)
{
    QStringEncoder encoder("GBK");
    return encoder.isValid() ? QByteArray(encoder.encode(text)) : text.toUtf8();
}

// Makes one answer line in the quote service's form. Fields that are not set stay "0", and the
// market prefix is dropped for field 2: "sh600000" gives "600000".
QString quoteLine(const QString &code, const QString &name, const QString &price, const QString &volume)
{
    // Fifty fields, so the highest index set below, 38, is in range.
    QStringList f(50, QStringLiteral("0"));
    f[1] = name;
    f[2] = code.mid(2);
    f[3] = price;
    f[4] = QStringLiteral("10.40");
    f[5] = QStringLiteral("10.45");
    f[6] = volume;
    f[31] = QStringLiteral("0.10");
    f[32] = QStringLiteral("0.96");
    f[33] = QStringLiteral("10.60");
    f[34] = QStringLiteral("10.30");
    f[37] = QStringLiteral("12345.6");
    f[38] = QStringLiteral("0.15");
    // arg() with two arguments fills both places in one pass, so a %1 inside a name would be left
    // as it is.
    return QStringLiteral("v_%1=\"%2\";\n").arg(code, f.join(u'~'));
}

void quoteSeeds()
{
    const QString t = QStringLiteral("quote_lines");
    // The second stock has "-" as its price and an empty volume, next to a line with ordinary
    // numbers.
    write(t, QStringLiteral("two-stocks-gbk"),
          gbk(quoteLine("sh600000", QStringLiteral("浦发银行"), "10.50", "123456")
              + quoteLine("sz000001", QStringLiteral("平安银行"), "-", "")));
    // An upper-case market prefix, and a name in UTF-8 where the service sends GBK.
    write(t, QStringLiteral("utf8"), quoteLine("SH600519", QStringLiteral("贵州茅台"), "1700.00", "99").toUtf8());
    write(t, QStringLiteral("garbled-name"), QByteArray("v_sh600000=\"1~\xc3\xa4\xc3\xb6\xc3\xbc~600000~1~1~1~1\";"));
    // Three fields, far fewer than a full line, followed by a variable that names no stock.
    write(t, QStringLiteral("short-line"), QByteArray("v_sh600000=\"1~a~600000\";v_pv_none_match=\"1\";"));
    // The first campaign's reproducer: a volume that overflows once scaled.
    write(t, QStringLiteral("repro-unsavable-quote"), QByteArray("v_sh600000=\"1~a~600000~1~1~1~1e307\";"));
}

// Saves through PreferencesFile and reads the bytes back, so the seeds follow the real file format
// when it changes. The directory is deleted on return, which is why the content is returned and
// not the path.
QByteArray preferences(const QVariantMap &values)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.json"));
    PreferencesFile(path).save(values);
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void storedRecordSeeds()
{
    const QString t = QStringLiteral("stored_records");
    WatchStock row;
    row.code = QStringLiteral("sh600000");
    row.name = QStringLiteral("浦发银行");
    row.price = 10.5;
    row.volume = 1.5e9;
    row.addedAt = 1704441600000;
    // Has nothing but a code, so its record shows how the defaults of a stock without a quote are
    // stored.
    WatchStock fresh;
    fresh.code = QStringLiteral("sz000001");
    OrderedJsonArray rows;
    rows.append(row.toJson()).append(fresh.toJson());
    PriceAlert alert;
    alert.id = QStringLiteral("1704441600000");
    alert.code = QStringLiteral("sh600000");
    alert.price = 11.2;
    alert.createdAt = 1704441600000;
    // A copy, so code, price and creation time stay the same. The notification time set below is
    // 100 seconds after the creation.
    PriceAlert floor = alert;
    floor.id = QStringLiteral("1704441600001");
    floor.type = QStringLiteral("down");
    floor.lastNotifiedAt = 1704441700000;
    OrderedJsonArray alerts;
    alerts.append(alert.toJson()).append(floor.toJson());
    const QString p = QStringLiteral("rudazar_");
    // The records are JSON text inside string values, not nested objects, so a reader parses
    // twice: the file first, then each value.
    QVariantMap all{
        {p + "stock_list", QString::fromUtf8(rows.toJson())},
        {p + "alerts", QString::fromUtf8(alerts.toJson())},
        {p + "kline_view_settings", QStringLiteral("{\"period\":\"30m\",\"period2\":\"1m\"}")},
        {p + "token", QStringLiteral("tok-123")},
        {p + "user_info", QStringLiteral("{\"phone\":\"13800000000\",\"token\":\"tok-123\",\"codeCount\":2,"
                                         "\"maxCodeCount\":10,\"personId\":7,\"account\":\"小明\",\"yaoqin\":1}")},
        {p + "admin_info", QStringLiteral("{\"account\":\"admin\",\"token\":\"adm\",\"permissionIds\":\"1,2,3\"}")},
        {p + "last_phone", QStringLiteral("13800000000")},
        {p + "ai_cache_sh600000", QStringLiteral("{\"analysisDate\":\"2024-01-05\"}")},
    };
    write(t, QStringLiteral("all-keys"), preferences(all));
    // The file itself is well-formed and the faults sit inside the values: list entries of the
    // wrong type, an array for an object, JSON that breaks off, and a number where the other seed
    // has text.
    write(t, QStringLiteral("wrong-kinds"),
          preferences({{p + "stock_list", QStringLiteral("[1,\"x\",{\"code\":5}]")},
                       {p + "alerts", QStringLiteral("[{\"id\":\"1\",\"price\":\"x\"},{\"price\":1e308}]")},
                       {p + "user_info", QStringLiteral("[]")},
                       {p + "admin_info", QStringLiteral("{bad")},
                       {p + "kline_view_settings", QVariant(qint64(3))}}));
    // Written directly, since preferences() saves complete files. The outer brace is never closed.
    write(t, QStringLiteral("not-json"), QByteArray("{\"rudazar_alerts\":{\"type\":\"text\",\"value\":\"[]\"}"));
}

// Each input here has the same order: two numbers, the bars, the stroke points, the zones, the
// alerts, then operation bytes to the end. The lists start with their count, so one value too many
// or too few shifts the meaning of all that follows.
void paintSeeds()
{
    const QString t = QStringLiteral("chart_paint");
    const ChartSeries series(3, 7, 12.5, QDateTime(QDate(2024, 1, 5), QTime(15, 0)), 120);
    const auto barsOf = [](FuzzInputWriter &w, const QList<ChanBar> &bars) {
        // The writer stores the count as it is, but FuzzInput::below() reduces it by its bound, so
        // a count at or above the reader's bound would decode to a smaller one.
        w.below(int(bars.size()));
        for (int i = 0; i < bars.size(); ++i) {
            const ChanBar &b = bars.at(i);
            w.flag(true).number(b.B.O).number(b.B.H).number(b.B.L).number(b.B.C).number(b.B.Vl);
            // Bits 1, 2 and 4 say which of D, A and V follow, in that order. With D and V but no A
            // the byte is 1 | 4 | 8 = 13 and two numbers come next. Writing an absent one as 0
            // would put the reader out of step.
            w.u8(uint8_t((b.B.D ? 1 : 0) | (b.B.A ? 2 : 0) | (b.B.V ? 4 : 0) | 8));
            if (b.B.D)
                w.number(*b.B.D);
            if (b.B.A)
                w.number(*b.B.A);
            if (b.B.V)
                w.number(*b.B.V);
            w.number(b.H).number(b.L).u8(3); // daily times
        }
    };
    // Writes a point at a bar index. The flag after the index says whether a price follows; when
    // it does, the same price is written twice.
    const auto pointAt = [](FuzzInputWriter &w, int bar, bool top, std::optional<double> price) {
        w.flag(top).below(bar).flag(price.has_value());
        if (price)
            w.number(*price).number(*price);
        w.flag(top).u8(1).u8(3).flag(false).flag(true).u8(0);
    };
    // A day series with strokes, two zones, two alerts; paints between view changes.
    FuzzInputWriter w;
    w.below(600).below(400);
    barsOf(w, series.bars());
    w.below(6);
    // Points at bars 10, 28, 46, 64, 82 and 100, top and bottom in turn, starting with a top.
    for (int i = 0; i < 6; ++i)
        pointAt(w, 10 + 18 * i, i % 2 == 0, std::nullopt);
    w.below(2);
    // The zones take bars 20 and 30, then 60 and 70. Each has two points of its own and two
    // optional ones, whose top flags are swapped in the second zone.
    for (int z = 0; z < 2; ++z) {
        w.below(2);
        pointAt(w, 20 + 40 * z, true, std::nullopt);
        pointAt(w, 30 + 40 * z, false, std::nullopt);
        w.flag(true);
        pointAt(w, 20 + 40 * z, z == 0, std::nullopt);
        w.flag(true);
        pointAt(w, 30 + 40 * z, z != 0, std::nullopt);
    }
    // Two alerts of three values each, at 14 and at 9, with opposite first flags.
    w.below(2).flag(true).number(14).flag(true).flag(false).number(9).flag(true);
    // An operation byte is followed by its own numbers: one after 1, two after 2 and 3, none after
    // 0, 7 and 8.
    w.u8(0).u8(1).number(1.6).u8(3).number(200).number(150).u8(0).u8(8).u8(7).u8(0).u8(2).number(-300).number(7).u8(0);
    write(t, QStringLiteral("day-series"), w.data());

    // The first campaign's reproducers: a volume of -1e12 among volumes of
    // 1,000 on the volume pane, and a stroke to a fractal point at 1e9.
    QList<ChanBar> flat;
    for (int i = 0; i < 11; ++i) {
        ChanBar b;
        b.I = i;
        b.B.O = b.B.C = 10;
        b.B.H = 11;
        b.B.L = 9;
        // Ten equal volumes and one that is a billion times larger and negative, while the prices
        // stay between 9 and 11.
        b.B.Vl = i == 10 ? -1e12 : 1000;
        flat.append(b);
    }
    FuzzInputWriter volume;
    volume.below(400).below(300);
    barsOf(volume, flat);
    // No stroke points, no zones and no alerts, then two operations.
    volume.below(0).below(0).below(0).u8(8).u8(0);
    write(t, QStringLiteral("repro-negative-volume"), volume.data());
    FuzzInputWriter stroke;
    stroke.below(400).below(300);
    // Back to an ordinary volume, so that in the next two seeds the far point is the one extreme
    // value.
    flat.last().B.Vl = 1000;
    barsOf(stroke, flat);
    stroke.below(2);
    pointAt(stroke, 2, false, std::nullopt);
    pointAt(stroke, 8, true, 1e9);
    stroke.below(0).below(0).u8(0);
    write(t, QStringLiteral("repro-far-point"), stroke.data());
    // This campaign's: a stroke that starts at a point 1e18 px away.
    FuzzInputWriter fromFar;
    fromFar.below(400).below(300);
    barsOf(fromFar, flat);
    fromFar.below(2);
    // The far point comes first here, so the stroke starts outside the view and runs into it; the
    // seed before has it at the other end.
    pointAt(fromFar, 2, true, 1e18);
    pointAt(fromFar, 8, false, std::nullopt);
    fromFar.below(0).below(0).u8(0);
    write(t, QStringLiteral("repro-stroke-from-far-point"), fromFar.data());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The directory is the one argument. A wrong count ends with status 2 before anything is
    // written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: lumeron-fuzz-seeds DIR\n");
        return 2;
    }
    root = QDir(QString::fromLocal8Bit(argv[1]));
    // Makes the directory itself, with missing parents.
    root.mkpath(QStringLiteral("."));
    // Shared by the two functions that take it, so the packet seeds and the chart pushes draw on
    // the same book.
    ChartSeriesBook book(3);
    packetCodecSeeds(book);
    chartPushSeeds(book);
    quoteSeeds();
    storedRecordSeeds();
    paintSeeds();
    return 0;
}
