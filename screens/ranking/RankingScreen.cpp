/*
 * Shows the user's invitation code and invite count above a ranking fetched from the server, and
 * can save a picture of itself. The constructor builds a stack of two pages, spinner and list;
 * setLoading switches between them and keeps the camera button in step. The first show starts
 * load, a pull on the list starts it again, and load hands its answer to showResult, which
 * rebuilds the rows. load and saveScreenshot are coroutines started through spawn; the screen may
 * be destroyed while they wait, so they check a QPointer before touching it again.
 */
#include "screens/ranking/RankingScreen.h"

#include "core/app/AppContext.h"
#include "core/base/AppError.h"
#include "core/base/Log.h"
#include "core/base/Spawn.h"
#include "core/link/SocketService.h"
#include "core/session/UserSession.h"
#include "core/ui/LineIcon.h"
#include "core/ui/PageAppBar.h"
#include "core/ui/PlainLabel.h"
#include "core/ui/ProgressSpinner.h"
#include "core/ui/PullToRefresh.h"
#include "core/ui/ScrollContent.h"
#include "core/ui/Theme.h"
#include "core/ui/Toast.h"
#include "core/ui/WidgetSnapshot.h"
#include "screens/home/InvitationCode.h"
#include "screens/ranking/RankingRow.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int padding = 16;
const QColor gold{0xFF, 0xD7, 0x00};
const QString tag = QStringLiteral("[ranking] ");

// A rounded card of the theme's card colour around its layout.
class Card : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::card);
        p.drawRoundedRect(rect(), 12, 12);
    }
};
} // namespace

