/*
 * Opens the picture dialog over a real window and lets it load from a development object storage.
 * Before each test the storage starts and its address becomes the image host prefix in the shared
 * settings; then come the application context and the window. One test zooms, drags and closes
 * with Escape, the other asks for an object that was never stored and closes with a press beside
 * the picture.
 */
#include "admin/common/AdminPictureDialog.h"
#include "core/app/AppContext.h"
#include "core/base/Settings.h"
#include "core/images/ZoomImageView.h"
#include "devserver/DevObjectStorage.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestSupport.h"

#include <QBuffer>
#include <QLabel>
#include <QPainter>
#include <QTest>

class TestAdminPictureDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<DevObjectStorage> m_storage;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<QWidget> m_window;

private slots:
    void init()
    {
        m_storage = std::make_unique<DevObjectStorage>();
        QVERIFY(m_storage->listen());
        Settings::current().imageHostPrefix = m_storage->url();
        QImage image(800, 600, QImage::Format_RGB32);
        image.fill(QColor("#2196F3"));
        // The rectangle sits off centre so that moving the picture changes pixels; on a plain fill
        // the drag could not be seen. The temporary painter ends with this statement, before the
        // image is saved.
        QPainter(&image).fillRect(100, 100, 300, 200, QColor("#EF4444"));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        m_storage->putObject(QStringLiteral("q/1.png"), bytes);
        m_context = std::make_unique<AppContext>();
        // The instance is a raw pointer while m_context keeps the ownership, so cleanup has to
        // clear it.
        AppContext::setInstance(m_context.get());
        m_window = std::make_unique<QWidget>();
        m_window->resize(900, 700);
        m_window->show();
    }
    void cleanup()
    {
        // Torn down in the reverse order of init, so the window does not outlive the context and
        // storage it was shown with.
        m_window.reset();
        m_context.reset();
        AppContext::setInstance(nullptr);
        m_storage.reset();
        // The settings are shared by the whole process; without this the next test would start
        // with the address of a storage that is gone.
        Settings::current() = Settings();
    }

    void showsZoomsAndPansThePicture()
    {
        AdminPictureDialog *dialog = showAdminPictureDialog(m_window.get(), "/q/1.png");
        QCOMPARE(dialog->view()->address(), m_storage->url() + "/q/1.png");
        QVERIFY(waitUntil([&] { return dialog->view()->state() == ZoomImageView::State::shown; }));
        QVERIFY(dialog->view()->isVisible());
        QVERIFY(!dialog->failureLabel()->isVisible());
        QVERIFY(dialog->view()->width() <= ModalCard::cardMaxWidth);

        ZoomImageView *view = dialog->view();
        const QPointF centre = QRectF(view->rect()).center();
        // An angle of 120 is one notch of an ordinary mouse wheel, turned forward.
        QWheelEvent wheel(centre, view->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view, &wheel);
        QVERIFY(view->zoom() > 1);
        // Taken after the zoom, so a difference from the later grab comes from the drag.
        const QImage before = view->grab().toImage();
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        QTest::mouseMove(view, centre.toPoint() + QPoint(60, 40));
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, centre.toPoint() + QPoint(60, 40));
        QVERIFY(view->grab().toImage() != before); // the picture moved
        QVERIFY(!saveScreenshot(m_window->grab().toImage(), "admin_picture_dialog").isEmpty());

        // QPointer turns null when its object is destroyed, so the wait proves that the dialog is
        // deleted and not merely hidden.
        QPointer<AdminPictureDialog> open(dialog);
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(waitUntil([&] { return open.isNull(); }));
    }

    void aMissingPictureSaysSoAndAnOutsidePressCloses()
    {
        AdminPictureDialog *dialog = showAdminPictureDialog(m_window.get(), "/q/missing.png");
        QVERIFY(waitUntil([&] { return dialog->failureLabel()->isVisible(); }));
        QCOMPARE(dialog->failureLabel()->text(), QString("图片加载失败"));
        QVERIFY(!dialog->view()->isVisible());
        QPointer<AdminPictureDialog> open(dialog);
        QTest::mouseClick(dialog, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QVERIFY(waitUntil([&] { return open.isNull(); }));
        // Without a parent window no dialog is made and the result is null.
        QVERIFY(!showAdminPictureDialog(nullptr, "/q/1.png"));
    }
};

QTEST_MAIN(TestAdminPictureDialog)
#include "test_admin_picture_dialog.moc"
