#pragma once

#include "core/ui/ModalCard.h"

class QLabel;
class ZoomImageView;

// One picture of a broadcast or a question in a dialog card: zoomed with the
// wheel and panned by dragging; "图片加载失败" when it cannot be loaded. A press
// outside the card or Escape closes it.
class AdminPictureDialog : public ModalCard {
    Q_OBJECT
public:
    static constexpr qreal minZoom = 0.5;
    static constexpr qreal maxZoom = 4;

    // The address is completed with the image host first.
    AdminPictureDialog(QWidget *page, const QString &address);

    ZoomImageView *view() const { return m_view; }
    QLabel *failureLabel() const { return m_failure; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitToWindow();

    ZoomImageView *m_view;
    QLabel *m_failure;
};

// Opens the dialog over the page's window; nothing when the page is gone.
AdminPictureDialog *showAdminPictureDialog(QWidget *page, const QString &address);
