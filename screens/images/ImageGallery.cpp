/*
 * Shows a list of pictures as stacked pages on a black background, with a close button and a
 * counter floating above them. Keys and swipes both end in showPage, which checks the index,
 * switches the page, updates the counter and announces the change. The gallery does not close
 * itself: it emits closeRequested, and openImageGallery connects that to the router.
 */
#include "screens/images/ImageGallery.h"

#include "core/app/Router.h"
#include "core/ui/LineIcon.h"
#include "core/ui/ProgressSpinner.h"
#include "core/ui/Theme.h"
#include "core/images/ZoomImageView.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QColor dimWhite(255, 255, 255, 138);    // 54 %
const QColor spinnerWhite(255, 255, 255, 179); // 70 %
constexpr int closeMargin = 8;
constexpr int counterBottom = 16;
constexpr int swipeDistance = 60;
} // namespace

// Builds a page for each address up front, so every ZoomImageView exists from the start and
// view(), spinner() and failure() work for pages not visited yet.
ImageGallery::ImageGallery(QStringList imageUrls, int initialIndex, QWidget *parent)
    : QWidget(parent), m_urls(std::move(imageUrls)), m_pages(new QStackedWidget(this)), m_close(new QToolButton(this))
{
    setObjectName(QStringLiteral("imageGallery"));
    setFocusPolicy(Qt::StrongFocus);
    // std::clamp needs its lower bound not above the upper one, so an empty list is handled apart.
    // With 3 pictures, -2 becomes 0 and 7 becomes 2.
    m_current = m_urls.isEmpty() ? 0 : std::clamp(initialIndex, 0, int(m_urls.size()) - 1);
    for (const QString &url : std::as_const(m_urls))
        m_pages->addWidget(buildPage(url));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);

    m_close->setObjectName(QStringLiteral("galleryClose"));
    m_close->setIcon(lineIcon(LineIcon::close, Qt::white, 28));
    m_close->setIconSize(QSize(28, 28));
    m_close->setAutoRaise(true);
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setToolTip(QStringLiteral("关闭"));
    connect(m_close, &QToolButton::clicked, this, &ImageGallery::closeRequested);

    if (m_urls.size() > 1) {
        m_counter = new QLabel(this);
        m_counter->setObjectName(QStringLiteral("galleryCounter"));
        m_counter->setTextFormat(Qt::PlainText);
        m_counter->setAttribute(Qt::WA_StyledBackground);
        m_counter->setStyleSheet(QStringLiteral("#galleryCounter { background-color: rgba(0, 0, 0, 128); "
                                                "border-radius: 16px; padding: 6px 12px; }"));
        Theme::applyText(m_counter, Theme::font(13), Qt::white);
    }
    // m_current already equals this index, so the first page is selected and the counter filled
    // without emitting currentChanged.
    showPage(m_current);
}

// Picture, spinner and failure text share one grid cell, and the view's state decides which of
// them is visible. The spinner starts out visible and the failure text hidden, which matches a
// picture still loading.
QWidget *ImageGallery::buildPage(const QString &url)
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    auto *view = new ZoomImageView(url, 1.0, maxZoom, page);
    view->setObjectName(QStringLiteral("galleryView"));
    auto *spinner = new ProgressSpinner(32, spinnerWhite, page);
    spinner->setObjectName(QStringLiteral("gallerySpinner"));
    auto *failure = new QWidget(page);
    failure->setObjectName(QStringLiteral("galleryFailure"));
    auto *column = new QVBoxLayout(failure);
    column->setSpacing(8);
    column->addWidget(lineIconLabel(LineIcon::brokenImage, dimWhite, 48, failure), 0, Qt::AlignHCenter);
    auto *text = new QLabel(QStringLiteral("图片加载失败"), failure);
    text->setTextFormat(Qt::PlainText);
    Theme::applyText(text, Theme::font(14), dimWhite);
    column->addWidget(text, 0, Qt::AlignHCenter);
    failure->hide();
    grid->addWidget(view, 0, 0);
    grid->addWidget(spinner, 0, 0, Qt::AlignCenter);
    grid->addWidget(failure, 0, 0, Qt::AlignCenter);
    // The page is the connection's context, so the handler goes away together with the widgets it
    // captures.
    connect(view, &ZoomImageView::stateChanged, page, [view, spinner, failure](ZoomImageView::State state) {
        spinner->setVisible(state == ZoomImageView::State::loading);
        failure->setVisible(state == ZoomImageView::State::failed);
        view->setVisible(state != ZoomImageView::State::failed);
    });
    return page;
}

