/*
 * Collects text and pictures for a new broadcast and sends them with addBroadcast(). Uploading and
 * sending are two coroutines that may overlap; m_uploading and m_sending keep a second run of the
 * same kind out. They share m_uploadedImages, which the strip displays, and m_draft, which a
 * successful send raises so that an earlier upload can tell its draft has gone. A changed flag or
 * list becomes visible through renderButtons() or renderStrip(). Both coroutines check a QPointer
 * after a wait, because the composer may be destroyed meanwhile.
 */
#include "admin/broadcasts/BroadcastComposer.h"

#include "admin/broadcasts/BroadcastRequests.h"
#include "admin/common/AdminThumbnailRow.h"
#include "core/app/AppContext.h"
#include "core/base/AppError.h"
#include "core/base/Log.h"
#include "core/base/Spawn.h"
#include "core/link/SocketService.h"
#include "core/ui/LineIcon.h"
#include "core/ui/ProgressSpinner.h"
#include "core/ui/Theme.h"
#include "core/ui/Toast.h"
#include "core/upload/PickedImageUpload.h"
#include "core/upload/PickedImage.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString tag = QStringLiteral("[admin_broadcast] ");

// A button with a spinner in its place while it works.
QToolButton *workingButton(const QString &name, int size, int radius, const QColor &fill, QWidget *box)
{
    // The box has no layout: button and spinner lie on top of each other in it, and the fixed size
    // keeps the row still when one gives way to the other.
    box->setFixedSize(size, size);
    auto *button = new QToolButton(box);
    button->setObjectName(name);
    button->setFixedSize(size, size);
    button->setCursor(Qt::PointingHandCursor);
    // darker(140) divides the brightness by 1.4, so a fill with value 210 becomes 150 while the
    // button is disabled.
    button->setStyleSheet(QStringLiteral("QToolButton { background-color: %1; border: none; border-radius: %2px; }"
                                         "QToolButton:disabled { background-color: %3; }")
                              .arg(fill.name())
                              .arg(radius)
                              .arg(fill.darker(140).name()));
    return button;
}

QWidget *centredSpinner(int boxSize, const QColor &colour, QWidget *box)
{
    auto *spinner = new ProgressSpinner(16, colour, box);
    // Centred by hand: a box of 40 puts the spinner at 12, one of 36 at 10. Made after the button,
    // it lies above it, hence the mouse transparency set next.
    spinner->move((boxSize - 16) / 2, (boxSize - 16) / 2);
    spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    spinner->hide();
    return spinner;
}
} // namespace

