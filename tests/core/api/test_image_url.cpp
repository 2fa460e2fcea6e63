/*
 * Checks the path of a picture address in both directions: completeImageUrl puts a relative
 * address on the configured image host, and stripImageHost reduces a full one to the form that is
 * saved. isOnImageHost decides whether an address belongs to that host, and imageAddresses splits
 * a stored list into single addresses. The host comes from the shared Settings, which init and
 * cleanup set and reset.
 */
#include "core/api/ImageUrl.h"
#include "core/base/Settings.h"

#include <QTest>

class TestImageUrl : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around each data row as well as each plain test, so a prefix
    // changed inside a test does not reach the next one.
    void init() { Settings::current().imageHostPrefix = "https://img.example.cn"; }
    void cleanup() { Settings::current() = Settings(); }

    void completesRelativeAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("url");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("https") << "https://other.cn/a.png" << "https://other.cn/a.png";
        QTest::newRow("http") << "http://other.cn/a.png" << "http://other.cn/a.png";
        QTest::newRow("stored form") << "/upload/1/a.png" << "https://img.example.cn/upload/1/a.png";
        // "a.png" joined directly would name the host "img.example.cna.png".
        QTest::newRow("no leading slash") << "a.png" << "https://img.example.cn/a.png";
        // Only http and https addresses pass through as they are; another scheme is handled like a
        // relative path and ends up below the image host.
        QTest::newRow("scheme-like but not web") << "ftp://x/a.png" << "https://img.example.cn/ftp://x/a.png";
        // Joined without the "/", these would name other hosts.
        QTest::newRow("a host's tail") << ".x.example/a" << "https://img.example.cn/.x.example/a";
        QTest::newRow("a user part") << "@x.example/a" << "https://img.example.cn/@x.example/a";
        QTest::newRow("a port") << ":8443/a" << "https://img.example.cn/:8443/a";
    }
    void completesRelativeAddresses()
    {
        QFETCH(QString, address);
        QFETCH(QString, url);
        QCOMPARE(completeImageUrl(address), url);
    }

    void onlyTheImageHostCounts_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("onHost");
        QTest::newRow("the host") << "https://img.example.cn/a.png" << true;
        // Host names ignore case, so a plain text comparison with the prefix would wrongly refuse
        // this one.
        QTest::newRow("upper case") << "https://IMG.example.cn/a.png" << true;
        QTest::newRow("a longer host") << "https://img.example.cn.x.example/a" << false;
        // Everything before the @ is user information, so the real host here is x.example although
        // the text begins with the whole prefix.
        QTest::newRow("a user part") << "https://img.example.cn@x.example/a" << false;
        // The host does match here, but an address carrying a user part is still refused.
        QTest::newRow("the host as the user") << "https://x.example@img.example.cn/a" << false;
        QTest::newRow("another port") << "https://img.example.cn:8443/a" << false;
        QTest::newRow("another scheme") << "http://img.example.cn/a" << false;
        QTest::newRow("relative") << "/a.png" << false;
    }
    void onlyTheImageHostCounts()
    {
        QFETCH(QString, url);
        QFETCH(bool, onHost);
        QCOMPARE(isOnImageHost(url), onHost);
    }

    // A prefix that names no host completes nothing: no relative picture loads.
    void aPrefixWithoutAHostCompletesNothing()
    {
        // Without a scheme and "//" the text reads as a path, so the prefix has no host even
        // though it looks like one. Absolute addresses do not depend on it and still pass.
        Settings::current().imageHostPrefix = "img.example.cn";
        QCOMPARE(completeImageUrl("/a.png"), QString());
        QCOMPARE(completeImageUrl("https://other.cn/a.png"), QString("https://other.cn/a.png"));
    }

    void stripsOnlyTheImageHosts_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("saved");
        QTest::newRow("image host, https") << "https://img.example.cn/upload/a.png" << "/upload/a.png";
        // The configured prefix is https, yet the http form of the same host is stripped as well.
        QTest::newRow("image host, http") << "http://img.example.cn/upload/a.png" << "/upload/a.png";
        QTest::newRow("second host, https") << "https://cdn.example.cn/b.jpg" << "/b.jpg";
        QTest::newRow("second host, http") << "http://cdn.example.cn/b.jpg" << "/b.jpg";
        // A host whose name only begins like the image host is another host.
        QTest::newRow("longer host name") << "https://img.example.cn.x.example/a" << "https://img.example.cn.x.example/a";
        QTest::newRow("port after the host") << "https://img.example.cn:8443/a" << "https://img.example.cn:8443/a";
        // There is no path to save here, so the address stays whole instead of becoming empty.
        QTest::newRow("the bare base") << "https://img.example.cn" << "https://img.example.cn";
        QTest::newRow("another host") << "https://other.cn/a.png" << "https://other.cn/a.png";
        QTest::newRow("already relative") << "/upload/a.png" << "/upload/a.png";
        QTest::newRow("empty") << "" << "";
    }
    void stripsOnlyTheImageHosts()
    {
        QFETCH(QString, address);
        QFETCH(QString, saved);
        // This prefix ends in a slash and the first one does not; the saved form keeps its leading
        // slash either way, as in "/b.jpg".
        Settings::current().secondImageHostPrefix = "https://cdn.example.cn/";
        QCOMPARE(stripImageHost(address), saved);
        // What is saved completes to a loadable address on the image host again.
        if (saved.startsWith('/'))
            QVERIFY(completeImageUrl(saved).startsWith("https://img.example.cn/"));
    }

    void splitsImgs_data()
    {
        QTest::addColumn<QString>("imgs");
        QTest::addColumn<QStringList>("addresses");
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("one") << "/a.png" << QStringList{"/a.png"};
        // Parts are trimmed before the empty check, so the lone space between the two commas is
        // dropped.
        QTest::newRow("spaces, an empty part, absolute")
            << "  /a.png , ,https://x.cn/b.jpg" << QStringList{"/a.png", "https://x.cn/b.jpg"};
        QTest::newRow("only commas") << ",,," << QStringList{};
    }

    void splitsBroadcastImgsAtTheBar()
    {
        // The given separator replaces the comma. The four parts are "/a.png", a blank, "/b.png"
        // and an empty end, and two remain. The extra parentheses stop the macro from splitting
        // its arguments at the comma inside the braces.
        QCOMPARE(imageAddresses(" /a.png | |/b.png|", u'|'), (QStringList{"/a.png", "/b.png"}));
        // With the bar as separator a comma is ordinary text, so this stays one address.
        QCOMPARE(imageAddresses("/a.png,/b.png", u'|'), QStringList{"/a.png,/b.png"});
    }
    void splitsImgs()
    {
        QFETCH(QString, imgs);
        QFETCH(QStringList, addresses);
        QCOMPARE(imageAddresses(imgs), addresses);
    }
};

QTEST_GUILESS_MAIN(TestImageUrl)
#include "test_image_url.moc"