// QStackedWidget::widget gives null for an index out of range, and so does this method. The search
// works by type, so a page must hold just one ZoomImageView.
ZoomImageView *ImageGallery::view(int index) const
{
    QWidget *page = m_pages->widget(index);
    return page ? page->findChild<ZoomImageView *>() : nullptr;
}

QWidget *ImageGallery::spinner(int index) const
{
    QWidget *page = m_pages->widget(index);
    return page ? page->findChild<ProgressSpinner *>() : nullptr;
}

QWidget *ImageGallery::failure(int index) const
{
    QWidget *page = m_pages->widget(index);
    return page ? page->findChild<QWidget *>(QStringLiteral("galleryFailure")) : nullptr;
}

// Ignores an index outside the list, which lets the key and swipe handlers pass m_current plus or
// minus 1 without checking for the ends.
void ImageGallery::showPage(int index)
{
    if (m_urls.isEmpty() || index < 0 || index >= m_urls.size())
        return;
    const bool changed = index != m_current;
    m_current = index;
    m_pages->setCurrentIndex(index);
    if (m_counter) {
        // The index counts from 0 but the counter from 1: index 0 of 3 pictures reads "1 / 3".
        m_counter->setText(QStringLiteral("%1 / %2").arg(m_current + 1).arg(m_urls.size()));
        // The counter is in no layout, so it must be resized to its new text before placeOverlays
        // centres it by its width.
        m_counter->adjustSize();
    }
    placeOverlays();
    if (changed)
        emit currentChanged(index);
}

// The arrow keys and Escape are accepted even when there is no further page, so they do not travel
// on to the parent; other keys get the default handling.
void ImageGallery::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        showPage(m_current - 1);
        break;
    case Qt::Key_Right:
        showPage(m_current + 1);
        break;
    case Qt::Key_Escape:
        emit closeRequested();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void ImageGallery::mousePressEvent(QMouseEvent *event)
{
    // Presses reach the gallery only where the picture does not pan (not zoomed in).
    if (event->button() == Qt::LeftButton)
        m_swipeFrom = event->position();
    event->accept();
}

// A swipe is judged by its horizontal distance alone, on release. Pressing at x = 200 and
// releasing at 140 gives -60, which is just enough for the next page; releasing at 150 changes
// nothing.
void ImageGallery::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_swipeFrom) {
        const qreal dx = event->position().x() - m_swipeFrom->x();
        // Forgetting the start point means that a release without a new press cannot turn the page
        // again.
        m_swipeFrom.reset();
        if (dx <= -swipeDistance)
            showPage(m_current + 1);
        else if (dx >= swipeDistance)
            showPage(m_current - 1);
    }
    event->accept();
}

void ImageGallery::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeOverlays();
}

// The overlays are siblings of the page stack and outside its layout, so their position follows
// neither a resize nor a new counter text by itself. raise() keeps them above the pictures and
// able to receive clicks.
void ImageGallery::placeOverlays()
{
    m_close->adjustSize();
    m_close->move(width() - closeMargin - m_close->width(), closeMargin);
    m_close->raise();
    if (m_counter) {
        m_counter->move((width() - m_counter->width()) / 2, height() - counterBottom - m_counter->height());
        m_counter->raise();
    }
}

void ImageGallery::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), Qt::black);
}

// Pushes first and sets the focus afterwards, so that the keys reach the gallery once it is the
// current page.
ImageGallery *openImageGallery(Router &router, const QStringList &imageUrls, int initialIndex)
{
    auto *gallery = new ImageGallery(imageUrls, initialIndex);
    QObject::connect(gallery, &ImageGallery::closeRequested, &router, [&router, gallery] {
        // Pops only while the gallery is on top; a close request that arrives when another page is
        // current must not remove that page.
        if (router.currentPage() == gallery)
            router.pop();
    });
    router.pushPage(gallery);
    gallery->setFocus();
    return gallery;
}
