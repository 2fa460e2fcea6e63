#include "chart/input/KLineChartView.h"

#include "chart/view/ChartFrame.h"
#include "chart/view/DrawnOverlays.h"
#include "chart/paint/ChartPalette.h"
#include "chart/view/ChartViewController.h"
#include "chart/paint/KLineChartPainter.h"
#include "core/base/Log.h"

#include <QGestureEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineF>
#include <QNativeGestureEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QScreen>
#include <QTapAndHoldGesture>
#include <QTapGesture>
#include <QTimer>
#include <QTouchEvent>
#include <QWheelEvent>
#include <cmath>
#include <exception>

namespace {

// Touch and pen input reach the mouse handlers too, as events made up from them;
// only a mouse (or a touchpad's pointer) clicks, a finger or a pen taps.
bool isPen(const QMouseEvent *event)
{
    const QInputDevice::DeviceType type = event->deviceType();
    return type == QInputDevice::DeviceType::Stylus || type == QInputDevice::DeviceType::Airbrush ||
           type == QInputDevice::DeviceType::Puck;
}
bool isMouse(const QMouseEvent *event)
{
    return event->deviceType() != QInputDevice::DeviceType::TouchScreen && !isPen(event);
}

// A click on a desktop without haptics.
void selectionFeedback() {}

// Wheel notches (120 eighths of a degree) in scroll pixels, down positive.
// With Alt held some platforms (X11, Wayland) hand the vertical wheel over as
// horizontal and others do not: then the axis that carries the delta counts.
double verticalScroll(const QWheelEvent *event)
{
    const bool alt = event->modifiers() & Qt::AltModifier;
    const auto along = [alt](QPoint delta) { return alt && delta.y() == 0 ? delta.x() : delta.y(); };
    if (!event->pixelDelta().isNull())
        return -along(event->pixelDelta());
    return -along(event->angleDelta()) / 2.0;
}

} // namespace

KLineChartView::KLineChartView(ChartViewController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setAttribute(Qt::WA_OpaquePaintEvent); // the painter fills every pixel
    setAttribute(Qt::WA_AcceptTouchEvents);
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true); // hover moves the crosshair
    grabGesture(Qt::TapGesture);
    grabGesture(Qt::TapAndHoldGesture);
    grabGesture(Qt::PinchGesture); // keeps the touch coming to the view while two fingers are down
    m_holdTimer = new QTimer(this);
    m_holdTimer->setSingleShot(true);
    connect(m_holdTimer, &QTimer::timeout, this, &KLineChartView::startMouseLongPress);
    if (controller) {
        connect(controller, &ChartViewController::changed, this, [this] { update(changedRegion()); });
        connect(controller, &ChartViewController::changed, this, &KLineChartView::followController);
    }
}

void KLineChartView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The controller maps crosshair positions with the width really laid out.
    m_chartWidth = event->size().width() - ChartFrame::priceAxisWidth;
    if (m_controller)
        m_controller->setChartWidth(m_chartWidth);
}

bool KLineChartView::layersCurrent() const
{
    const qreal ratio = devicePixelRatioF();
    return m_controller && !m_layers.isNull() && m_layers.size() == (QSizeF(size()) * ratio).toSize()
        && m_layers.devicePixelRatio() == ratio && m_layersRevision == m_controller->layersRevision();
}

QRegion KLineChartView::changedRegion()
{
    if (!layersCurrent())
        return rect();
    // Qt cuts a line clipped to one rectangle before drawing it, which can move
    // a thin line by a row; with a clip of several it does not. The corner
    // pixel (only background) makes sure of several.
    const QRegion crosshair = m_crosshairPainted + KLineChartPainter(*m_controller).crosshairRegion(QSizeF(size()));
    return crosshair.intersected(rect()) + QRect(0, 0, 1, 1);
}

