#include "core/api/ImageUrl.h"
#include "core/base/Settings.h"

#include <QTest>

class TestImageUrl : public QObject {
    Q_OBJECT

private slots:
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
        QTest::newRow("scheme-like but not web") << "ftp://x/a.png" << "https://img.example.cn/ftp://x/a.png";
    }
    void completesRelativeAddresses()
    {
        QFETCH(QString, address);
        QFETCH(QString, url);
        QCOMPARE(completeImageUrl(address), url);
    }

    // A relative address joined to the host's name must not reach another host:
    // such an address loads nothing (a thumbnail shows the broken picture).
    void relativeAddressesStayOnTheImageHost_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("url");
        QTest::newRow("dot after the host") << "https://img.example.cn" << ".x.example/a" << "https://img.example.cn/.x.example/a";
        QTest::newRow("at after the host") << "https://img.example.cn" << "@x.example/a" << "https://img.example.cn/@x.example/a";
        QTest::newRow("with a port") << "http://127.0.0.1:8000" << "/seed/a.png" << "http://127.0.0.1:8000/seed/a.png";
        QTest::newRow("prefix without a scheme") << "img.example.cn" << "/a.png" << "";
        QTest::newRow("a cut-off prefix") << "https:/" << "/evil.example/a" << "";
    }
    void relativeAddressesStayOnTheImageHost()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, address);
        QFETCH(QString, url);
        Settings::current().imageHostPrefix = prefix;
        QCOMPARE(completeImageUrl(address), url);
    }

    void imageHostCheck_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("onHost");
        QTest::newRow("the host") << "https://img.example.cn/a.png" << true;
        QTest::newRow("a longer name") << "https://img.example.cn.x.example/a" << false;
        QTest::newRow("a user part") << "https://img.example.cn@x.example/a" << false;
        QTest::newRow("another scheme") << "http://img.example.cn/a.png" << false;
        QTest::newRow("another port") << "https://img.example.cn:8443/a.png" << false;
        QTest::newRow("no URL") << "/a.png" << false;
    }
    void imageHostCheck()
    {
        QFETCH(QString, url);
        QFETCH(bool, onHost);
        QCOMPARE(isOnImageHost(url), onHost);
    }

    void splitsImgs_data()
    {
        QTest::addColumn<QString>("imgs");
        QTest::addColumn<QStringList>("addresses");
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("one") << "/a.png" << QStringList{"/a.png"};
        QTest::newRow("spaces, an empty part, absolute")
            << "  /a.png , ,https://x.cn/b.jpg" << QStringList{"/a.png", "https://x.cn/b.jpg"};
        QTest::newRow("only commas") << ",,," << QStringList{};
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
