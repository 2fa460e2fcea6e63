#pragma once

#include <QCoroTask>
#include <QImage>
#include <QPointF>
#include <QWidget>
#include <optional>

// A remote picture fitted whole into the view, zoomed with the wheel (or
// pinch) between its limits around the pointer, panned by dragging while
// zoomed; a double-click goes back to the fitted size. Loads through the one
// ImageLoader once shown.
class ZoomImageView : public QWidget {
    Q_OBJECT
public:
    enum class State { loading, shown, failed };

    explicit ZoomImageView(const QString &address, qreal minZoom, qreal maxZoom, QWidget *parent = nullptr);

    State state() const { return m_state; }
    QString address() const { return m_address; }
    // 1 is the fitted size.
    qreal zoom() const { return m_zoom; }
    qreal maxZoom() const { return m_maxZoom; }
    // Zooms around the point of the view (its centre when none), within the limits.
    void zoomBy(qreal factor, std::optional<QPointF> around = std::nullopt);
    QImage image() const { return m_image; }

signals:
    void stateChanged(ZoomImageView::State state);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    QCoro::Task<> load();
    QRectF fittedRect() const;
    void clampPan();

    QString m_address;
    qreal m_minZoom;
    qreal m_maxZoom;
    State m_state = State::loading;
    QImage m_image;
    bool m_started = false;
    qreal m_zoom = 1;
    QPointF m_pan; // offset of the picture's centre from the view's, in view pixels
    std::optional<QPointF> m_dragFrom;
};