void KLineChartView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setClipRect(rect());
    if (!m_controller) {
        painter.fillRect(rect(), chartPalette::background());
        return;
    }
    const QSizeF canvas(size());
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (canvas * ratio).toSize();
    KLineChartPainter chart(*m_controller);
    if (!layersCurrent()) {
        if (m_layers.size() != pixels)
            m_layers = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_layers.setDevicePixelRatio(ratio);
        QPainter layers(&m_layers);
        chart.paintLayers(layers, canvas, false);
        m_layersRevision = m_controller->layersRevision();
    }
    // Only what the event exposes is copied from the layers, in bands short
    // enough that Qt blends them on this thread: handing a thin strip to its
    // worker threads costs more than the copy.
    const QRegion exposed = event->region().intersected(rect());
    if (ratio == 1) {
        constexpr int band = 48;
        for (const QRect &r : exposed)
            for (int top = r.top(); top <= r.bottom(); top += band) {
                const QRect piece(r.left(), top, r.width(), std::min(band, r.bottom() + 1 - top));
                painter.drawImage(piece.topLeft(), m_layers, piece);
            }
    } else {
        painter.drawImage(QPointF(0, 0), m_layers);
    }
    // Where the crosshair changes the layers (its candle, the markers its line
    // lights) they are drawn again over the image, then the crosshair on top.
    const QRegion allEffects = chart.crosshairEffectsRegion(canvas);
    const QRegion effects = allEffects.intersected(exposed);
    if (!effects.isEmpty()) {
        painter.save();
        // See changedRegion for the corner pixel.
        painter.setClipRegion(effects + QRect(0, 0, 1, 1), Qt::IntersectClip);
        chart.paintLayers(painter, canvas, true, QRectF(effects.boundingRect()));
        painter.restore();
    }
    chart.paintCrosshair(painter, canvas);
    m_crosshairPainted = allEffects + chart.crosshairLinesRegion(canvas);
}

double KLineChartView::barWidth() const
{
    double width = m_chartWidth;
    if (width <= 0) {
        const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
        width = (s ? s->size().width() : 0) - ChartFrame::priceAxisWidth;
    }
    const int count = m_controller ? m_controller->visibleBarCount() : 0;
    return std::max(1.0, width / std::max(1, count));
}

void KLineChartView::keyPressEvent(QKeyEvent *event)
{
    if (!m_controller)
        return QWidget::keyPressEvent(event);
    const double bar = barWidth();
    switch (event->key()) {
    case Qt::Key_Left: m_controller->pan(-5 * bar, bar); break;
    case Qt::Key_Right: m_controller->pan(5 * bar, bar); break;
    case Qt::Key_Up: m_controller->zoom(zoomInFactor); break;
    case Qt::Key_Down: m_controller->zoom(zoomOutFactor); break;
    default: return QWidget::keyPressEvent(event);
    }
    event->accept();
}

void KLineChartView::wheelEvent(QWheelEvent *event)
{
    if (!m_controller)
        return QWidget::wheelEvent(event);
    const double delta = verticalScroll(event);
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        m_controller->zoom(delta < 0 ? zoomInFactor : zoomOutFactor);
    else
        m_controller->pan(delta, barWidth());
    event->accept();
}

std::optional<QString> KLineChartView::alertLineAt(double y) const
{
    const std::optional<ChartFrame> frame = drawnOverlays::paintedFrame(*m_controller, QSizeF(size()));
    if (!frame)
        return std::nullopt;
    std::optional<QString> picked;
    double best = lineHitDistance;
    for (const PriceAlert &alert : m_controller->alerts()) {
        if (!alert.enabled)
            continue;
        const double lineY = frame->y(alert.price);
        if (drawnOverlays::alertLineDrawn(*frame, lineY) && std::fabs(lineY - y) < best) {
            best = std::fabs(lineY - y);
            picked = alert.type;
        }
    }
    return picked;
}

void KLineChartView::mousePressEvent(QMouseEvent *event)
{
    if (!m_controller)
        return QWidget::mousePressEvent(event);
    const QPointF pos = event->position();
    if (!isMouse(event)) {
        setFocus(Qt::MouseFocusReason);
        // A touch or a pen drags the chart by its horizontal movement.
        m_lastPointerX = pos.x();
        m_touchDown = true;
        m_touchWasLongPress = false;
        m_penDown = isPen(event);
        m_downX = pos.x();
        m_downY = pos.y();
        m_moved = false;
        return event->accept();
    }
    // Only the left button pans, picks lines and clicks; the others do nothing.
    if (event->button() != Qt::LeftButton)
        return event->accept();
    setFocus(Qt::MouseFocusReason);
    m_pickedLine = alertLineAt(pos.y());
    if (!m_pickedLine) {
        m_dragPanning = true;
        m_lastPointerX = pos.x();
        m_holdTimer->start(QTapAndHoldGesture::timeout());
    }
    m_downX = pos.x();
    m_downY = pos.y();
    m_lastMousePos = pos;
    m_moved = false;
    event->accept();
}

void KLineChartView::startMouseLongPress()
{
    if (!m_controller || !m_dragPanning || m_moved)
        return;
    m_mouseLongPress = true;
    showCrosshairAt(m_lastMousePos);
}

