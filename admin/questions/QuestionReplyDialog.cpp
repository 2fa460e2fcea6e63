/*
 * Lets an operator write a reply, attach pictures and send both, in two coroutines that can
 * outlive the dialog. Picking uploads the images and collects their addresses in m_uploaded;
 * sending passes the trimmed text and that list to replyQuestion. m_uploading and m_sending each
 * block a second run of their own coroutine, but not of the other one. The picture button and the
 * thumbnails are redrawn from m_uploaded and m_uploading, so renderPictures has to follow a change
 * to either.
 */
#include "admin/questions/QuestionReplyDialog.h"

#include "admin/common/AdminThumbnailRow.h"
#include "admin/common/ScrollingDialogContent.h"

#include "admin/questions/QuestionRequests.h"
#include "core/app/AppContext.h"
#include "core/base/AppError.h"
#include "core/base/Log.h"
#include "core/base/Spawn.h"
#include "core/link/SocketService.h"
#include "core/ui/LineIcon.h"
#include "core/ui/ProgressSpinner.h"
#include "core/ui/PlainLabel.h"
#include "core/ui/Theme.h"
#include "core/ui/Toast.h"
#include "core/upload/PickedImageUpload.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString tag = QStringLiteral("[admin_msg] ");
}

QuestionReplyDialog::QuestionReplyDialog(QWidget *page, qint64 questionId, const QString &account,
                                         std::function<void()> onSent)
    : OverlayDialog(page, QStringLiteral("回复: ") + account, QString(), false), m_page(page), m_questionId(questionId),
      m_onSent(std::move(onSent))
{
    setObjectName(QStringLiteral("questionReplyDialog"));
    // As wide as the dialog allows; many pictures scroll, the buttons stay below them.
    setContent(new ScrollingDialogContent(buildContent(), 360, cardMaxWidth - 2 * cardPadding, 420));
    addButton(QStringLiteral("取消"));
    m_send = addStayingButton(QStringLiteral("发送"), [this] { send(); });
    m_send->setObjectName(QStringLiteral("questionReplySend"));
    // Needs buildContent to have run, since renderPictures dereferences the button and the
    // thumbnail row created there. This first call shows the count 0 and hides the empty row.
    renderPictures();
}

QWidget *QuestionReplyDialog::buildContent()
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(plainLabel(QStringLiteral("回复内容"), Theme::font(12), Theme::textSecondary, content));
    m_input = new QPlainTextEdit(content);
    m_input->setObjectName(QStringLiteral("questionReplyInput"));
    m_input->setTabChangesFocus(true);
    const int line = m_input->fontMetrics().lineSpacing();
    // Room for five lines of text plus 16 pixels: a line spacing of 17 gives 5 * 17 + 16 = 101.
    m_input->setFixedHeight(line * 5 + 16);
    column->addWidget(m_input);
    column->addSpacing(4);

    m_pictures = new QPushButton(content);
    m_pictures->setObjectName(QStringLiteral("questionReplyPictures"));
    m_pictures->setFlat(true);
    m_pictures->setCursor(Qt::PointingHandCursor);
    m_pictures->setIconSize(QSize(18, 18));
    m_pictures->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 4px 0; text-align: left; }"
                                             "QPushButton:disabled { color: %2; }")
                                  .arg(Theme::accent.name(), Theme::textSecondary.name()));
    connect(m_pictures, &QPushButton::clicked, this, &QuestionReplyDialog::pickPictures);
    column->addWidget(m_pictures, 0, Qt::AlignLeft);

    m_thumbnails = new AdminThumbnailRow({thumbnailSize, 6, 6, 20, true, true}, content);
    m_thumbnails->setObjectName(QStringLiteral("questionReplyThumbnails"));
    connect(m_thumbnails, &AdminThumbnailRow::removeRequested, this, [this](int index) {
        // The row reports a position, which is also the position in m_uploaded because
        // setAddresses receives that list unchanged. The check covers an index from a row drawn
        // before the list shrank.
        if (index >= 0 && index < m_uploaded.size())
            m_uploaded.removeAt(index);
        // Drawn again after the click has left the cross.
        QMetaObject::invokeMethod(this, [this] { renderPictures(); }, Qt::QueuedConnection);
    });
    column->addSpacing(4);
    column->addWidget(m_thumbnails);
    return content;
}

QToolButton *QuestionReplyDialog::removeButton(int index) const
{
    // value() gives a null pointer for an index outside the list, so callers may ask for a
    // thumbnail that is not there.
    return m_thumbnails->removeButtons().value(index);
}

