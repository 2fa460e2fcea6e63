#pragma once

#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <optional>

class ChartViewController;
class QGestureEvent;
class QNativeGestureEvent;
class QTouchEvent;
class QTimer;

// The on-screen chart: paints its controller over its whole area, repaints on
// every change, and turns keys, wheel, mouse and gestures into scrolling,
// zooming, the crosshair and the dragging of alert lines. The controller
// belongs to the page, not to the view.
class KLineChartView : public QWidget {
    Q_OBJECT
public:
    static constexpr double zoomInFactor = 1.15;
    static constexpr double zoomOutFactor = 0.8695652173913044;
    static constexpr double lineHitDistance = 8; // an alert line picked by the mouse
    static constexpr double railSnapDistance = 5; // a dragged line snaps to a pivot rail
    static constexpr double clickSlop = 5;        // further than this a press is a drag

    explicit KLineChartView(ChartViewController *controller, QWidget *parent = nullptr);

    ChartViewController *controller() const { return m_controller; }

    // The time key of the bar under the crosshair, absent when it was hidden.
    std::function<void(std::optional<qint64> timeKey)> onCrosshairTime;
    // While an alert line is dragged: its type ("up" or "down") and the new price.
    std::function<void(const QString &type, double price)> onAlertDrag;
    // The drag of an alert line ended (release or cancel).
    std::function<void(const QString &type)> onAlertDragEnd;

    double chartWidth() const { return m_chartWidth; }
    bool crosshairMode() const { return m_crosshairMode; }
    // The mouse is held still long enough: the crosshair follows it until the release.
    bool mouseLongPress() const { return m_mouseLongPress; }
    // Pixels of one bar for panning.
    double barWidth() const;
    // What a change of the controller repaints: while the cached layers still
    // hold, where the crosshair was last painted and where it is now; else the
    // whole view.
    QRegion changedRegion();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::optional<QString> alertLineAt(double y) const;
    void dragAlertLine(const QPointF &pos);
    void toggleCrosshair(const QPointF &pos);
    void showCrosshairAt(const QPointF &pos);
    void hideCrosshair();
    // A tap of a finger or a pen: takes the focus and shows the crosshair there, or hides it.
    void tapAt(const QPointF &pos);
    void reportCrosshair();
    // Reports the crosshair when the controller moved it under the pointer (pan, zoom, new data).
    void followController();
    bool layersCurrent() const;
    void startMouseLongPress();
    void nativeGesture(QNativeGestureEvent *event);
    void gesture(QGestureEvent *event);
    // Two fingers on a touch screen zoom by their spread. True when the touch
    // is the pinch's alone (it began with two fingers); otherwise it goes on to
    // the mouse and gesture handling, which pan and tap only for one finger.
    bool touchPinch(const QTouchEvent *event);
    void endPointer();

    // The chart's layers under the crosshair, redrawn only when the
    // controller's data, window or options change or the view's size does: a
    // crosshair move draws this image and the crosshair over it.
    QImage m_layers;
    quint64 m_layersRevision = 0;
    QRegion m_crosshairPainted; // the crosshair's pixels in the last paint

    QPointer<ChartViewController> m_controller;
    double m_chartWidth = 0;
    bool m_crosshairMode = false;
    bool m_dragPanning = false;
    double m_downX = 0;
    double m_downY = 0;
    double m_lastPointerX = 0;
    bool m_moved = false;
    std::optional<QString> m_pickedLine;
    bool m_touchDown = false;
    bool m_penDown = false;           // the touch-like press is a pen's
    bool m_longPress = false;         // from the hold until the finger lifts
    bool m_touchWasLongPress = false; // its release is no tap
    bool m_mouseLongPress = false;
    QTimer *m_holdTimer = nullptr;
    QPointF m_lastMousePos;
    bool m_movingCrosshair = false; // the view itself moves it: it reports afterwards
    std::optional<qint64> m_reported; // the last key given to onCrosshairTime
    double m_lastScale = 1;
    double m_pinchScale = 1;
    bool m_touchPinch = false;         // two fingers went down in this touch: until all lift
    bool m_touchTaken = false;         // the pinch began with the touch: no mouse is made up from it
    double m_touchPinchSpread = 0;     // their distance when the second went down
    QPointF m_lastPinchPoint;
};