void KLineChartView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_controller)
        return QWidget::mouseMoveEvent(event);
    const QPointF pos = event->position();
    const bool leftDown = event->buttons() & Qt::LeftButton;
    if (m_pickedLine) {
        dragAlertLine(pos);
    } else if (!isMouse(event)) {
        if (m_longPress) {
            showCrosshairAt(pos);
        } else if (!m_dragPanning && !m_touchPinch && event->buttons() != Qt::NoButton) {
            if (std::fabs(pos.x() - m_downX) + std::fabs(pos.y() - m_downY) > clickSlop)
                m_moved = true;
            m_controller->pan(pos.x() - m_lastPointerX, barWidth());
            m_lastPointerX = pos.x();
        }
    } else if (m_mouseLongPress && leftDown) {
        // The held mouse moves the crosshair, not the chart.
        showCrosshairAt(pos);
    } else if (m_dragPanning && leftDown) {
        m_lastMousePos = pos;
        if (std::fabs(pos.x() - m_downX) + std::fabs(pos.y() - m_downY) > clickSlop) {
            m_moved = true;
            m_holdTimer->stop();
        }
        m_controller->pan(pos.x() - m_lastPointerX, barWidth());
        m_lastPointerX = pos.x();
    } else if (!leftDown && m_crosshairMode) {
        showCrosshairAt(pos);
    }
    event->accept();
}

void KLineChartView::mouseReleaseEvent(QMouseEvent *event)
{
    if (isMouse(event) && event->button() != Qt::LeftButton)
        return event->accept();
    if (m_controller && isMouse(event) && m_dragPanning && !m_moved && !m_mouseLongPress)
        toggleCrosshair(event->position());
    // Touch taps come as gestures; a pen's come here.
    if (m_controller && isPen(event) && m_penDown && !m_moved && !m_longPress)
        tapAt(event->position());
    endPointer();
    event->accept();
}

void KLineChartView::endPointer()
{
    m_holdTimer->stop();
    m_dragPanning = false;
    m_touchDown = false;
    m_penDown = false;
    if (const std::optional<QString> dragged = std::exchange(m_pickedLine, std::nullopt); dragged && onAlertDragEnd) {
        try {
            onAlertDragEnd(*dragged);
        } catch (const std::exception &e) {
            logLine(QStringLiteral("[chart] alert drag end failed: ") + QString::fromUtf8(e.what()));
        }
    }
    const bool wasLongPress = std::exchange(m_longPress, false) | std::exchange(m_mouseLongPress, false);
    if (wasLongPress && m_controller)
        hideCrosshair();
}

void KLineChartView::tapAt(const QPointF &pos)
{
    setFocus(Qt::OtherFocusReason);
    if (!m_controller->crosshairVisible())
        showCrosshairAt(pos);
    else
        hideCrosshair();
}

void KLineChartView::dragAlertLine(const QPointF &pos)
{
    std::optional<double> snapped;
    double best = railSnapDistance;
    if (const std::optional<ChartFrame> frame = drawnOverlays::paintedFrame(*m_controller, QSizeF(size()))) {
        for (const drawnOverlays::PivotBoxPlace &place : drawnOverlays::drawnPivotBoxes(*frame, *m_controller)) {
            const PivotBox &box = *place.box;
            for (double rail : {box.top, (box.top + box.bottom) / 2, box.bottom}) {
                const double railY = frame->y(rail);
                if (std::fabs(railY - pos.y()) < best) {
                    best = std::fabs(railY - pos.y());
                    snapped = rail;
                }
            }
        }
    }
    const std::optional<double> price = snapped ? snapped : m_controller->priceAtY(pos.y());
    if (!price || !(*price > 0))
        return;
    if (snapped)
        selectionFeedback();
    if (onAlertDrag) {
        try {
            onAlertDrag(*m_pickedLine, *price);
        } catch (const std::exception &e) {
            logLine(QStringLiteral("[chart] alert drag failed: ") + QString::fromUtf8(e.what()));
        }
    }
}

void KLineChartView::toggleCrosshair(const QPointF &pos)
{
    setFocus(Qt::MouseFocusReason);
    if (!m_crosshairMode) {
        m_crosshairMode = true;
        showCrosshairAt(pos);
    } else {
        m_crosshairMode = false;
        hideCrosshair();
    }
}

void KLineChartView::showCrosshairAt(const QPointF &pos)
{
    {
        m_movingCrosshair = true;
        const auto done = qScopeGuard([this] { m_movingCrosshair = false; });
        m_controller->setCrosshairAt(pos.x(), pos.y(), m_chartWidth);
    }
    reportCrosshair();
}

void KLineChartView::hideCrosshair()
{
    {
        m_movingCrosshair = true;
        const auto done = qScopeGuard([this] { m_movingCrosshair = false; });
        m_controller->hideCrosshair();
    }
    reportCrosshair();
}

