#pragma once

#include "core/ui/WindowOverlay.h"

class QLabel;
class ZoomImageView;

// One picture full size in a modal dialog over the current screen: a black
// surface (87 %), the picture in a pan-and-zoom view; "图片加载失败" when it
// cannot be loaded. A press outside the surface or Escape closes it.
class ImageViewer : public WindowOverlay {
    Q_OBJECT
public:
    static constexpr qreal minZoom = 0.8;
    static constexpr qreal maxZoom = 2.5;

    // The address is completed with the image host first.
    ImageViewer(QWidget *context, const QString &address);

    // Covers the window and takes the keyboard.
    void open();

    QWidget *surface() const { return m_surface; }
    ZoomImageView *view() const { return m_view; }
    QLabel *failureLabel() const { return m_failure; }

private:
    QWidget *m_surface;
    ZoomImageView *m_view;
    QLabel *m_failure;
};

// Shows the picture of that (stored) address in an ImageViewer over the context's window.
ImageViewer *openImageViewer(QWidget *context, const QString &address);