// Brings the button and the thumbnails in line with m_uploading and m_uploaded. It may run
// repeatedly in one state: during an upload it is called for each address that arrives, and the
// findChild test keeps that from stacking spinners.
void QuestionReplyDialog::renderPictures()
{
    const int n = int(m_uploaded.size());
    m_pictures->setEnabled(!m_uploading);
    if (m_uploading) {
        // The spinner stands where the icon was.
        if (!m_pictures->findChild<ProgressSpinner *>()) {
            auto *spinner = new ProgressSpinner(16, Theme::accent, m_pictures);
            spinner->move(0, (m_pictures->sizeHint().height() - 16) / 2);
            spinner->show();
        }
        m_pictures->setIcon(QIcon());
        // The leading spaces keep the text clear of the spinner, which is a child widget and takes
        // no room in the button's own layout.
        m_pictures->setText(QStringLiteral("     上传中… (%1张)").arg(n));
    } else {
        // Without a spinner findChild returns null, and deleting null does nothing.
        delete m_pictures->findChild<ProgressSpinner *>();
        m_pictures->setIcon(lineIcon(LineIcon::image, Theme::accent, 18));
        m_pictures->setText(QStringLiteral("选择图片 (%1张)").arg(n));
    }

    m_thumbnails->setAddresses(m_uploaded);
    m_thumbnails->setVisible(n > 0);
}

void QuestionReplyDialog::pickPictures()
{
    if (m_uploading)
        return;
    spawn(runPick(), [](const QString &error) { logLine(tag + QStringLiteral("upload error: ") + error); });
}

QCoro::Task<> QuestionReplyDialog::runPick()
{
    // The dialog can be destroyed during any co_await below, so members are touched only after
    // self has been tested. The page is copied to a local because the toasts need it when m_page
    // is gone with the dialog.
    QPointer<QuestionReplyDialog> self(this);
    QPointer<QWidget> page = m_page;
    logLine(tag + QStringLiteral("pickImages started"));
    QList<PickedImage> picked;
    try {
        picked = co_await pickImages(true);
    } catch (const std::exception &e) {
        showLongToast(page, logUploadFailure(tag, e));
        co_return;
    }
    logLine(tag + QStringLiteral("pickImages returned %1 image(s)").arg(picked.size()));
    if (!self || picked.isEmpty())
        co_return;
    // Set only once there are pictures to upload, so a cancelled or failed pick leaves the button
    // unlocked. From here until the end pickPictures returns at once.
    m_uploading = true;
    renderPictures();
    try {
        // Named, not a temporary of the co_await: GCC 12 may destroy such temporaries twice.
        QCoro::Task<> uploads = uploadPickedImages(picked, tag, [] { return true; }, [self](const QString &address) {
            // A picture that arrives after the dialog closed joins nothing.
            if (!self)
                return false;
            if (!address.isEmpty()) {
                self->m_uploaded.append(address);
                self->renderPictures();
            }
            return true;
        });
        co_await std::move(uploads);
        if (!self)
            co_return;
        logLine(tag + QStringLiteral("all uploads done, %1 url(s)").arg(m_uploaded.size()));
    } catch (const std::exception &e) {
        showLongToast(page, logUploadFailure(tag, e));
    }
    if (!self)
        co_return;
    // Reached after success and after a failed upload alike, so an error cannot leave the button
    // locked. Addresses appended before the error stay in the list and are sent with the reply.
    m_uploading = false;
    renderPictures();
}

void QuestionReplyDialog::send()
{
    // A second press while the first reply is on its way starts nothing.
    if (m_sending)
        return;
    // Text of nothing but spaces or line breaks counts as empty here.
    const QString content = m_input->toPlainText().trimmed();
    if (content.isEmpty()) {
        showLongToast(m_page, QStringLiteral("请输入内容"));
        return;
    }
    // Set before the coroutine starts; runSend clears it on both success and failure, as long as
    // the dialog still exists.
    m_sending = true;
    spawn(runSend(), QStringLiteral("[admin_msg] reply: "));
}

QCoro::Task<> QuestionReplyDialog::runSend()
{
    QPointer<QuestionReplyDialog> self(this);
    QPointer<QWidget> page = m_page;
    // A local copy, because the callback is still needed after the request, when the dialog that
    // owns m_onSent may be gone.
    std::function<void()> onSent = m_onSent;
    QCoro::Task<QJsonValue> sent = replyQuestion(AppContext::instance().get<SocketService>(), m_questionId,
                                                 m_input->toPlainText().trimmed(), m_uploaded);
    try {
        co_await std::move(sent);
    } catch (const std::exception &e) {
        // A failed reply does not dismiss the dialog: text and pictures remain, and with the flag
        // cleared the operator can send again.
        if (self)
            m_sending = false;
        showLongToast(page, withoutExceptionPrefix(errorText(e)));
        co_return;
    }
    if (self) {
        m_sending = false;
        dismiss();
    }
    showLongToast(page, QStringLiteral("回复成功"));
    // Tests the page, not the dialog: a reply that succeeds after the dialog was closed still runs
    // the callback.
    if (page && onSent)
        onSent();
}