void KLineChartView::reportCrosshair()
{
    m_reported = m_controller->crosshairVisible() ? m_controller->crosshairTimeKey() : std::nullopt;
    if (!onCrosshairTime)
        return;
    try {
        onCrosshairTime(m_reported);
    } catch (const std::exception &e) {
        logLine(QStringLiteral("[chart] crosshair report failed: ") + QString::fromUtf8(e.what()));
    }
}

void KLineChartView::followController()
{
    if (m_movingCrosshair || !m_controller)
        return;
    const std::optional<qint64> now = m_controller->crosshairVisible() ? m_controller->crosshairTimeKey() : std::nullopt;
    if (now != m_reported)
        reportCrosshair();
}

bool KLineChartView::event(QEvent *event)
{
    if (m_controller) {
        switch (event->type()) {
        case QEvent::NativeGesture: nativeGesture(static_cast<QNativeGestureEvent *>(event)); return true;
        case QEvent::Gesture: gesture(static_cast<QGestureEvent *>(event)); return true;
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            // Fingers that land together are taken whole: no mouse is made up
            // from them. A touch begun with one finger goes on to the mouse and
            // the gestures too.
            if (touchPinch(static_cast<QTouchEvent *>(event))) {
                event->accept();
                return true;
            }
            break;
        case QEvent::TouchCancel:
            m_touchPinch = m_touchTaken = false;
            endPointer();
            break;
        case QEvent::Hide: // a pointer that goes with the view is cancelled
            if (m_dragPanning || m_pickedLine || m_mouseLongPress || m_longPress)
                endPointer();
            break;
        default: break;
        }
    }
    return QWidget::event(event);
}

void KLineChartView::nativeGesture(QNativeGestureEvent *event)
{
    switch (event->gestureType()) {
    case Qt::BeginNativeGesture:
        m_lastScale = 1;
        m_pinchScale = 1;
        m_lastPinchPoint = event->position();
        break;
    case Qt::ZoomNativeGesture: {
        // The platform gives the change of scale since the last event.
        const double s = m_pinchScale * (1 + event->value());
        m_pinchScale = s;
        if (std::fabs(s - m_lastScale) > 0.01) {
            m_controller->zoom(s / m_lastScale);
            m_lastScale = s;
        }
        if (s == 1 && event->fingerCount() <= 1 && !m_dragPanning)
            m_controller->pan(event->position().x() - m_lastPinchPoint.x(), barWidth());
        m_lastPinchPoint = event->position();
        break;
    }
    default: break;
    }
    event->accept();
}

bool KLineChartView::touchPinch(const QTouchEvent *event)
{
    if (event->type() == QEvent::TouchBegin)
        m_touchPinch = m_touchTaken = false;
    QList<QPointF> down;
    for (const QEventPoint &point : event->points()) {
        if (point.state() != QEventPoint::Released)
            down.append(point.position());
    }
    if (down.size() >= 2) {
        const double spread = QLineF(down.at(0), down.at(1)).length();
        if (!m_touchPinch) {
            m_touchPinch = true;
            m_touchTaken = event->type() == QEvent::TouchBegin;
            m_touchPinchSpread = spread;
            m_lastScale = 1;
        } else if (m_touchPinchSpread > 0) {
            // As the trackpad's pinch: a step only past 0.01 of scale.
            const double s = spread / m_touchPinchSpread;
            if (std::fabs(s - m_lastScale) > 0.01) {
                m_controller->zoom(s / m_lastScale);
                m_lastScale = s;
            }
        }
    }
    // The finger left over after a pinch does not pan; a new touch starts afresh.
    // A touch that began with one finger stays with the mouse made up from it, to its release.
    return m_touchTaken;
}

void KLineChartView::gesture(QGestureEvent *event)
{
    // Hot spots are screen positions; a tap's position() is not.
    if (auto *hold = static_cast<QTapAndHoldGesture *>(event->gesture(Qt::TapAndHoldGesture));
        hold && hold->state() != Qt::GestureCanceled && m_touchDown && !m_longPress && !m_touchPinch) {
        // Qt finishes the gesture the moment the hold is recognised; the long
        // press itself lasts until the finger lifts (endPointer). A mouse held
        // still is no long press: its press and release are the click's.
        m_longPress = true;
        m_touchWasLongPress = true;
        showCrosshairAt(mapFromGlobal(hold->hotSpot()));
    }
    if (auto *tap = static_cast<QTapGesture *>(event->gesture(Qt::TapGesture));
        tap && tap->state() == Qt::GestureFinished && !m_touchWasLongPress && !m_touchPinch) {
        // Mouse taps are clicks, handled on button release.
        tapAt(mapFromGlobal(tap->hotSpot()));
    }
    event->accept();
}
