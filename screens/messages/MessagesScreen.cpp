#include "screens/messages/MessagesScreen.h"

#include "core/api/ApiService.h"
#include "core/api/ImageUrl.h"
#include "core/app/AppContext.h"
#include "core/app/Router.h"
#include "core/base/AppError.h"
#include "core/base/Log.h"
#include "core/base/Spawn.h"
#include "core/base/Timings.h"
#include "core/images/RemoteImage.h"
#include "core/ui/AppBarButton.h"
#include "core/ui/EmptyState.h"
#include "core/ui/LineIcon.h"
#include "core/ui/LoadStateStack.h"
#include "core/ui/PageAppBar.h"
#include "core/ui/ProgressSpinner.h"
#include "core/ui/Theme.h"
#include "core/ui/ThumbnailStrip.h"
#include "core/ui/Toast.h"
#include "core/upload/PickedImageUpload.h"
#include "screens/images/ImageViewer.h"
#include "screens/messages/MessageBubble.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString tag = QStringLiteral("[user_msg] ");
const QString sendFailedText = QStringLiteral("发送失败，请稍后重试");
constexpr int stripThumb = 64;
constexpr int badgeSize = 18;

ApiService &api()
{
    return AppContext::instance().get<ApiService>();
}

QToolButton *roundButton(const QString &name, LineIcon icon, int size, const QColor &fill, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(lineIcon(icon, Qt::white, size / 2));
    button->setIconSize(QSize(size / 2, size / 2));
    button->setFixedSize(size, size);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QToolButton { background-color: %1; border: none; border-radius: %2px; }"
                                         "QToolButton:disabled { background-color: %3; }")
                              .arg(fill.name())
                              .arg(size / 2)
                              .arg(fill.darker(160).name()));
    return button;
}

// The ease-out cubic (0, 0, 0.58, 1).
QEasingCurve easeOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}
} // namespace

MessagesScreen::MessagesScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("messagesScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildAppBar());

    m_body = new LoadStateStack(this);
    m_body->errorLabel()->setObjectName(QStringLiteral("messagesError"));
    connect(m_body, &LoadStateStack::retryRequested, this, [this] { spawn(loadMessages(), tag + QStringLiteral("load: ")); });

    auto *emptyView = new QWidget(m_body);
    auto *emptyColumn = new QVBoxLayout(emptyView);
    emptyColumn->addStretch();
    m_empty = new EmptyState(lineIcon(LineIcon::chatBubble, Theme::textDim, EmptyState::iconSize),
                             QStringLiteral("您还没有留言"), emptyView);
    m_empty->setObjectName(QStringLiteral("messagesEmpty"));
    Theme::applyText(m_empty->messageLabel(), Theme::font(16, QFont::Medium), Qt::white);
    emptyColumn->addWidget(m_empty);
    auto *hint = new QLabel(QStringLiteral("请在下方输入您的问题，我们会尽快回复"), emptyView);
    hint->setObjectName(QStringLiteral("messagesEmptyHint"));
    hint->setTextFormat(Qt::PlainText);
    hint->setAlignment(Qt::AlignCenter);
    Theme::applyText(hint, Theme::font(13), Theme::textSecondary);
    emptyColumn->addWidget(hint);
    emptyColumn->addStretch();

    m_list = new QScrollArea(m_body);
    m_list->setObjectName(QStringLiteral("messagesList"));
    m_list->setWidgetResizable(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listContent = new QWidget;
    m_listLayout = new QVBoxLayout(m_listContent);
    m_listLayout->setContentsMargins(16, 16, 16, 16);
    m_listLayout->setSpacing(0);
    m_listLayout->addStretch(1);
    m_list->setWidget(m_listContent);

    m_body->setViews(emptyView, m_list);
    layout->addWidget(m_body, 1);
    layout->addWidget(buildComposer());
    m_strip->hide();
    render();
}

MessagesScreen::~MessagesScreen() = default;

QWidget *MessagesScreen::buildAppBar()
{
    auto *bar = new PageAppBar(QStringLiteral("我要留言"), this);
    bar->setObjectName(QStringLiteral("messagesAppBar"));
    bar->title()->setObjectName(QStringLiteral("messagesTitle"));
    connect(bar, &PageAppBar::backPressed, this, [] { AppContext::instance().get<Router>().popOrGoHome(); });
    m_back = bar->backButton();
    m_refresh = appBarButton(QStringLiteral("refreshButton"), LineIcon::refresh, QStringLiteral("刷新"), bar);
    connect(m_refresh, &QToolButton::clicked, this, [this] { spawn(loadMessages(), tag + QStringLiteral("load: ")); });
    bar->addAction(m_refresh);
    return bar;
}

QWidget *MessagesScreen::buildComposer()
{
    auto *composer = new QWidget(this);
    composer->setObjectName(QStringLiteral("messagesComposer"));
    composer->setAttribute(Qt::WA_StyledBackground);
    composer->setStyleSheet(QStringLiteral("#messagesComposer { background-color: %1; border-top: 1px solid %2; }")
                                .arg(Theme::surface.name(), Theme::divider.name()));
    auto *column = new QVBoxLayout(composer);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(8);

    m_strip = new ThumbnailStrip(stripThumb, 6, Theme::surface, composer);
    m_strip->setObjectName(QStringLiteral("imageStrip"));
    column->addWidget(m_strip);

    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    auto *pictureBox = new QWidget(composer);
    pictureBox->setFixedSize(36, 36);
    m_pictureButton = roundButton(QStringLiteral("pictureButton"), LineIcon::image, 36, Theme::card, pictureBox);
    m_pictureButton->setToolTip(QStringLiteral("添加图片"));
    m_pictureSpinner = new ProgressSpinner(18, Qt::white, pictureBox);
    m_pictureSpinner->move(9, 9);
    m_pictureSpinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(m_pictureButton, &QToolButton::clicked, this,
            [this] { spawn(pickAndUploadImages(), tag + QStringLiteral("upload error: ")); });
    row->addWidget(pictureBox);

    m_input = new QLineEdit(composer);
    m_input->setObjectName(QStringLiteral("messageInput"));
    m_input->setFont(Theme::font(14));
    m_input->setMinimumHeight(40);
    m_input->setStyleSheet(QStringLiteral("QLineEdit { background-color: %1; border: none; border-radius: 20px; "
                                          "padding: 0 16px; color: white; }")
                               .arg(Theme::card.name())
                           + Theme::disabledInputRule({QStringLiteral("QLineEdit")}));
    connect(m_input, &QLineEdit::returnPressed, this, [this] { spawn(sendUserMessage(), tag + QStringLiteral("send: ")); });
    row->addWidget(m_input, 1);

    auto *sendBox = new QWidget(composer);
    sendBox->setFixedSize(40, 40);
    m_sendButton = roundButton(QStringLiteral("sendButton"), LineIcon::send, 40, Theme::accent, sendBox);
    m_sendButton->setToolTip(QStringLiteral("发送"));
    m_sendSpinner = new ProgressSpinner(20, Qt::white, sendBox);
    m_sendSpinner->move(10, 10);
    m_sendSpinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(m_sendButton, &QToolButton::clicked, this, [this] { spawn(sendUserMessage(), tag + QStringLiteral("send: ")); });
    row->addWidget(sendBox);
    column->addLayout(row);
    return composer;
}

void MessagesScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    // After the first frame.
    QTimer::singleShot(0, this, [this] { spawn(loadMessages(), tag + QStringLiteral("load: ")); });
}

void MessagesScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int widest = int(window()->width() * MessageBubble::maxWidthShare);
    for (MessageBubble *bubble : std::as_const(m_bubbles))
        bubble->setMaxBubbleWidth(widest);
}

QList<RemoteImage *> MessagesScreen::stripThumbnails() const
{
    QList<RemoteImage *> thumbnails;
    for (QWidget *box : m_strip->thumbnails())
        thumbnails.append(box->findChild<RemoteImage *>());
    return thumbnails;
}

QList<QToolButton *> MessagesScreen::stripBadges() const
{
    QList<QToolButton *> badges;
    for (QWidget *box : m_strip->thumbnails())
        badges.append(box->findChild<QToolButton *>(QStringLiteral("removeImage")));
    return badges;
}

void MessagesScreen::render()
{
    if (m_loading) {
        m_body->showLoading();
    } else if (m_errorText) {
        m_body->showError(*m_errorText);
    } else if (m_thread && !m_thread->replies.isEmpty()) {
        m_body->showContent();
    } else {
        m_body->showEmpty();
    }
    renderComposer();
}

void MessagesScreen::renderComposer()
{
    m_input->setPlaceholderText(m_questionId ? QStringLiteral("输入追问内容...") : QStringLiteral("请描述您的问题..."));
    m_pictureButton->setEnabled(!m_uploading);
    m_pictureSpinner->setVisible(m_uploading);
    m_sendButton->setEnabled(!m_sending);
    m_sendSpinner->setVisible(m_sending);
    m_sendButton->setIcon(m_sending ? QIcon() : lineIcon(LineIcon::send, Qt::white, 20));
    m_pictureButton->setIcon(m_uploading ? QIcon() : lineIcon(LineIcon::image, Qt::white, 18));
}

void MessagesScreen::renderStrip()
{
    m_strip->clear();
    for (const QString &address : std::as_const(m_uploadedImages)) {
        auto *box = new QWidget;
        box->setFixedSize(stripThumb, stripThumb);
        auto *thumb = new RemoteImage(box);
        thumb->setObjectName(QStringLiteral("stripThumbnail"));
        thumb->setFixedSize(stripThumb, stripThumb);
        thumb->setAddress(completeImageUrl(address));
        auto *badge = new QToolButton(box);
        badge->setObjectName(QStringLiteral("removeImage"));
        badge->setToolTip(QStringLiteral("移除"));
        badge->setIcon(lineIcon(LineIcon::close, Qt::white, 12));
        badge->setIconSize(QSize(12, 12));
        badge->setFixedSize(badgeSize, badgeSize);
        badge->move(stripThumb - badgeSize - 2, 2);
        badge->setCursor(Qt::PointingHandCursor);
        badge->setStyleSheet(QStringLiteral("QToolButton { background-color: rgba(0, 0, 0, 160); border: none; "
                                            "border-radius: %1px; }")
                                 .arg(badgeSize / 2));
        connect(badge, &QToolButton::clicked, this, [this, address] {
            m_uploadedImages.removeOne(address);
            renderStrip();
        });
        m_strip->addThumbnail(box);
    }
    m_strip->setVisible(!m_uploadedImages.isEmpty());
}

