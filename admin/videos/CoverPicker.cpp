/*
 * Lets the user choose one picture, uploads it and keeps the resulting path, with a preview that
 * can be cleared. pickCover starts the coroutine runPick, which ends in setCover once the upload
 * returns a path; the clear button goes to the same setCover with an empty string. refresh derives
 * the button, the spinner and the preview from m_cover, m_uploading and m_locked, so a change to
 * one of these has to be followed by a call to it.
 */
#include "admin/videos/CoverPicker.h"

#include "core/api/ImageUrl.h"
#include "core/base/AppError.h"
#include "core/base/Log.h"
#include "core/base/Spawn.h"
#include "core/images/RemoteImage.h"
#include "core/ui/LineIcon.h"
#include "core/ui/ProgressSpinner.h"
#include "core/ui/Theme.h"
#include "core/ui/Toast.h"
#include "core/upload/ImageUpload.h"
#include "core/upload/PickedImage.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

CoverPicker::CoverPicker(const QString &origin, QWidget *screen, QWidget *parent)
    : QWidget(parent), m_origin(origin), m_screen(screen)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *buttonRow = new QHBoxLayout;
    m_button = new QPushButton(lineIcon(LineIcon::image, Theme::onAccent, 18), QStringLiteral("选择封面"), this);
    m_button->setObjectName(QStringLiteral("coverButton"));
    m_button->setCursor(Qt::PointingHandCursor);
    connect(m_button, &QPushButton::clicked, this, &CoverPicker::pickCover);
    buttonRow->addWidget(m_button);
    m_spinner = new ProgressSpinner(16, Theme::accent, this);
    m_spinner->hide();
    buttonRow->addWidget(m_spinner);
    buttonRow->addStretch();
    column->addLayout(buttonRow);

    // The box has no layout, so the clear button can lie on top of the picture. Hiding the box
    // hides both.
    m_previewBox = new QWidget(this);
    m_previewBox->setFixedSize(previewWidth, previewHeight);
    m_preview = new RemoteImage(m_previewBox);
    m_preview->setObjectName(QStringLiteral("coverPreview"));
    m_preview->setGeometry(0, 0, previewWidth, previewHeight);
    m_preview->setFit(ImageFit::cover);
    m_clear = new QToolButton(m_previewBox);
    m_clear->setObjectName(QStringLiteral("coverClear"));
    m_clear->setIcon(lineIcon(LineIcon::close, Theme::onAccent, 14));
    m_clear->setToolTip(QStringLiteral("移除封面"));
    m_clear->setFixedSize(22, 22);
    // With a preview 160 wide, x is 134, so the button ends at 156 and keeps 4 pixels to the right
    // edge, as it does to the top.
    m_clear->move(previewWidth - 26, 4);
    m_clear->setCursor(Qt::PointingHandCursor);
    m_clear->setStyleSheet(QStringLiteral("QToolButton { background-color: rgba(0, 0, 0, 160); border: none; border-radius: 11px; }"));
    connect(m_clear, &QToolButton::clicked, this, [this] { setCover(QString()); });
    column->addWidget(m_previewBox);
    refresh();
}

// Emits coverChanged on each call, even when the path is the one already set.
void CoverPicker::setCover(const QString &cover)
{
    m_cover = cover;
    refresh();
    emit coverChanged(m_cover);
}

void CoverPicker::setLocked(bool locked)
{
    m_locked = locked;
    refresh();
}

void CoverPicker::refresh()
{
    m_button->setText(m_uploading ? QStringLiteral("上传中…") : QStringLiteral("选择封面"));
    m_button->setEnabled(!m_uploading && !m_locked);
    m_spinner->setVisible(m_uploading);
    m_previewBox->setVisible(!m_cover.isEmpty());
    // m_cover is a relative path, while the preview is given a complete address. The comparison
    // keeps a mere change of lock or upload state from setting the same address again.
    const QString address = completeImageUrl(m_cover);
    if (m_preview->address() != address)
        m_preview->setAddress(address);
}

void CoverPicker::pickCover()
{
    if (m_uploading || m_locked)
        return;
    spawn(runPick(), QStringLiteral("[admin_video] cover: "));
}

QCoro::Task<> CoverPicker::runPick()
{
    // The picker and the screen can be destroyed while a co_await is pending. These copies live in
    // the coroutine's frame, so they can still be tested afterwards, when the members may be gone.
    QPointer<CoverPicker> self(this);
    QPointer<QWidget> screen = m_screen;
    bool started = false;
    try {
        logLine(QStringLiteral("[admin_video] cover pickImages started (%1)").arg(m_origin));
        const QList<PickedImage> picked = co_await pickImages(false);
        logLine(QStringLiteral("[admin_video] cover pickImages returned %1 image(s)").arg(picked.size()));
        if (picked.isEmpty() || !self)
            co_return;
        m_uploading = true;
        started = true;
        refresh();
        const PickedImage &image = picked.first();
        logLine(QStringLiteral("[admin_video] cover uploading: %1, %2 bytes").arg(image.name, QString::number(image.size)));
        const QString path = co_await uploadImageByPolicy(image);
        logLine(QStringLiteral("[admin_video] cover upload result: ") + path);
        // An empty path leaves the previous cover in place.
        if (self && !path.isEmpty())
            self->setCover(path);
    } catch (const std::exception &e) {
        logLine(QStringLiteral("[admin_video] cover upload error: ") + errorText(e));
        showLongToast(screen, QStringLiteral("上传失败: ") + withoutExceptionPrefix(errorText(e)));
    }
    // started is false if pickImages itself threw: this run never set m_uploading then, so it
    // leaves the flag alone.
    if (self && started) {
        m_uploading = false;
        refresh();
    }
}
