#pragma once

#include <QStringList>
#include <QWidget>

class QLabel;
class QStackedWidget;
class QToolButton;
class Router;
class ZoomImageView;

// Every picture of one item full screen, a page each, opened at the tapped
// one (its index clamped into the list). Addresses are used as given. Left
// and Right or a horizontal swipe change the page; each picture zooms up to
// 4 times its fitted size; a counter shows where one is when there are
// several. The close button or Escape asks to close.
class ImageGallery : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal maxZoom = 4.0;

    ImageGallery(QStringList imageUrls, int initialIndex, QWidget *parent = nullptr);

    int current() const { return m_current; }
    int count() const { return int(m_urls.size()); }
    void showPage(int index);

    QToolButton *closeButton() const { return m_close; }
    // Null when there is one picture or none.
    QLabel *counter() const { return m_counter; }
    ZoomImageView *view(int index) const;
    // The page's loading indicator and failure text.
    QWidget *spinner(int index) const;
    QWidget *failure(int index) const;

signals:
    void currentChanged(int index);
    void closeRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildPage(const QString &url);
    void placeOverlays();

    QStringList m_urls;
    int m_current = 0;
    QStackedWidget *m_pages;
    QToolButton *m_close;
    QLabel *m_counter = nullptr;
    std::optional<QPointF> m_swipeFrom;
};

// Pushes a gallery over the current page; its close pops it.
ImageGallery *openImageGallery(Router &router, const QStringList &imageUrls, int initialIndex);
