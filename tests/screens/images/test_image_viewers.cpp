/*
 * Opens the paged gallery and the single picture viewer in a shown window, with pictures served by
 * a local object storage server. init() uploads three PNGs, points the image host prefix at that
 * server and shows the router's view. The tests then steer by key, wheel and mouse, and poll with
 * waitUntil() because pictures load through the event loop. The gallery is a router page, so its
 * closing is seen in the router's depth, while the viewer's closing is seen by a QPointer that
 * turns null.
 */
#include "core/app/AppContext.h"
#include "core/app/Router.h"
#include "core/base/Settings.h"
#include "devserver/DevObjectStorage.h"
#include "screens/images/ImageGallery.h"
#include "screens/images/ImageViewer.h"
#include "core/images/ZoomImageView.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestSupport.h"

#include <QBuffer>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

namespace {
// Draws a zigzag whose colour and phase differ from picture to picture. With seed 0 the heights
// run 700, 500, 300 and then 700 again, and eight steps of 150 fill the width of 1200.
QByteArray picture(QColor colour, int seed)
{
    QImage image(1200, 800, QImage::Format_RGB32);
    image.fill(colour.darker(250));
    QPainter p(&image);
    p.setPen(QPen(colour, 12));
    for (int i = 0; i < 8; ++i)
        p.drawLine(i * 150, 700 - ((i + seed) % 3) * 200, (i + 1) * 150, 700 - ((i + seed + 1) % 3) * 200);
    // The painter must finish with the image before it is saved.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
} // namespace

class TestImageViewers : public QObject {
    Q_OBJECT

    std::unique_ptr<DevObjectStorage> m_storage;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<QMainWindow> m_window;
    QStringList m_urls;

    Router &router() { return m_context->get<Router>(); }

    ImageGallery *openGallery(const QStringList &urls, int index)
    {
        return openImageGallery(router(), urls, index);
    }

private slots:
    void init()
    {
        m_storage = std::make_unique<DevObjectStorage>();
        QVERIFY(m_storage->listen());
        // Must follow listen(), which settles the server's address.
        Settings::current().imageHostPrefix = m_storage->url();
        m_urls.clear();
        const QList<QColor> colours{QColor("#2196F3"), QColor("#EF4444"), QColor("#00C853")};
        for (int i = 0; i < 3; ++i) {
            m_storage->putObject(QStringLiteral("g/%1.png").arg(i), picture(colours[i], i));
            m_urls.append(m_storage->objectUrl(QStringLiteral("g/%1.png").arg(i)));
        }
        m_context = std::make_unique<AppContext>();
        AppContext::setInstance(m_context.get());
        // Lets the router treat the user as signed in when it opens /message.
        router().isUserLoggedIn = [] { return true; };
        m_window = std::make_unique<QMainWindow>();
        // The window takes ownership of the router's view, which is why cleanup() deletes the
        // window while the router still exists.
        m_window->setCentralWidget(router().view());
        m_window->resize(480, 800);
        m_window->show();
        // The page underneath: closing a gallery has to bring the router back to it at depth 1.
        router().go("/message");
    }
    void cleanup()
    {
        // Torn down from user to provider: the window with its pages, the context with its
        // services, and last the server they load from.
        m_window.reset();
        m_context.reset();
        AppContext::setInstance(nullptr);
        m_storage.reset();
        Settings::current() = Settings();
    }