RankingScreen::RankingScreen(QWidget *parent)
    : QWidget(parent),
      m_appBar(new PageAppBar(QStringLiteral("邀请排行榜"), this)),
      m_camera(new QToolButton),
      m_body(new QStackedWidget(this)),
      m_spinnerPage(new QWidget(m_body)),
      m_list(new QScrollArea(m_body))
{
    setObjectName(QStringLiteral("rankingScreen"));
    connect(m_appBar, &PageAppBar::backPressed, this, [this] { goBackFrom(this); });
    m_camera->setObjectName(QStringLiteral("cameraButton"));
    m_camera->setToolTip(QStringLiteral("保存截图"));
    m_camera->setIcon(lineIcon(LineIcon::camera, Theme::onAccent, 24));
    m_camera->setIconSize(QSize(24, 24));
    m_camera->setAutoRaise(true);
    m_camera->setCursor(Qt::PointingHandCursor);
    m_camera->setFixedSize(40, 40);
    connect(m_camera, &QToolButton::clicked, this, [this] { spawn(saveScreenshot(), tag + QStringLiteral("screenshot: ")); });
    m_appBar->addAction(m_camera);

    auto *spinnerColumn = new QVBoxLayout(m_spinnerPage);
    spinnerColumn->addWidget(new ProgressSpinner(32, Theme::accent, m_spinnerPage), 0, Qt::AlignCenter);
    m_body->addWidget(m_spinnerPage);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(12);
    column->addWidget(buildCodeCard(content));
    column->addSpacing(8);
    column->addWidget(buildHeading(content));
    // This column sits between the heading and the stretch, so rows that showResult adds later
    // stay under the heading and a short list keeps to the top.
    m_rowsColumn = new QVBoxLayout;
    m_rowsColumn->setSpacing(10);
    column->addLayout(m_rowsColumn);
    column->addStretch();
    setScrollContent(m_list, content);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_body->addWidget(m_list);
    auto *pull = new PullToRefresh(m_list);
    connect(pull, &PullToRefresh::pulled, this, [this] {
        // A pull during a load is dropped; otherwise two requests would run at once, and the first
        // to finish would hide the spinner while the other was still waiting.
        if (!m_loading)
            spawn(load(), tag + QStringLiteral("refresh: "));
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_appBar);
    layout->addWidget(m_body, 1);

    // buildCodeCard has to run before this, since it creates m_code. The dashes are only for the
    // label: copyCode asks invitationCode() again and doesn't read the label's text.
    const QString code = invitationCode();
    m_code->setText(code.isEmpty() ? QStringLiteral("----") : code);
    // Puts the stack, m_loading and the camera button into the loading state before the first
    // show, so the empty list isn't seen before load has run.
    setLoading(true);
}

QWidget *RankingScreen::buildCodeCard(QWidget *parent)
{
    auto *card = new Card(parent);
    card->setObjectName(QStringLiteral("codeCard"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(20, 16, 20, 18);
    column->setSpacing(10);

    auto *top = new QHBoxLayout;
    top->addWidget(plainLabel(QStringLiteral("我的专属邀请码"), Theme::font(14), Theme::textSecondary, card), 1);
    m_copy = new QPushButton(lineIcon(LineIcon::copy, Theme::accent, 16), QStringLiteral("复制"), card);
    m_copy->setObjectName(QStringLiteral("copyButton"));
    m_copy->setCursor(Qt::PointingHandCursor);
    m_copy->setFlat(true);
    m_copy->setFont(Theme::font(13));
    m_copy->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent; }").arg(Theme::accent.name()));
    connect(m_copy, &QPushButton::clicked, this, &RankingScreen::copyCode);
    top->addWidget(m_copy);
    column->addLayout(top);

    m_code = plainLabel(QString(), Theme::font(34, QFont::Bold), gold, card);
    m_code->setObjectName(QStringLiteral("invitationCode"));
    column->addWidget(m_code);

    auto *invited = new QHBoxLayout;
    invited->setSpacing(0);
    invited->addWidget(plainLabel(QStringLiteral("已邀请 "), Theme::font(14), Theme::textSecondary, card));
    m_myCount = plainLabel(QStringLiteral("0"), Theme::font(14, QFont::Bold), Theme::onAccent, card);
    m_myCount->setObjectName(QStringLiteral("myInviteCount"));
    invited->addWidget(m_myCount);
    invited->addWidget(plainLabel(QStringLiteral(" 人"), Theme::font(14), Theme::textSecondary, card));
    invited->addStretch();
    column->addLayout(invited);
    return card;
}

QWidget *RankingScreen::buildHeading(QWidget *parent)
{
    auto *heading = new QWidget(parent);
    auto *row = new QHBoxLayout(heading);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(lineIconLabel(LineIcon::trophy, gold, 22, heading));
    row->addWidget(plainLabel(QStringLiteral("邀请达人榜"), Theme::font(16, QFont::Bold), Theme::onAccent, heading));
    row->addWidget(plainLabel(QStringLiteral("TOP10"), Theme::font(12, QFont::Medium), Theme::textSecondary, heading));
    row->addStretch();
    return heading;
}

void RankingScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A widget gets a show event each time it becomes visible again, so the flag keeps the
    // automatic load to the first one.
    if (m_started)
        return;
    m_started = true;
    // The first frame is drawn in this turn of the event loop; the data comes after it.
    QTimer::singleShot(0, this, [this] { spawn(load(), tag + QStringLiteral("load: ")); });
}

QString RankingScreen::invitationCode() const
{
    return invitationCodeOf(AppContext::instance().get<UserSession>().user());
}

bool RankingScreen::showsSpinner() const
{
    return m_body->currentWidget() == m_spinnerPage;
}

void RankingScreen::setLoading(bool loading)
{
    m_loading = loading;
    m_body->setCurrentWidget(loading ? m_spinnerPage : static_cast<QWidget *>(m_list));
    // Disabled while the spinner page is up, so a press can't take a picture without the list.
    m_camera->setEnabled(!loading);
}

QCoro::Task<> RankingScreen::load()
{
    // Turns null if the screen is destroyed while the request is pending; the coroutine can still
    // resume then, but this no longer points to a live object.
    QPointer<RankingScreen> self(this);
    setLoading(true);
    // Stays empty when getRanking throws, so success and failure meet again below and one check of
    // self serves both.
    std::optional<RankingResult> result;
    try {
        result = co_await getRanking(AppContext::instance().get<SocketService>());
    } catch (const std::exception &e) {
        logLine(tag + QStringLiteral("load failed: ") + errorText(e));
    }
    if (!self)
        co_return;
    if (result)
        showResult(*result);
    else
        showToast(this, QStringLiteral("加载排行榜失败"));
    // Comes after showResult, so the list page appears with its new rows already in place; after a
    // failure it brings back the earlier rows and count.
    setLoading(false);
}

void RankingScreen::showResult(const RankingResult &result)
{
    m_myCount->setText(QString::number(result.myInviteCount));
    // Deleting a widget also takes it out of its layout and its parent, so m_rowsColumn needs no
    // clearing of its own. The list holds bare pointers and must be emptied too, or rows() would
    // return dangling ones.
    qDeleteAll(m_rows);
    m_rows.clear();
    for (qsizetype i = 0; i < result.entries.size(); ++i) {
        // The rank is the position in the answer, counted from 1: entries[0] becomes rank 1 with
        // the gold medal, entries[3] rank 4 without one. Entries with equal counts still get
        // different ranks.
        auto *row = new RankingRow(int(i + 1), result.entries[i], m_list->widget());
        m_rowsColumn->addWidget(row);
        m_rows.append(row);
    }
}

void RankingScreen::copyCode()
{
    const QString code = invitationCode();
    QGuiApplication::clipboard()->setText(code);
    showToast(this, QStringLiteral("邀请码 ") + code + QStringLiteral(" 已复制"));
}

QCoro::Task<> RankingScreen::saveScreenshot()
{
    QPointer<RankingScreen> self(this);
    try {
        showToast(this, QStringLiteral("正在生成截图..."));
        const QImage image = renderWidget(this, screenshotRatio);
        // Empty stands for failure: a null image skips the encoder and leaves png empty, so a
        // failed rendering and an empty encoding end at the same toast below.
        QByteArray png;
        if (!image.isNull())
            png = co_await encodePngInBackground(image);
        if (!self)
            co_return;
        if (png.isEmpty()) {
            showToast(this, QStringLiteral("截图失败"));
            co_return;
        }
        const QString name = QStringLiteral("ranking_") + QString::number(QDateTime::currentMSecsSinceEpoch());
        co_await saveToPhotoAlbum(png, name);
        if (self)
            showToast(this, QStringLiteral("已保存到相册，可以立即去分享了"));
    } catch (const std::exception &e) {
        // An exception can arrive after either wait, when the screen may be gone; the error is
        // then dropped without a toast.
        if (self)
            showToast(this, QStringLiteral("截图失败: ") + errorText(e));
    }
}
