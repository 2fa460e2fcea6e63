/*
 * Shows one remote picture in a box and follows it through the states empty, loading, shown and
 * failed. A load starts when the widget is visible and its size in device pixels differs from the
 * last one requested, so setting an address, showing and resizing all lead to startLoad(). Each
 * load carries a generation number, and a result whose number is no longer current is dropped.
 * setState() is the one place that changes the state, repaints and tells listeners.
 */
#include "core/images/RemoteImage.h"

#include "core/app/AppContext.h"
#include "core/base/Spawn.h"
#include "core/ui/LineIcon.h"
#include "core/ui/ProgressSpinner.h"
#include "core/ui/Theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

RemoteImage::RemoteImage(QWidget *parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void RemoteImage::setAddress(const QString &address)
{
    // The same address is not loaded again, even after a failure.
    if (address == m_address && m_state != State::empty)
        return;
    m_address = address;
    m_image = QImage();
    m_loadedSize = QSize();
    // Makes a load still running for the old address stale, also when no new one starts now.
    ++m_generation;
    if (address.isEmpty()) {
        setState(State::failed);
        return;
    }
    setState(State::empty);
    // While hidden, nothing is requested; showEvent() does it later.
    if (isVisible())
        startLoad();
}

void RemoteImage::setShowsProgress(bool shows)
{
    if (shows && !m_progress) {
        m_progress = new ProgressSpinner(16, Theme::accent, this);
        m_progress->move((width() - 16) / 2, (height() - 16) / 2);
        // The spinner may be switched on in the middle of a load.
        m_progress->setVisible(m_state == State::loading);
    } else if (!shows && m_progress) {
        delete m_progress;
        m_progress = nullptr;
    }
}

void RemoteImage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    startLoad();
}

void RemoteImage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_progress)
        m_progress->move((width() - m_progress->width()) / 2, (height() - m_progress->height()) / 2);
    // A failed picture is not tried again for each step of a resize.
    if (isVisible() && m_state != State::failed)
        startLoad();
}

void RemoteImage::startLoad()
{
    if (m_address.isEmpty()) {
        // No address that may be loaded (one on no allowed host): broken at once.
        setState(State::failed);
        return;
    }
    // A 96x96 box on a screen with ratio 1.5 asks for 144x144.
    const QSize deviceSize = (QSizeF(size()) * devicePixelRatioF()).toSize();
    if (deviceSize.isEmpty() || deviceSize == m_loadedSize)
        return;
    // Noted before the result is known, so showing the widget again at the same size starts no
    // second load, whether the first is running, shown or failed.
    m_loadedSize = deviceSize;
    setState(State::loading);
    spawn(load(m_address, deviceSize, ++m_generation), QStringLiteral("[image] load failed: "));
}

QCoro::Task<> RemoteImage::load(QString address, QSize deviceSize, quint64 generation)
{
    QPointer<RemoteImage> self(this);
    QImage image;
    // The reason for a failure is not kept: the image stays null, which becomes the failed state
    // below.
    try {
        image = co_await AppContext::instance().get<ImageLoader>().load(address, deviceSize, m_fit);
    } catch (const std::exception &) {
    }
    // The widget may have been deleted during the wait, so self is tested before any member is
    // read.
    if (!self || generation != m_generation)
        co_return;
    m_image = image;
    setState(image.isNull() ? State::failed : State::shown);
}

void RemoteImage::setState(State state)
{
    // A reload still repaints, because it passes through loading before it returns to shown.
    if (m_state == state)
        return;
    m_state = state;
    if (m_progress)
        m_progress->setVisible(state == State::loading);
    update();
    emit stateChanged(state);
}

void RemoteImage::mouseReleaseEvent(QMouseEvent *event)
{
    // Letting go outside the box cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}

void RemoteImage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The clip rounds the picture and the dark background alike.
    p.setClipPath(roundedRectPath(QRectF(rect()), m_radius, m_corners));
    if (m_state == State::shown) {
        // The picture fills the box, centred; it was decoded at about this size.
        const QSizeF drawn = QSizeF(m_image.size()).scaled(QSizeF(size()), m_fit == ImageFit::cover
                                                                                 ? Qt::KeepAspectRatioByExpanding
                                                                                 : Qt::KeepAspectRatio);
        const QRectF target(QPointF((width() - drawn.width()) / 2, (height() - drawn.height()) / 2), drawn);
        p.drawImage(target, m_image);
        return;
    }
    p.fillRect(rect(), Theme::card);
    if (m_state == State::failed) {
        // Without a set size, a 48x100 box gets a 24 px icon and a 200x200 box the full 32.
        const int icon = m_brokenIcon > 0 ? m_brokenIcon : std::min(32, std::min(width(), height()) / 2);
        const QPixmap pixmap = lineIcon(LineIcon::brokenImage, Theme::textSecondary, icon).pixmap(icon, icon);
        p.drawPixmap((width() - icon) / 2, (height() - icon) / 2, pixmap);
    }
}
