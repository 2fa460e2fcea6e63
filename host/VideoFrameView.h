#pragma once

#include <QImage>
#include <QWidget>

class QVideoSink;

// The picture of one video player: the frames of its sink painted to fit,
// so that screens can lay controls over it and grab it like any widget.
class VideoFrameView : public QWidget {
    Q_OBJECT
public:
    explicit VideoFrameView(QWidget *parent = nullptr);

    QVideoSink *sink() const { return m_sink; }
    QImage lastFrame() const { return m_frame; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVideoSink *m_sink;
    QImage m_frame;
};
