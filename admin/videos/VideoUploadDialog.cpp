/*
 * Uploads a picked video and then registers it with the server, as two separate coroutines behind
 * two buttons. uploadSelectedVideo() starts runUpload(), which stores the upload's result in
 * m_videoId; that value unlocks saveNewVideo(), whose runSave() sends the fields and reloads the
 * page. refresh() derives the state of the widgets from m_uploading, m_videoId, m_progress and
 * m_status, so a change to one of these needs a refresh() after it. The dialog or the page may be
 * destroyed while a coroutine waits, which is why both are held through QPointer.
 */
#include "admin/videos/VideoUploadDialog.h"

#include "admin/common/AdminFormSave.h"
#include "admin/common/AdminWidgets.h"
#include "admin/common/ScrollingDialogContent.h"
#include "admin/videos/CoverPicker.h"
#include "admin/videos/VideoDialogParts.h"
#include "admin/videos/VideoManagementPage.h"
#include "admin/videos/VideoRequests.h"
#include "core/app/AppContext.h"
#include "core/base/AppError.h"
#include "core/base/Spawn.h"
#include "core/link/SocketService.h"
#include "core/ui/LineIcon.h"
#include "core/ui/Theme.h"
#include "core/ui/Toast.h"
#include "core/upload/VideoPick.h"
#include "core/upload/VideoUpload.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

int uploadPercent(double progress)
{
    // NaN would pass through std::clamp unchanged, and converting it to int is undefined, so it
    // reads 0. Infinity reads 0 as well, while a finite 1.5 is clamped and reads 100.
    if (!std::isfinite(progress))
        return 0;
    return int(std::floor(std::clamp(progress, 0.0, 1.0) * 100 + 1e-9));
}

VideoUploadDialog::VideoUploadDialog(VideoManagementPage *page)
    : OverlayDialog(page, QStringLiteral("上传视频"), QString(), false), m_page(page)
{
    setObjectName(QStringLiteral("videoUploadDialog"));
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    const VideoTextFields fields = addVideoTextFields(column, content);
    m_title = fields.title;
    m_info = fields.info;

    m_fileBox = new QWidget(content);
    auto *file = new QVBoxLayout(m_fileBox);
    file->setContentsMargins(0, 0, 0, 0);
    file->setSpacing(8);
    file->addWidget(adminUi::plainLabel(QStringLiteral("视频文件 (仅支持mp4, 限制2GB)"), Theme::font(13),
                                        Theme::textSecondary, m_fileBox));
    m_upload = new QPushButton(lineIcon(LineIcon::cloudUpload, Theme::onAccent, 18), QStringLiteral("选择视频并上传"), m_fileBox);
    m_upload->setObjectName(QStringLiteral("videoFileButton"));
    m_upload->setCursor(Qt::PointingHandCursor);
    m_upload->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_upload, &QPushButton::clicked, this, &VideoUploadDialog::uploadSelectedVideo);
    file->addWidget(m_upload);
    m_progressBar = new QProgressBar(m_fileBox);
    m_progressBar->setRange(0, 1000);
    m_progressBar->setTextVisible(false);
    m_progressBar->setFixedHeight(6);
    file->addWidget(m_progressBar);
    m_statusLabel = adminUi::plainLabel(QString(), Theme::font(12), Theme::textSecondary, m_fileBox);
    m_statusLabel->setObjectName(QStringLiteral("videoUploadStatus"));
    m_statusLabel->setWordWrap(true);
    file->addWidget(m_statusLabel);
    column->addWidget(m_fileBox);

    m_done = new QWidget(content);
    m_done->setObjectName(QStringLiteral("videoUploadDone"));
    // The selector names the object, so the border and background stay on the box and do not
    // spread to the labels inside it.
    m_done->setStyleSheet(QStringLiteral("#videoUploadDone { background-color: rgba(0, 200, 83, 40); border: 1px solid"
                                         " rgba(0, 200, 83, 120); border-radius: 8px; }"));
    auto *doneRow = new QHBoxLayout(m_done);
    doneRow->setContentsMargins(12, 10, 12, 10);
    doneRow->addWidget(lineIconLabel(LineIcon::checkCircle, QColor(0x00, 0xC8, 0x53), 20, m_done));
    doneRow->addWidget(adminUi::plainLabel(QStringLiteral("视频上传成功"), Theme::font(14), QColor(0x00, 0xC8, 0x53), m_done), 1);
    column->addWidget(m_done);

    column->addWidget(adminUi::plainLabel(QStringLiteral("封面图 (可不传，从视频中抓取)"), Theme::font(13),
                                          Theme::textSecondary, content));
    m_cover = new CoverPicker(QStringLiteral("add"), page, content);
    column->addWidget(m_cover);
    column->addStretch();
    setContent(new ScrollingDialogContent(content, contentWidth, contentWidth, 420));

    m_cancel = addButton(QStringLiteral("取消"));
    m_save = addStayingButton(QStringLiteral("保存"), [this] { saveNewVideo(); });
    // Stays last: refresh() dereferences the fields, both boxes, the cover picker and both
    // buttons, so all of them must exist by now.
    refresh();
}