BroadcastComposer::BroadcastComposer(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("broadcastComposer"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#broadcastComposer { background-color: %1; border-top: 1px solid %2; }")
                      .arg(Theme::surface.name(), Theme::divider.name()));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(8);

    m_strip = new QScrollArea(this);
    m_strip->setObjectName(QStringLiteral("broadcastStrip"));
    m_strip->setFrameShape(QFrame::NoFrame);
    m_strip->setFixedHeight(stripThumbnail);
    m_strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The strip is exactly one thumbnail high, so a visible horizontal bar would take its height
    // from the pictures.
    m_strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_strip->setWidgetResizable(true);
    m_strip->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_stripRow = new AdminThumbnailRow({stripThumbnail, 6, 6, 16, false, true});
    m_stripRow->setObjectName(QStringLiteral("broadcastStripRow"));
    m_strip->setWidget(m_stripRow);
    // Must follow setWidget(), which turns background filling on for the widget it is given;
    // otherwise the row would cover the composer's own colour.
    m_strip->widget()->setAutoFillBackground(false);
    // The row is filled from the whole of m_uploadedImages, so its index is also the position in
    // that list. The strip is drawn again even when the index is out of range.
    connect(m_stripRow, &AdminThumbnailRow::removeRequested, this, [this](int index) {
        if (index >= 0 && index < m_uploadedImages.size())
            m_uploadedImages.removeAt(index);
        renderStrip();
    });
    m_strip->hide();
    column->addWidget(m_strip);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto *pictureBox = new QWidget(this);
    m_pictureButton = workingButton(QStringLiteral("broadcastPictureButton"), 36, 8, Theme::card, pictureBox);
    m_pictureButton->setToolTip(QStringLiteral("添加图片"));
    m_pictureButton->setIconSize(QSize(20, 20));
    m_pictureSpinner = centredSpinner(36, Theme::accent, pictureBox);
    connect(m_pictureButton, &QToolButton::clicked, this,
            [this] { spawn(pickAndUploadImages(), tag + QStringLiteral("upload error: ")); });
    // Aligned to the bottom, so the button stays beside the last line when the input grows.
    row->addWidget(pictureBox, 0, Qt::AlignBottom);

    m_input = new QPlainTextEdit(this);
    m_input->setObjectName(QStringLiteral("broadcastInput"));
    m_input->setPlaceholderText(QStringLiteral("请输入播报内容..."));
    m_input->setFont(Theme::font(14));
    m_input->setTabChangesFocus(true);
    m_input->setStyleSheet(QStringLiteral("QPlainTextEdit { background-color: %1; border: none; border-radius: 8px; "
                                          "padding: 4px 8px; color: white; }")
                               .arg(Theme::card.name())
                           + Theme::disabledInputRule({QStringLiteral("QPlainTextEdit")}));
    // The text edit would take Enter as a line break; the filter sees the key first and can send
    // instead.
    m_input->installEventFilter(this);
    // Two lines high, growing to three.
    const auto fitHeight = [this] {
        const int lineHeight = m_input->fontMetrics().lineSpacing();
        // The document of a QPlainTextEdit gives its height in lines, not pixels. One line is
        // raised to 2, and five are held at 3, after which the text scrolls.
        const int lines = std::clamp(int(m_input->document()->size().height()), 2, 3);
        // Adds what surrounds the lines: the document margin on both sides, the frame on both
        // sides, and 8 for the 4px of padding above and below in the style sheet. With a line
        // height of 20, a margin of 4 and no frame, two lines give 40 + 8 + 0 + 8 = 56.
        const int chrome = int(m_input->document()->documentMargin() * 2) + m_input->frameWidth() * 2 + 8;
        m_input->setFixedHeight(lines * lineHeight + chrome);
    };
    connect(m_input->document(), &QTextDocument::contentsChanged, this, fitHeight);
    // No change has been signalled yet, so the starting height has to be set by a direct call.
    fitHeight();
    row->addWidget(m_input, 1);

    auto *sendBox = new QWidget(this);
    m_sendButton = workingButton(QStringLiteral("broadcastSendButton"), 40, 20, Theme::accent, sendBox);
    m_sendButton->setToolTip(QStringLiteral("发送"));
    m_sendButton->setIconSize(QSize(18, 18));
    m_sendSpinner = centredSpinner(40, Qt::white, sendBox);
    connect(m_sendButton, &QToolButton::clicked, this, [this] { spawn(sendBroadcast(), tag + QStringLiteral("send: ")); });
    row->addWidget(sendBox, 0, Qt::AlignBottom);
    column->addLayout(row);
    renderButtons();
}

bool BroadcastComposer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_input && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Key_Enter is the one on the keypad. Shift alone is tested, so other modifiers still
        // send.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !(key->modifiers() & Qt::ShiftModifier)) {
            spawn(sendBroadcast(), tag + QStringLiteral("send: "));
            // Swallows the key, so no line break gets into the text. This also holds while a send
            // is running, when sendBroadcast() returns at once.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Draws both buttons from the two flags. The icon is emptied while its spinner runs, since both
// occupy the same spot. Disabling the send button stops clicks but not Enter, which is why
// sendBroadcast() checks m_sending itself.
void BroadcastComposer::renderButtons()
{
    m_pictureButton->setEnabled(!m_uploading);
    m_pictureButton->setIcon(m_uploading ? QIcon() : lineIcon(LineIcon::image, Theme::textSecondary, 20));
    m_pictureSpinner->setVisible(m_uploading);
    m_sendButton->setEnabled(!m_sending);
    m_sendButton->setIcon(m_sending ? QIcon() : lineIcon(LineIcon::send, Qt::white, 18));
    m_sendSpinner->setVisible(m_sending);
}

