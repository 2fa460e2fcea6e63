/*
 * Shows a single picture with pan and zoom in an overlay on top of the window. The overlay's grid
 * keeps a margin around a dark surface, and the surface holds the picture and the failure text in
 * one cell. The view's state changes switch between the two. openImageViewer creates the overlay
 * and then opens it.
 */
#include "screens/images/ImageViewer.h"

#include "core/api/ImageUrl.h"
#include "core/ui/Theme.h"
#include "core/images/ZoomImageView.h"

#include <QGridLayout>
#include <QLabel>

namespace {
constexpr int insetX = 40;
constexpr int insetY = 24;
constexpr int failurePadding = 32;
} // namespace

// The surface is the parent of the view and the label, so it has to be declared, and thereby
// initialised, before them.
ImageViewer::ImageViewer(QWidget *context, const QString &address)
    : WindowOverlay(context, true),
      m_surface(new QWidget(this)),
      m_view(new ZoomImageView(completeImageUrl(address), minZoom, maxZoom, m_surface)),
      m_failure(new QLabel(QStringLiteral("图片加载失败"), m_surface))
{
    setObjectName(QStringLiteral("imageViewer"));
    setPanel(m_surface);
    m_surface->setObjectName(QStringLiteral("imageViewerSurface"));
    m_surface->setAttribute(Qt::WA_StyledBackground);
    m_surface->setStyleSheet(QStringLiteral("#imageViewerSurface { background-color: rgba(0, 0, 0, 221); }"));

    m_failure->setTextFormat(Qt::PlainText);
    m_failure->setAlignment(Qt::AlignCenter);
    m_failure->setContentsMargins(failurePadding, failurePadding, failurePadding, failurePadding);
    Theme::applyText(m_failure, Theme::font(14), Qt::white);
    m_failure->hide();

    auto *inside = new QGridLayout(m_surface);
    inside->setContentsMargins(0, 0, 0, 0);
    inside->addWidget(m_view, 0, 0);
    inside->addWidget(m_failure, 0, 0, Qt::AlignCenter);

    auto *outside = new QGridLayout(this);
    outside->setContentsMargins(insetX, insetY, insetX, insetY);
    outside->addWidget(m_surface, 0, 0);

    connect(m_view, &ZoomImageView::stateChanged, this, [this](ZoomImageView::State state) {
        const bool failed = state == ZoomImageView::State::failed;
        m_view->setVisible(!failed);
        m_failure->setVisible(failed);
        if (failed) {
            // The surface shrinks to the text.
            layout()->removeWidget(m_surface);
            // Without an alignment the grid stretches the surface over the cell; with one it gets
            // its size hint. It is taken out first so that the layout does not hold it twice. The
            // cast relies on the QGridLayout installed above.
            static_cast<QGridLayout *>(layout())->addWidget(m_surface, 0, 0, Qt::AlignCenter);
        }
    });
}

void ImageViewer::open()
{
    showOverWindow();
    setFocus();
}

// Without a context there is no window to cover, so nothing is created and the caller must expect
// null.
ImageViewer *openImageViewer(QWidget *context, const QString &address)
{
    if (!context)
        return nullptr;
    auto *viewer = new ImageViewer(context, address);
    viewer->open();
    return viewer;
}
