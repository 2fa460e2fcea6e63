/*
 * Puts a zoomable picture and a failure text into one card column and switches between them as the
 * view reports its state. The view has a fixed size, worked out anew from the dialog's size at
 * each resize.
 */
#include "admin/common/AdminPictureDialog.h"

#include "core/api/ImageUrl.h"
#include "core/images/ZoomImageView.h"
#include "core/ui/Theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int failurePadding = 32;
// The view takes this share of the window, within the card's widest.
constexpr qreal windowShare = 0.8;
} // namespace

AdminPictureDialog::AdminPictureDialog(QWidget *page, const QString &address)
    : ModalCard(page, true),
      m_view(new ZoomImageView(completeImageUrl(address), minZoom, maxZoom, card())),
      m_failure(new QLabel(QStringLiteral("图片加载失败"), card()))
{
    setObjectName(QStringLiteral("adminPictureDialog"));
    // No margins, so the picture can reach the card's edges; the failure text brings its own
    // padding.
    cardColumn()->setContentsMargins(0, 0, 0, 0);
    m_failure->setTextFormat(Qt::PlainText);
    m_failure->setAlignment(Qt::AlignCenter);
    m_failure->setContentsMargins(failurePadding, failurePadding, failurePadding, failurePadding);
    Theme::applyTextRole(m_failure, Theme::TextRole::bodyMedium);
    m_failure->hide();
    cardColumn()->addWidget(m_view);
    cardColumn()->addWidget(m_failure);

    connect(m_view, &ZoomImageView::stateChanged, this, [this](ZoomImageView::State state) {
        const bool failed = state == ZoomImageView::State::failed;
        // Both are set at each change, so a state after a failure brings the picture back.
        m_view->setVisible(!failed);
        m_failure->setVisible(failed);
    });
}

void AdminPictureDialog::resizeEvent(QResizeEvent *event)
{
    fitToWindow();
    ModalCard::resizeEvent(event);
}

void AdminPictureDialog::fitToWindow()
{
    // A window of 1000 by 700 gives 800 by 560, the width capped at cardMaxWidth. cardMinWidth is
    // applied last and so wins in a narrow window.
    const int width = qMin(int(this->width() * windowShare), cardMaxWidth);
    const int height = int(this->height() * windowShare);
    m_view->setFixedSize(qMax(width, cardMinWidth), qMax(height, 1));
}

AdminPictureDialog *showAdminPictureDialog(QWidget *page, const QString &address)
{
    if (!page)
        return nullptr;
    auto *dialog = new AdminPictureDialog(page, address);
    dialog->open();
    return dialog;
}