// Redraws the row from the complete list, so whatever adds, removes or clears addresses has to
// call this afterwards.
void BroadcastComposer::renderStrip()
{
    m_stripRow->setAddresses(m_uploadedImages);
    m_stripRow->adjustSize();
    m_strip->setVisible(!m_uploadedImages.isEmpty());
}

QCoro::Task<> BroadcastComposer::pickAndUploadImages()
{
    if (m_uploading)
        co_return;
    QPointer<BroadcastComposer> self(this);
    // The picker is modal, but a second press must not open a second one meanwhile.
    m_uploading = true;
    // Remembers which draft the pictures are meant for, to be compared after the waits below.
    const quint64 draft = m_draft;
    try {
        logLine(tag + QStringLiteral("pickImages started"));
        const QList<PickedImage> picked = co_await pickImages(true);
        if (!self)
            co_return;
        logLine(tag + QStringLiteral("pickImages returned %1 image(s)").arg(picked.size()));
        // The flag has been on since before the picker opened, but the spinner is drawn here, once
        // there is something to upload. A cancelled picker goes straight on to the reset at the
        // end.
        if (!picked.isEmpty())
            renderButtons();
        // A send already under way may succeed while the picker is open. If the draft was 3 at the
        // press and is 4 now, the picked pictures are dropped before any upload starts.
        if (m_draft == draft) {
            const auto take = [this, draft](const QString &address) {
                // Sent meanwhile: the rest belonged to the broadcast that went out.
                if (m_draft != draft)
                    return false;
                // An empty address adds nothing to the strip but still answers true, unlike a
                // changed draft.
                if (!address.isEmpty()) {
                    m_uploadedImages.append(address);
                    renderStrip();
                }
                return true;
            };
            // Named, not a temporary of the co_await: GCC 12 may destroy such temporaries twice.
            QCoro::Task<> uploads = uploadPickedImages(picked, tag, [self] { return !self.isNull(); }, take);
            co_await std::move(uploads);
            if (!self)
                co_return;
        }
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        showAdminToast(this, logUploadFailure(tag, e));
    }
    // Reached after a finished upload, a cancelled picker, a changed draft and a caught failure
    // alike. If the flag stayed on, later presses would return at the top.
    m_uploading = false;
    renderButtons();
}

QCoro::Task<> BroadcastComposer::sendBroadcast()
{
    if (m_sending)
        co_return;
    // Text of nothing but spaces or line breaks counts as empty, and pictures without text are not
    // sent either.
    const QString message = m_input->toPlainText().trimmed();
    if (message.isEmpty()) {
        showAdminToast(this, QStringLiteral("请输入播报内容"));
        co_return;
    }
    QPointer<BroadcastComposer> self(this);
    m_sending = true;
    renderButtons();
    // Kept outside the catch block, so that success and failure share the check for a destroyed
    // composer and the reset of m_sending.
    std::optional<QString> failure;
    try {
        // addBroadcast() joins the addresses before it returns its task, so a picture that
        // finishes uploading during the send does not change this request.
        QCoro::Task<QJsonValue> request = addBroadcast(AppContext::instance().get<SocketService>(), message, m_uploadedImages);
        co_await std::move(request);
    } catch (const std::exception &e) {
        failure = withoutExceptionPrefix(errorText(e));
    }
    if (!self)
        co_return;
    if (failure) {
        // Text and pictures stay in place after a failure, so the same draft can be sent again.
        showAdminToast(this, *failure);
    } else {
        m_input->clear();
        m_uploadedImages.clear();
        // Raised on success alone: after a failed send the draft is still the current one, and a
        // running upload may go on adding to it.
        ++m_draft;
        renderStrip();
        showAdminToast(this, QStringLiteral("播报成功"));
        emit sent();
    }
    m_sending = false;
    renderButtons();
}
