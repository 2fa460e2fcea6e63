/*
 * Runs the image loader against a local object storage that is created anew for each test, and
 * checks the size, colour and number of downloads of what comes back. The pictures are made in
 * memory, as JPEG through Qt or as BMP byte by byte, stored under a key and loaded through the
 * address the storage gives for it. outcomeOf() drives each load to its end and holds either the
 * value or an error text.
 */
#include "core/app/AppContext.h"
#include "core/images/ImageLoader.h"
#include "devserver/DevObjectStorage.h"
#include "tests/support/TestSupport.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

namespace {
QByteArray jpeg(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // JPEG is lossy, so a plain colour may come back slightly changed. The red check on such a
    // picture therefore allows a margin.
    image.save(&buffer, "JPG", 80);
    return bytes;
}

// A 24-bit BMP, grey with its left quarter red; top-down ones store their
// rows first to last, with a negative height.
QByteArray bmp(QSize size, bool topDown)
{
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes (15 +
    // 3) & ~3 = 16, while 400 needs 1200 and gets no padding.
    const int row = (size.width() * 3 + 3) & ~3;
    QByteArray out;
    // Writes the low byte first, as BMP wants its numbers: 54 in four bytes becomes 36 00 00 00.
    const auto put = [&out](quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.append(char((value >> (8 * i)) & 0xff));
    };
    out.append("BM");
    // The pixels start at byte 54, after 14 bytes of file header and 40 of info header, so the
    // file size is 54 plus all padded rows.
    put(54 + row * size.height(), 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(quint32(size.width()), 4);
    // The cast keeps the two's complement bits of a negative height: -300 is written as d4 fe ff
    // ff.
    put(quint32(topDown ? -size.height() : size.height()), 4);
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(quint32(row * size.height()), 4);
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    QByteArray line(row, char(0x80));
    // At a width of 400 the first 100 pixels turn red. The length 3 is given because the bytes
    // begin with zero, where a plain C string would end.
    for (int x = 0; x < size.width() / 4; ++x)
        line.replace(x * 3, 3, QByteArray("\x00\x00\xff", 3)); // blue, green, red
    // All rows are alike, so the picture looks the same whichever way the rows are stored.
    for (int y = 0; y < size.height(); ++y)
        out.append(line);
    return out;
}

// Starts both loads before awaiting either, so the second request comes while the first is under
// way and one download has to serve two sizes. The loader is held by reference and must outlive
// the task.
QCoro::Task<QList<QImage>> loadTogether(ImageLoader &loader, QString url)
{
    QCoro::Task<QImage> a = loader.load(url, QSize(100, 100), ImageFit::cover);
    QCoro::Task<QImage> b = loader.load(url, QSize(300, 100), ImageFit::contain);
    const QImage first = co_await std::move(a);
    const QImage second = co_await std::move(b);
    co_return QList<QImage>{first, second};
}
} // namespace

class TestImageLoader : public QObject {
    Q_OBJECT

    std::unique_ptr<DevObjectStorage> m_storage;

private slots:
    void init()
    {
        m_storage = std::make_unique<DevObjectStorage>();
        QVERIFY(m_storage->listen());
    }
    void cleanup() { m_storage.reset(); }

    void decodesAtTheShownSizeWithOneDownload()
    {
        m_storage->putObject("p/wide.jpg", jpeg(QSize(4000, 3000), Qt::red));
        ImageLoader loader;
        const Outcome<QList<QImage>> both = outcomeOf(loadTogether(loader, m_storage->objectUrl("p/wide.jpg")));
        QVERIFY2(both.ok(), qPrintable(both.error.value_or(QString())));
        // Covering 100x100 scales 4000x3000 by 1/30 to 133x100, and the extra width is cut off.
        QCOMPARE(both.value->at(0).size(), QSize(100, 100)); // filled and cropped
        // In a 300x100 box the height is the limit: 4000 * 100 / 3000 gives a width of 133.
        QCOMPARE(both.value->at(1).size(), QSize(133, 100)); // whole inside
        QCOMPARE(loader.downloadsStarted(), 1);
        QCOMPARE(QColor(both.value->at(0).pixel(50, 50)).red() > 200, true);

        // Decoded pictures come from the cache; nothing is ever enlarged.
        QVERIFY(outcomeOf(loader.load(m_storage->objectUrl("p/wide.jpg"), QSize(100, 100), ImageFit::cover)).ok());
        m_storage->putObject("p/small.jpg", jpeg(QSize(40, 30), Qt::blue));
        const Outcome<QImage> small = outcomeOf(loader.load(m_storage->objectUrl("p/small.jpg"), QSize(400, 300), ImageFit::contain));
        QCOMPARE(small.value->size(), QSize(40, 30));
        // One download for each address; the repeated load of the wide picture added none.
        QCOMPARE(loader.downloadsStarted(), 2);
    }

    // Whatever the reader can tell of a picture before decoding it, the
    // picture comes out no larger than asked.
    void decodesNoLargerThanAsked_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("fit");
        QTest::addColumn<QSize>("expected");
        QTest::addColumn<bool>("redLeftEdge"); // the whole width was scaled in, not a middle cut out
        const QByteArray topDown = bmp(QSize(400, 300), true);
        const QByteArray bottomUp = bmp(QSize(400, 300), false);
        QTest::newRow("top-down BMP, contain") << topDown << int(ImageFit::contain) << QSize(100, 75) << true;
        // Scaled to cover, 400x300 becomes 133x100 with about 33 red columns. Cutting some 16 from
        // each side leaves about 17 red ones at the left edge. A 100-pixel middle cut from the
        // unscaled picture would start at column 150, past the red.
        QTest::newRow("top-down BMP, cover") << topDown << int(ImageFit::cover) << QSize(100, 100) << true;
        QTest::newRow("bottom-up BMP, contain") << bottomUp << int(ImageFit::contain) << QSize(100, 75) << true;
        QTest::newRow("bottom-up BMP, cover") << bottomUp << int(ImageFit::cover) << QSize(100, 100) << true;
        QTest::newRow("JPEG, contain") << jpeg(QSize(400, 300), Qt::green) << int(ImageFit::contain) << QSize(100, 75)
                                       << false;
    }
    void decodesNoLargerThanAsked()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, fit);
        QFETCH(QSize, expected);
        QFETCH(bool, redLeftEdge);
        m_storage->putObject("p/picture", bytes);
        ImageLoader loader;
        const Outcome<QImage> r = outcomeOf(loader.load(m_storage->objectUrl("p/picture"), QSize(100, 100), ImageFit(fit)));
        QVERIFY2(r.ok(), qPrintable(r.error.value_or(QString())));
        QCOMPARE(r.value->size(), expected);
        // Column 2 lies well inside the red band, and BMP stores colours without loss, so the
        // comparison can be exact.
        QCOMPARE(QColor(r.value->pixel(2, expected.height() / 2)) == QColor(Qt::red), redLeftEdge);
    }

    void refusesWhatItCannotShow_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("relative") << "/p/a.jpg";
        QTest::newRow("not web") << "file:///etc/passwd";
        QTest::newRow("missing") << "missing";
        QTest::newRow("not a picture") << "text";
        QTest::newRow("over 32 MiB") << "huge";
    }
    void refusesWhatItCannotShow()
    {
        QFETCH(QString, address);
        m_storage->putObject("p/text.jpg", "no picture here");
        // One byte over the limit is the smallest size that must be refused.
        m_storage->putObject("p/huge.jpg", QByteArray(ImageLoader::maxDownloadBytes + 1, 'x'));
        QString url = address;
        // These three words name a key in the storage, of which "missing" is never put there. The
        // other addresses go to the loader as they stand.
        if (address == "missing" || address == "text" || address == "huge")
            url = m_storage->objectUrl("p/" + address + ".jpg");
        ImageLoader loader;
        const Outcome<QImage> r = outcomeOf(loader.load(url, QSize(100, 100), ImageFit::cover));
        // Whatever the cause, the caller sees the same text. A load that succeeded would give an
        // empty string here and fail the comparison.
        QCOMPARE(r.error.value_or(QString()), QString("图片加载失败"));
    }
};

QTEST_GUILESS_MAIN(TestImageLoader)
#include "test_image_loader.moc"
