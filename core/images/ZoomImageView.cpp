/*
 * Shows one picture that can be zoomed and dragged. It is loaded once, at the first show, with
 * pixels to spare for zooming. Wheel, trackpad and pinch input all end in zoomBy(), which changes
 * m_zoom and m_pan together; dragging changes only m_pan. clampPan() follows both, and
 * fittedRect() turns the two values into the rectangle that is painted and measured.
 */
#include "core/images/ZoomImageView.h"

#include "core/app/AppContext.h"
#include "core/base/Spawn.h"
#include "core/images/ImageLoader.h"

#include <QGestureEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPinchGesture>
#include <QPointer>
#include <QWheelEvent>
#include <cmath>

namespace {
constexpr int maxDecodeSide = 4096;
constexpr qreal wheelStep = 1.2; // per notch
} // namespace

ZoomImageView::ZoomImageView(const QString &address, qreal minZoom, qreal maxZoom, QWidget *parent)
    : QWidget(parent), m_address(address), m_minZoom(minZoom), m_maxZoom(maxZoom)
{
    setAttribute(Qt::WA_AcceptTouchEvents);
    // Without this, event() would get no pinch gestures.
    grabGesture(Qt::PinchGesture);
    setFocusPolicy(Qt::StrongFocus);
}

void ZoomImageView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    // Later shows and resizes reuse the same image, scaled when painted.
    m_started = true;
    spawn(load(), QStringLiteral("[image] load failed: "));
}

QCoro::Task<> ZoomImageView::load()
{
    QPointer<ZoomImageView> self(this);
    // Enough pixels for the deepest zoom, bounded.
    QSize wanted = (QSizeF(size().expandedTo(QSize(400, 400))) * devicePixelRatioF() * std::min<qreal>(m_maxZoom, 2.5)).toSize();
    // An 800x600 view at ratio 2 with a maximum zoom of 4 asks for 4000x3000, as the zoom counts
    // for 2.5 at most; a larger view is cut to the limit on each side.
    wanted = wanted.boundedTo(QSize(maxDecodeSide, maxDecodeSide));
    QImage image;
    try {
        image = co_await AppContext::instance().get<ImageLoader>().load(m_address, wanted, ImageFit::contain);
    } catch (const std::exception &) {
    }
    // The view may have been closed while the picture was loading.
    if (!self)
        co_return;
    m_image = image;
    m_state = image.isNull() ? State::failed : State::shown;
    update();
    emit stateChanged(m_state);
}

QRectF ZoomImageView::fittedRect() const
{
    if (m_image.isNull())
        return {};
    // Zoom 1 is the whole picture fitted into the view. The pan is the distance of the picture's
    // centre from the view's centre, in widget pixels.
    const QSizeF fitted = QSizeF(m_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio) * m_zoom;
    const QPointF centre = QPointF(width() / 2.0, height() / 2.0) + m_pan;
    return QRectF(centre - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
}

void ZoomImageView::clampPan()
{
    const QRectF r = fittedRect();
    // A picture larger than the view cannot leave a gap at an edge; a smaller one stays centred.
    const qreal maxX = std::max<qreal>(0, (r.width() - width()) / 2);
    const qreal maxY = std::max<qreal>(0, (r.height() - height()) / 2);
    // A picture 1000 wide in a view 800 wide may move 100 either way.
    m_pan.setX(std::clamp(m_pan.x(), -maxX, maxX));
    m_pan.setY(std::clamp(m_pan.y(), -maxY, maxY));
}

void ZoomImageView::zoomBy(qreal factor, std::optional<QPointF> around)
{
    // A trackpad step of -1 or less would give a factor of zero or below, and a zoom of 0 would
    // break the division at the next step.
    if (!std::isfinite(factor) || factor <= 0)
        return;
    const qreal next = std::clamp(m_zoom * factor, m_minZoom, m_maxZoom);
    // The change left after clamping. At a limit it is 1, so further zooming does not shift the
    // picture. For a doubling at a point 100 right of the centre with no pan, the pan becomes 100
    // - 100 * 2 = -100: what lay 100 out is now 200 out, moved back by 100.
    const qreal applied = next / m_zoom;
    const QPointF centre(width() / 2.0, height() / 2.0);
    const QPointF point = around.value_or(centre);
    // The point under the pointer stays where it is.
    m_pan = point - centre - (point - centre - m_pan) * applied;
    m_zoom = next;
    // The edge rule wins over keeping the point in place.
    clampPan();
    update();
}

void ZoomImageView::wheelEvent(QWheelEvent *event)
{
    // An ordinary wheel notch is 120 units; finer devices send parts of it, and the power makes
    // two half notches equal one whole.
    const qreal notches = event->angleDelta().y() / 120.0;
    if (notches != 0)
        zoomBy(std::pow(wheelStep, notches), event->position());
    // Accepted even without vertical movement, so that a parent does not scroll.
    event->accept();
}

bool ZoomImageView::event(QEvent *event)
{
    if (event->type() == QEvent::NativeGesture) {
        auto *native = static_cast<QNativeGestureEvent *>(event);
        if (native->gestureType() == Qt::ZoomNativeGesture) {
            // The value is the change of this step: 0.1 means a factor of 1.1.
            zoomBy(1 + native->value(), native->position());
            return true;
        }
    }
    if (event->type() == QEvent::Gesture) {
        auto *gesture = static_cast<QGestureEvent *>(event);
        if (auto *pinch = static_cast<QPinchGesture *>(gesture->gesture(Qt::PinchGesture))) {
            // scaleFactor() is relative to the previous gesture event, so the steps multiply up to
            // the whole pinch.
            zoomBy(pinch->scaleFactor(), mapFromGlobal(pinch->centerPoint()));
            return true;
        }
    }
    return QWidget::event(event);
}

void ZoomImageView::mousePressEvent(QMouseEvent *event)
{
    // At zoom 1 or below there is nothing to drag, and the press goes on to the base class.
    if (event->button() == Qt::LeftButton && m_zoom > 1) {
        m_dragFrom = event->position();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void ZoomImageView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragFrom)
        return QWidget::mouseMoveEvent(event);
    m_pan += event->position() - *m_dragFrom;
    // Moving the start along with the pointer, even when the pan is held at an edge, lets the
    // picture follow at once when the drag turns back.
    m_dragFrom = event->position();
    clampPan();
    update();
}

void ZoomImageView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_dragFrom) {
        m_dragFrom.reset();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void ZoomImageView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Back to the fitted, centred picture; with no pan there is nothing to clamp.
    m_zoom = 1;
    m_pan = {};
    update();
    event->accept();
}

void ZoomImageView::paintEvent(QPaintEvent *)
{
    // Nothing is drawn while loading or after a failure; stateChanged() tells the owner which of
    // the final states was reached.
    if (m_image.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(fittedRect(), m_image);
}
