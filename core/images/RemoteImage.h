#pragma once

#include "core/images/ImageLoader.h"
#include "core/ui/RoundedShape.h"

#include <QImage>
#include <QWidget>

// A remote picture in a fixed box (a thumbnail): loaded through the one
// ImageLoader at the box's size in device pixels once it is shown, drawn
// with rounded corners; a broken-picture icon on a dark square when it
// cannot be loaded, or when its address is empty. A click emits clicked().
class RemoteImage : public QWidget {
    Q_OBJECT
public:
    enum class State { empty, loading, shown, failed };

    explicit RemoteImage(QWidget *parent = nullptr);

    // The address as it is loaded (already completed); loads when shown. The
    // empty text is an address that cannot load (the broken-picture icon).
    void setAddress(const QString &address);
    QString address() const { return m_address; }
    void setFit(ImageFit fit) { m_fit = fit; }
    void setCornerRadius(qreal radius, RoundedCorners corners = RoundedCorners::all)
    {
        m_radius = radius;
        m_corners = corners;
    }
    // The broken-picture icon's size; without one, half the box up to 32 px.
    void setBrokenIconSize(int size) { m_brokenIcon = size; }
    // A small turning arc over the dark square while the picture loads.
    void setShowsProgress(bool shows);
    QWidget *progressIndicator() const { return m_progress; }

    State state() const { return m_state; }
    QImage image() const { return m_image; }

signals:
    void stateChanged(RemoteImage::State state);
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void startLoad();
    QCoro::Task<> load(QString address, QSize deviceSize, quint64 generation);
    void setState(State state);

    QString m_address;
    ImageFit m_fit = ImageFit::cover;
    qreal m_radius = 6;
    RoundedCorners m_corners = RoundedCorners::all;
    int m_brokenIcon = 0;
    State m_state = State::empty;
    QImage m_image;
    QSize m_loadedSize;
    quint64 m_generation = 0;
    QWidget *m_progress = nullptr;
};
