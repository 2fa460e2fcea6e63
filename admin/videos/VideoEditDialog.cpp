/*
 * Fills a form from one row and sends the edited entry back as a whole. The constructor keeps the
 * values the form cannot change (m_vid, m_videoId, m_flag) next to the input widgets;
 * saveVideoEdits checks the title, and runSave joins both sets into one message. onSaved is called
 * last, only after a successful save and only if the page still exists.
 */
#include "admin/videos/VideoRow.h"
#include "admin/videos/VideoEditDialog.h"

#include "admin/common/AdminFormSave.h"
#include "admin/common/AdminWidgets.h"
#include "admin/common/ScrollingDialogContent.h"
#include "admin/common/LooseInt.h"
#include "admin/videos/CoverPicker.h"
#include "admin/videos/VideoDialogParts.h"
#include "admin/videos/VideoRequests.h"
#include "core/api/ImageUrl.h"
#include "core/app/AppContext.h"
#include "core/base/AppError.h"
#include "core/base/JsonField.h"
#include "core/base/Spawn.h"
#include "core/link/SocketService.h"
#include "core/ui/LineIcon.h"
#include "core/ui/Theme.h"
#include "core/ui/Toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

VideoEditDialog::VideoEditDialog(QWidget *page, const QJsonObject &row, std::function<void()> onSaved)
    : OverlayDialog(page, QStringLiteral("编辑视频"), QString(), true),
      m_page(page),
      m_onSaved(std::move(onSaved)),
      m_vid(videoRow::vid(row)),
      m_videoId(videoRow::text(row, "videoId")),
      m_flag(videoRow::flag(row))
{
    setObjectName(QStringLiteral("videoEditDialog"));
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    const VideoTextFields fields = addVideoTextFields(column, content);
    m_title = fields.title;
    m_title->setText(videoRow::text(row, "title"));
    m_info = fields.info;
    m_info->setPlainText(videoRow::text(row, "info"));

    auto *strip = new QWidget(content);
    strip->setObjectName(QStringLiteral("videoIdStrip"));
    strip->setStyleSheet(QStringLiteral("#videoIdStrip { background-color: %1; border-radius: 6px; }").arg(Theme::surfaceDim.name()));
    auto *stripRow = new QHBoxLayout(strip);
    stripRow->setContentsMargins(10, 8, 10, 8);
    stripRow->addWidget(lineIconLabel(LineIcon::videoLibrary, Theme::textSecondary, 18, strip));
    stripRow->addWidget(adminUi::plainLabel(QStringLiteral("VideoId: ") + m_videoId, Theme::font(12), Theme::textSecondary, strip), 1);
    column->addWidget(strip);

    column->addWidget(adminUi::plainLabel(QStringLiteral("封面图"), Theme::font(13), Theme::textSecondary, content));
    m_cover = new CoverPicker(QStringLiteral("edit"), page, content);
    // The picker holds relative paths, so the host is taken off the row's address. An untouched
    // cover is then sent in the same form as a newly uploaded one.
    m_cover->setCover(stripImageHost(videoRow::text(row, "img")));
    column->addWidget(m_cover);
    column->addStretch();
    setContent(new ScrollingDialogContent(content, contentWidth, contentWidth, 420));

    addButton(QStringLiteral("取消"));
    m_save = addStayingButton(QStringLiteral("保存"), [this] { saveVideoEdits(); });
}

void VideoEditDialog::saveVideoEdits()
{
    // runSave hands m_saving to runFormSave, and while it is true a further press ends here.
    if (m_saving)
        return;
    // Trimmed as in runSave, so a title of spaces only is refused instead of being sent as an
    // empty one.
    if (m_title->text().trimmed().isEmpty()) {
        showLongToast(m_page, QStringLiteral("标题不能为空"));
        return;
    }
    spawn(runSave(), QStringLiteral("[admin_video] edit save: "));
}

QCoro::Task<> VideoEditDialog::runSave()
{
    // Copied into the coroutine's frame because the dialog, and its members with it, may be gone
    // when the save returns.
    QPointer<QWidget> page = m_page;
    std::function<void()> onSaved = m_onSaved;
    const OrderedJson map = OrderedJson()
                                .add(u"vid", m_vid)
                                .add(u"title", m_title->text().trimmed())
                                .add(u"videoId", m_videoId)
                                .add(u"info", m_info->toPlainText().trimmed())
                                .add(u"img", m_cover->cover())
                                .add(u"flag", m_flag);
    // Named, not a temporary of the co_await: GCC 12 may destroy such temporaries twice.
    QCoro::Task<bool> save = runFormSave(this, m_saving, page, [map] {
        return adminAddVideo(AppContext::instance().get<SocketService>(), map);
    });
    const bool saved = co_await std::move(save);
    if (!saved)
        co_return;
    // The page can be closed while the save runs; onSaved is skipped then.
    if (page && onSaved)
        onSaved();
}