QCoro::Task<> MessagesScreen::loadMessages()
{
    QPointer<MessagesScreen> self(this);
    const quint64 generation = ++m_loadGeneration;
    m_loading = true;
    m_errorText.reset();
    render();
    std::optional<qint64> questionId;
    std::optional<MessageThread> thread;
    std::optional<QString> failure;
    try {
        const QList<MessageQuestion> questions = co_await api().getMyMessages();
        if (!self)
            co_return;
        // The screen continues one question: the first of the list.
        if (!questions.isEmpty()) {
            questionId = questions.first().id;
            thread = co_await api().getMessageDetail(*questionId);
        }
    } catch (const std::exception &) {
        failure = QStringLiteral("加载失败，请稍后重试");
    }
    if (!self || generation != m_loadGeneration)
        co_return;
    m_loading = false;
    m_errorText = failure;
    if (!failure) {
        m_questionId = questionId;
        m_thread = thread;
    }
    // The list is rebuilt whole.
    for (MessageBubble *bubble : std::as_const(m_bubbles))
        bubble->deleteLater();
    m_bubbles.clear();
    if (m_thread) {
        const int widest = int(window()->width() * MessageBubble::maxWidthShare);
        for (const MessageReply &reply : m_thread->replies) {
            auto *bubble = new MessageBubble(reply, [this](const QString &address) { openImage(address); }, m_listContent);
            bubble->setMaxBubbleWidth(widest);
            m_listLayout->insertWidget(m_listLayout->count() - 1, bubble);
            m_bubbles.append(bubble);
        }
    }
    render();
    QTimer::singleShot(0, this, &MessagesScreen::scrollToEnd);
}

void MessagesScreen::scrollToEnd()
{
    if (!m_list->isVisible())
        return;
    m_listContent->adjustSize();
    QScrollBar *bar = m_list->verticalScrollBar();
    auto *animation = new QPropertyAnimation(bar, "value", this);
    animation->setDuration(int(Timings::current().messageScroll.count()));
    animation->setStartValue(bar->value());
    animation->setEndValue(bar->maximum());
    animation->setEasingCurve(easeOut());
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void MessagesScreen::openImage(const QString &address)
{
    openImageViewer(this, address);
}

QCoro::Task<> MessagesScreen::sendUserMessage()
{
    if (m_sending)
        co_return;
    QPointer<MessagesScreen> self(this);
    const QString draft = m_input->text();
    const QString text = draft.trimmed();
    if (text.isEmpty()) {
        showToast(this, QStringLiteral("请输入内容"));
        co_return;
    }
    // Until the conversation is known a send could open a second question.
    if (m_loading || m_errorText) {
        showToast(this, sendFailedText);
        co_return;
    }
    m_sending = true;
    renderComposer();
    const QStringList sent = m_uploadedImages;
    bool ok = false;
    try {
        if (m_questionId)
            co_await api().sendReply(*m_questionId, text, sent);
        else
            co_await api().sendMessage(text, sent);
        ok = true;
    } catch (const std::exception &) {
    }
    if (!self)
        co_return;
    if (ok) {
        // Only what went out leaves the composer: pictures finished meanwhile and new typing stay.
        for (const QString &address : sent)
            m_uploadedImages.removeOne(address);
        if (m_input->text() == draft)
            m_input->clear();
        renderStrip();
        showToast(this, QStringLiteral("发送成功"));
        co_await loadMessages();
        if (!self)
            co_return;
    } else {
        showToast(this, sendFailedText);
    }
    m_sending = false;
    renderComposer();
}

QCoro::Task<> MessagesScreen::pickAndUploadImages()
{
    if (m_uploading)
        co_return;
    QPointer<MessagesScreen> self(this);
    logLine(tag + QStringLiteral("pickImages started"));
    QList<PickedImage> picked;
    try {
        picked = co_await pickImages(true);
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        showToast(this, logUploadFailure(tag, e));
        co_return;
    }
    if (!self)
        co_return;
    logLine(tag + QStringLiteral("pickImages returned %1 image(s)").arg(picked.size()));
    if (picked.isEmpty())
        co_return;
    m_uploading = true;
    renderComposer();
    try {
        // Named, not a temporary of the co_await: GCC 12 may destroy such temporaries twice.
        QCoro::Task<> uploads = uploadPickedImages(picked, tag, [self] { return !self.isNull(); }, [this](const QString &address) {
            if (!address.isEmpty()) {
                m_uploadedImages.append(address);
                renderStrip();
            }
            return true;
        });
        co_await std::move(uploads);
        if (!self)
            co_return;
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        showToast(this, logUploadFailure(tag, e));
    }
    m_uploading = false;
    renderComposer();
}
