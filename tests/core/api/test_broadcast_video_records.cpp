/*
 * Checks how broadcast and video JSON becomes typed records, and how video times and addresses are
 * turned into text. JSON rows go through parsed and then the parser under test; the other rows
 * call their function directly. The two parsers treat a field of the wrong type differently:
 * broadcasts give an empty list, while a video page throws AppError.
 */
#include "core/api/MarketBroadcast.h"
#include "core/base/AppError.h"
#include "core/api/VideoItem.h"
#include "core/video/VideoTimeText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {
// Yields an array value for a top-level list and an object value for everything else, so text that
// fails to parse arrives as an empty object.
QJsonValue parsed(const char *json)
{
    return QJsonDocument::fromJson(json).isArray() ? QJsonValue(QJsonDocument::fromJson(json).array())
                                                   : QJsonValue(QJsonDocument::fromJson(json).object());
}
} // namespace

class TestBroadcastVideoRecords : public QObject {
    Q_OBJECT
private slots:
    void broadcastParsing_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("count");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("urls");
        QTest::addColumn<QString>("time");
        QTest::addColumn<qint64>("good");
        QTest::addColumn<bool>("hasLiked");
        // The number 2 among the image addresses is kept as the text "2", not dropped.
        QTest::newRow("lower-case keys")
            << QByteArray("[{\"quotesId\":7,\"message\":\"早盘\",\"imageUrls\":[\"http://a/1.png\",2],\"createTime\":\"09:30\",\"good\":5,\"hasLiked\":true}]")
            << 1 << qint64(7) << "早盘" << QStringList{"http://a/1.png", "2"} << "09:30" << qint64(5) << true;
        QTest::newRow("capitalised keys")
            << QByteArray("[{\"QuotesId\":8,\"Message\":\"午盘\",\"CreateTime\":\"13:00\",\"Good\":3}]")
            << 1 << qint64(8) << "午盘" << QStringList() << "13:00" << qint64(3) << false;
        // Unlike the id, message, time and good count, these two keys have no capitalised form:
        // ImageUrls and HasLiked are ignored, which leaves an empty list and false.
        QTest::newRow("imageUrls and hasLiked lower-case only")
            << QByteArray("[{\"quotesId\":9,\"ImageUrls\":[\"http://a/1.png\"],\"HasLiked\":true}]")
            << 1 << qint64(9) << "" << QStringList() << "" << qint64(0) << false;
        // After the C++ and JSON escapes are undone, the message still holds a literal backslash,
        // u and four hex digits. The parser has to decode that second layer to reach the two
        // characters.
        QTest::newRow("escaped message") << QByteArray("[{\"quotesId\":1,\"message\":\"\\\\u6d4b\\\\u8bd5!\"}]") << 1 << qint64(1)
                                         << "测试!" << QStringList() << "" << qint64(0) << false;
        // One bad entry empties the whole result: the first object is valid, yet the count is 0.
        QTest::newRow("id of the wrong type: nothing")
            << QByteArray("[{\"quotesId\":1},{\"quotesId\":\"2\"}]") << 0 << qint64(0) << "" << QStringList() << "" << qint64(0) << false;
        QTest::newRow("hasLiked of the wrong type: nothing")
            << QByteArray("[{\"quotesId\":1,\"hasLiked\":1}]") << 0 << qint64(0) << "" << QStringList() << "" << qint64(0) << false;
        QTest::newRow("imageUrls not a list: nothing")
            << QByteArray("[{\"quotesId\":1,\"imageUrls\":\"http://a\"}]") << 0 << qint64(0) << "" << QStringList() << "" << qint64(0) << false;
        QTest::newRow("not a list: nothing") << QByteArray("{\"quotesId\":1}") << 0 << qint64(0) << "" << QStringList() << "" << qint64(0) << false;
    }

    void broadcastParsing()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, count);
        const QList<MarketBroadcast> list = parseMarketBroadcasts(parsed(json.constData()));
        QCOMPARE(list.size(), count);
        // Rows with count 0 carry only placeholder values in the remaining columns, and first()
        // must not be called on an empty list.
        if (count == 0)
            return;
        const MarketBroadcast &b = list.first();
        QTEST(b.id, "id");
        QTEST(b.message, "message");
        QTEST(b.imageUrls, "urls");
        QTEST(b.createTime, "time");
        QTEST(b.good, "good");
        QTEST(b.hasLiked, "hasLiked");
    }

    void videoItem_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("cover");    // "<none>" for none
        QTest::addColumn<QString>("videoId");  // "<none>" for none
        // With both spellings present, title wins over name, img over cover, and videoid over
        // videoId.
        QTest::newRow("first keys") << QByteArray("{\"list\":[{\"vid\":1,\"title\":\"a\",\"name\":\"b\",\"img\":\"/c.png\",\"cover\":\"x\",\"videoid\":\"v1\",\"videoId\":\"v2\",\"cs\":3,\"good\":4}]}")
                                    << false << 1 << "a" << "/c.png" << "v1";
        QTest::newRow("second keys") << QByteArray("{\"list\":[{\"vid\":1,\"name\":\"b\",\"cover\":\"x\",\"videoId\":\"v2\"}]}") << false << 1 << "b"
                                     << "x" << "v2";
        QTest::newRow("bare list") << QByteArray("[{\"vid\":2}]") << false << 1 << "" << "<none>" << "<none>";
        // An object without the list key is an empty page, not an error.
        QTest::newRow("no list") << QByteArray("{\"rows\":[{\"vid\":2}]}") << false << 0 << "" << "" << "";
        // The text in cs fails the page as a whole, so the valid first entry is not returned
        // either.
        QTest::newRow("wrong type fails the page") << QByteArray("{\"list\":[{\"vid\":1},{\"vid\":2,\"cs\":\"many\"}]}") << true << 0 << ""
                                                   << "" << "";
    }

    void videoItem()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, fails);
        QFETCH(int, count);
        QList<VideoItem> page;
        try {
            page = parseVideoPage(parsed(json.constData()));
        } catch (const AppError &) {
            // Reaching the handler is right only for rows marked as failing; the check after the
            // block covers the opposite case, a failing row that did not throw. Exceptions of
            // other types are not caught here.
            QVERIFY(fails);
            return;
        }
        QVERIFY(!fails);
        QCOMPARE(page.size(), count);
        if (count == 0)
            return;
        QTEST(page.first().title, "title");
        QTEST(page.first().cover.value_or("<none>"), "cover");
        QTEST(page.first().videoId.value_or("<none>"), "videoId");
    }

    void videoTimes_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("0 s") << qint64(0) << "00:00";
        // Part seconds are cut off, not rounded: 59900 ms stays at 59 seconds.
        QTest::newRow("59.9 s") << qint64(59900) << "00:59";
        QTest::newRow("3599 s") << qint64(3599000) << "59:59";
        // From one hour on, an hours field without a leading zero appears, and minutes keep two
        // digits, as in 1:05:00 for 65 minutes.
        QTest::newRow("3600 s") << qint64(3600000) << "1:00:00";
        QTest::newRow("65 min") << qint64(3900000) << "1:05:00";
        QTest::newRow("negative") << qint64(-5) << "00:00";
    }

    void videoTimes()
    {
        QFETCH(qint64, ms);
        QTEST(videoTimeText(ms), "text");
    }

    void addressCut_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("shown");
        QTest::newRow("80 whole") << 80 << 80;
        // The limit applies to the kept part: 80 characters plus three dots make 83.
        QTest::newRow("81 cut") << 81 << 83;
    }

    void addressCut()
    {
        QFETCH(int, length);
        const QString url = QStringLiteral("http://x/") + QString(length - 9, QLatin1Char('a'));
        const QString shown = shortenedVideoUrl(url);
        QTEST(int(shown.size()), "shown");
        QVERIFY(shown.startsWith(url.left(80)));
        QCOMPARE(shown.endsWith("..."), length > 80);
    }

    void loggedAddressLosesItsQuery_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("logged");
        // A high surrogate with no low one after it is not valid UTF-16, so a conversion to
        // another encoding could alter it. The rows below expect it to come through unchanged when
        // it stands in the path.
        const QString surrogate(QChar(0xD800));
        QTest::newRow("query and fragment") << "https://v.example/a.mp4?auth_key=secret#t=3" << "https://v.example/a.mp4";
        QTest::newRow("plain") << "https://v.example/a.mp4" << "https://v.example/a.mp4";
        // The cut falls at whichever of ? and # comes first. Here that is the #, and the question
        // mark after it is part of the fragment.
        QTest::newRow("fragment first") << "https://v.example/a.mp4#t=3?auth_key=secret" << "https://v.example/a.mp4";
        QTest::newRow("unpaired surrogate in the path")
            << "https://v.example/a" + surrogate + ".mp4?auth_key=secret" << "https://v.example/a" + surrogate + ".mp4";
        QTest::newRow("unpaired surrogate in the query")
            << "https://v.example/a.mp4?auth_key=secret" + surrogate << "https://v.example/a.mp4";
    }
    void loggedAddressLosesItsQuery()
    {
        QFETCH(QString, url);
        QTEST(loggableVideoUrl(url), "logged");
    }
};

QTEST_GUILESS_MAIN(TestBroadcastVideoRecords)
#include "test_broadcast_video_records.moc"