void VideoUploadDialog::refresh()
{
    m_title->setEnabled(!m_uploading);
    m_info->setEnabled(!m_uploading);
    m_fileBox->setVisible(!m_videoId);
    m_done->setVisible(m_videoId.has_value());
    m_upload->setEnabled(!m_uploading);
    m_progressBar->setVisible(m_uploading);
    // The bar counts thousandths and rounds, whereas the label counts whole percents and rounds
    // down: a progress of 0.4567 sets the bar to 457 and the text to 45%.
    m_progressBar->setValue(int(std::lround(std::clamp(m_progress, 0.0, 1.0) * 1000)));
    m_statusLabel->setVisible(m_uploading || !m_status.isEmpty());
    // The status is substituted last, so a percent sign and digit inside it are not taken for a
    // placeholder.
    m_statusLabel->setText(m_uploading ? QStringLiteral("%1% - %2").arg(uploadPercent(m_progress)).arg(m_status) : m_status);
    m_cover->setLocked(m_uploading);
    m_cancel->setEnabled(!m_uploading);
    // Saving needs a finished upload, because runSave() dereferences m_videoId.
    m_save->setEnabled(m_videoId && !m_uploading);
}

void VideoUploadDialog::uploadSelectedVideo()
{
    // m_picking is tested apart from m_uploading because the button stays enabled while the file
    // is being chosen; without it a second press would start a second upload. A set m_videoId
    // means that the video is already uploaded.
    if (m_uploading || m_picking || m_videoId)
        return;
    // The title is required this early because runUpload() hands it to uploadVideo().
    if (m_title->text().trimmed().isEmpty()) {
        showLongToast(m_page, QStringLiteral("请先输入视频标题"));
        return;
    }
    spawn(runUpload(), QStringLiteral("[admin_video] upload: "));
}

QCoro::Task<> VideoUploadDialog::runUpload()
{
    // Both pointers are locals in the coroutine's frame. After a co_await the dialog may be gone,
    // and then m_page could not be read either, so self is tested before members are touched and
    // messages use the local page.
    QPointer<VideoUploadDialog> self(this);
    QPointer<VideoManagementPage> page = m_page;
    m_picking = true;
    std::optional<QString> path;
    try {
        path = co_await pickVideoFile();
    } catch (const std::exception &e) {
        if (self)
            m_picking = false;
        showLongToast(page, QStringLiteral("上传失败: ") + withoutExceptionPrefix(errorText(e)));
        co_return;
    }
    if (!self)
        co_return;
    m_picking = false;
    // No path means that no file was chosen, so it ends without a message and the dialog stays as
    // it was.
    if (!path)
        co_return;
    m_uploading = true;
    m_progress = 0;
    m_status = QStringLiteral("正在获取上传凭证...");
    refresh();
    // The callbacks capture the QPointer instead of this, so a report that arrives after the
    // dialog's end is dropped.
    const auto progress = [self](double p) {
        if (!self)
            return;
        self->m_progress = p;
        self->refresh();
    };
    const auto status = [self](const QString &s) {
        if (!self)
            return;
        self->m_status = s;
        self->refresh();
    };
    try {
        QCoro::Task<QString> upload = uploadVideo(*path, progress, status, m_title->text().trimmed());
        const QString videoId = co_await std::move(upload);
        if (!self)
            co_return;
        m_videoId = videoId;
        // Cleared before refresh(), which would otherwise keep "保存" disabled although m_videoId is
        // set.
        m_uploading = false;
        m_status = QStringLiteral("上传成功!");
        refresh();
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        // m_videoId is still empty here, so refresh() enables the file button again for another
        // try and leaves the failure text visible below it.
        m_uploading = false;
        m_status = QStringLiteral("上传失败: ") + withoutExceptionPrefix(errorText(e));
        refresh();
        showLongToast(page, QStringLiteral("视频上传失败"));
    }
}

void VideoUploadDialog::saveNewVideo()
{
    // m_saving, which runSave() hands to runFormSave(), keeps a second press from registering the
    // video twice.
    if (m_saving || m_uploading || !m_videoId)
        return;
    // Tested again because the title can be edited once the upload has ended.
    if (m_title->text().trimmed().isEmpty()) {
        showLongToast(m_page, QStringLiteral("标题不能为空"));
        return;
    }
    spawn(runSave(), QStringLiteral("[admin_video] add save: "));
}

QCoro::Task<> VideoUploadDialog::runSave()
{
    // Copied before the wait: nothing after the co_await touches a member, so the dialog may
    // already be gone by then.
    QPointer<VideoManagementPage> page = m_page;
    // The fields are read once, before the wait, and the lambda copies the map. Later edits do not
    // reach the request, and sending it needs no access to the dialog. The map has no "vid", which
    // makes it a new entry.
    const OrderedJson map = OrderedJson()
                                .add(u"title", m_title->text().trimmed())
                                .add(u"videoId", *m_videoId)
                                .add(u"info", m_info->toPlainText().trimmed())
                                .add(u"img", m_cover->cover())
                                .add(u"flag", 0);
    // Named, not a temporary of the co_await: GCC 12 may destroy such temporaries twice.
    QCoro::Task<bool> save = runFormSave(this, m_saving, page.data(), [map] {
        return adminAddVideo(AppContext::instance().get<SocketService>(), map);
    });
    const bool saved = co_await std::move(save);
    if (!saved)
        co_return;
    showLongToast(page, QStringLiteral("添加成功，等待审核"));
    if (page)
        page->loadFirstPage();
}

VideoUploadDialog *openVideoUploadDialog(VideoManagementPage *page)
{
    auto *dialog = new VideoUploadDialog(page);
    dialog->open();
    return dialog;
}