    void galleryCountsPagesAndKeys()
    {
        // Indexes start at 0 and the counter at 1, so index 2 reads "3 / 3".
        ImageGallery *gallery = openGallery(m_urls, 2);
        QCOMPARE(router().currentPage(), gallery);
        QCOMPARE(router().currentLocation().path, QString("/message")); // the page has no route
        QVERIFY(gallery->counter());
        QCOMPARE(gallery->counter()->text(), QString("3 / 3"));
        QVERIFY(waitUntil([&] { return gallery->view(2)->state() == ZoomImageView::State::shown; }));
        QVERIFY(gallery->spinner(2)->isHidden());
        QTest::keyClick(gallery, Qt::Key_Left);
        QCOMPARE(gallery->current(), 1);
        QCOMPARE(gallery->counter()->text(), QString("2 / 3"));
        QTest::keyClick(gallery, Qt::Key_Right);
        QTest::keyClick(gallery, Qt::Key_Right); // no page past the last
        QCOMPARE(gallery->counter()->text(), QString("3 / 3"));
        QVERIFY(!saveScreenshot(m_window->grab().toImage(), "image_gallery").isEmpty());

        // Zooming stops at four times the fitted size.
        ZoomImageView *view = gallery->view(2);
        // An angle delta of 120 is one notch of a common wheel. Twenty notches are more than
        // enough to reach the limit.
        for (int i = 0; i < 20; ++i) {
            QWheelEvent wheel(QPointF(200, 300), view->mapToGlobal(QPointF(200, 300)), QPoint(), QPoint(0, 120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(view, &wheel);
        }
        QCOMPARE(view->zoom(), 4.0);
        // 4.0 × 0.01 would be 0.04, but the zoom does not fall below the fitted size, which is
        // 1.0.
        view->zoomBy(0.01);
        QCOMPARE(view->zoom(), 1.0);

        QTest::mouseClick(gallery->closeButton(), Qt::LeftButton);
        QCOMPARE(router().depth(), 1);
        QCOMPARE(router().currentLocation().path, QString("/message"));
    }

    void galleryStartIndexIsClamped_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("counter");
        // With three pictures, 9 becomes the last index, 2, and -4 becomes 0.
        QTest::newRow("past the end") << 9 << "3 / 3";
        QTest::newRow("negative") << -4 << "1 / 3";
    }
    void galleryStartIndexIsClamped()
    {
        QFETCH(int, index);
        QFETCH(QString, counter);
        ImageGallery *gallery = openGallery(m_urls, index);
        QCOMPARE(gallery->counter()->text(), counter);
    }

    void galleryOfOnePictureHasNoCounterAndAddressesStayAsGiven()
    {
        // A relative address is not completed here: it fails.
        ImageGallery *gallery = openGallery({"/g/0.png"}, 0);
        QVERIFY(!gallery->counter());
        QVERIFY(waitUntil([&] { return gallery->view(0)->state() == ZoomImageView::State::failed; }));
        QVERIFY(gallery->failure(0)->isVisible());
        // The failure widget is a container, so it is enough that one of its labels holds the
        // text.
        bool text = false;
        for (QLabel *label : gallery->failure(0)->findChildren<QLabel *>())
            text = text || label->text() == "图片加载失败";
        QVERIFY(text);
        QTest::keyClick(gallery, Qt::Key_Escape);
        QCOMPARE(router().depth(), 1);
    }

    void viewerCompletesTheAddressAndClosesOnEscape()
    {
        QWidget *page = router().currentPage();
        ImageViewer *viewer = openImageViewer(page, "/g/1.png");
        // Turns null when the viewer is deleted. That may happen after the key event has returned,
        // hence the wait below.
        QPointer<ImageViewer> alive(viewer);
        // Unlike the gallery, the viewer puts the image host prefix before a relative address.
        QCOMPARE(viewer->view()->address(), m_storage->url() + "/g/1.png");
        QVERIFY(waitUntil([&] { return viewer->view()->state() == ZoomImageView::State::shown; }));
        QVERIFY(!viewer->failureLabel()->isVisible());
        QVERIFY(!saveScreenshot(m_window->grab().toImage(), "image_viewer").isEmpty());
        QTest::keyClick(viewer, Qt::Key_Escape);
        QVERIFY(waitUntil([&] { return alive.isNull(); }));

        // init() uploads only g/0.png to g/2.png, so this address fails to load.
        ImageViewer *broken = openImageViewer(page, "/g/missing.png");
        QVERIFY(waitUntil([&] { return broken->failureLabel()->isVisible(); }));
        QCOMPARE(broken->failureLabel()->text(), QString("图片加载失败"));
        // A press outside the surface closes it.
        QPointer<ImageViewer> open(broken);
        QTest::mouseClick(broken, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QVERIFY(waitUntil([&] { return open.isNull(); }));
    }
};

QTEST_MAIN(TestImageViewers)
#include "test_image_viewers.moc"
