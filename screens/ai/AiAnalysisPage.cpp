/*
 * Shows one of four views in a stacked widget (idle, loading, error, result), chosen from
 * m_state.status by rebuild(). The constructor fills the state, takes a cached result if it is
 * showable today and registers a listener with the socket service. A button press runs
 * startAnalysis(), which shows the loading view and sends the request; the answer arrives
 * separately through onAiResult(). showResult() and showError() store their data first and then go
 * through setStatus(), since rebuild() reads it at once. The destructor takes the listener off
 * again.
 */
#include "screens/ai/AiAnalysisPage.h"

#include "core/app/AppContext.h"
#include "core/app/Router.h"
#include "core/base/AppError.h"
#include "core/base/Guarded.h"
#include "core/base/Log.h"
#include "core/base/Spawn.h"
#include "core/link/SocketService.h"
#include "core/storage/StorageService.h"
#include "core/ui/InfoCard.h"
#include "core/ui/LineIcon.h"
#include "core/ui/PageAppBar.h"
#include "core/ui/ParagraphLabel.h"
#include "core/ui/PlainLabel.h"
#include "core/ui/PrimaryButton.h"
#include "core/ui/ProgressSpinner.h"
#include "core/ui/Theme.h"
#include "core/ui/TintedBadge.h"
#include "core/ui/Toast.h"
#include "screens/ai/AiAnalysisResult.h"
#include "screens/ai/AiPriceLevelCard.h"
#include "screens/ai/AiStockCode.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString tag = QStringLiteral("[ai] ");
constexpr int stateIconSize = 72;
// Also the base of the button width: 320 * 2 / 3 is 213 in integers. The multiplication has to
// come first, as 2 / 3 alone would be 0.
constexpr int stateColumnWidth = 320;

// A centred column of the idle, loading and error views.
QVBoxLayout *centredColumn(QWidget *view)
{
    auto *outer = new QHBoxLayout(view);
    outer->addStretch(1);
    auto *column = new QVBoxLayout;
    column->setSpacing(12);
    column->addStretch(1);
    outer->addLayout(column);
    outer->addStretch(1);
    return column;
}

// Call this after the last widget of a column from centredColumn(). Its stretch balances the one
// on top; without it the spare height would all go above the content and push it to the bottom.
void endColumn(QVBoxLayout *column)
{
    column->addStretch(1);
}

QLabel *heading(const QString &text, QWidget *parent)
{
    return plainLabel(text, Theme::font(Theme::TextRole::titleMedium), Qt::white, parent);
}

} // namespace

AiAnalysisPage::AiAnalysisPage(QString code, QString name, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("aiAnalysisPage"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Theme::background);
    setPalette(pal);

    // The state comes before the widgets: buildTopBar() reads the name, and the cache lookup and
    // the listener depend on the completed code.
    m_state.code = std::move(code);
    m_state.name = std::move(name);
    m_state.completedCode = completedAiStockCode(m_state.code);

    // Created ahead of the views because each of them takes it as parent.
    m_body = new QStackedWidget(this);
    m_idleView = buildIdleView();
    m_loadingView = buildLoadingView();
    m_errorView = buildErrorView();
    m_resultView = new QScrollArea(m_body);
    m_resultView->setObjectName(QStringLiteral("resultView"));
    // The content follows the viewport's width, so long texts wrap and the page scrolls vertically
    // only.
    m_resultView->setWidgetResizable(true);
    m_resultView->setFrameShape(QFrame::NoFrame);
    m_resultView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The cast gives the braced list a single element type, which the range-for needs to deduce
    // it.
    for (QWidget *view : {m_idleView, m_loadingView, m_errorView, static_cast<QWidget *>(m_resultView)})
        m_body->addWidget(view);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildTopBar());
    column->addWidget(m_body, 1);

    // Today's result, when the cache holds one.
    const std::optional<QJsonObject> cached = StorageService::instance().getJson(aiCacheKey(m_state.completedCode));
    // A cached result of another day, or one with an error, is passed over and the page starts
    // idle. The fields are written directly instead of through showResult(), as the rebuild() at
    // the end of the constructor shows them.
    if (cached && aiAnalysisResult::isShowableOn(*cached, QDate::currentDate())) {
        m_state.result = *cached;
        m_state.status = AiAnalysisStatus::done;
    }

    // The listener is held by the service, not by the page, so it goes through a QPointer, which
    // turns null when the page is destroyed.
    QPointer<AiAnalysisPage> self(this);
    m_state.removeAiListener = AppContext::instance().get<SocketService>().addAiListener([self](const QJsonObject &result) {
        if (self)
            self->onAiResult(result);
    });
    rebuild();
}

AiAnalysisPage::~AiAnalysisPage()
{
    // An empty std::function throws when called, hence the test.
    if (m_state.removeAiListener)
        m_state.removeAiListener();
}

// Runs at each show, since the answer of canPop() depends on the router's stack at that moment.
// The timer has the page as its context, so Qt drops the pending call if the page is destroyed
// first.
void AiAnalysisPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // After the router has put this page on its stack.
    QTimer::singleShot(0, this, [this] {
        guarded(tag + QStringLiteral("back failed: "),
                [this] { m_back->setVisible(AppContext::instance().get<Router>().canPop()); });
    });
}

QWidget *AiAnalysisPage::buildTopBar()
{
    auto *bar = new PageAppBar(QStringLiteral("AI分析 - ") + m_state.name, this);
    bar->setObjectName(QStringLiteral("aiTopBar"));
    bar->setAutoFillBackground(true);
    QPalette pal = bar->palette();
    pal.setColor(QPalette::Window, Theme::surface);
    bar->setPalette(pal);
    // Kept for showEvent(), which hides or shows the button; this method must therefore have run
    // before the page is first shown.
    m_back = bar->backButton();
    m_title = bar->title();
    m_title->setObjectName(QStringLiteral("titleLabel"));
    connect(bar, &PageAppBar::backPressed, this, [this] {
        guarded(tag + QStringLiteral("back failed: "), [] { AppContext::instance().get<Router>().pop(); });
    });
    return bar;
}

QWidget *AiAnalysisPage::buildIdleView()
{
    auto *view = new QWidget(m_body);
    view->setObjectName(QStringLiteral("idleView"));
    QVBoxLayout *column = centredColumn(view);
    column->addWidget(lineIconLabel(LineIcon::thinkingHead, Theme::accent, stateIconSize, view), 0, Qt::AlignHCenter);
    column->addWidget(plainLabel(QStringLiteral("尚未分析"), Theme::font(Theme::TextRole::titleLarge), Qt::white, view), 0,
                      Qt::AlignHCenter);
    column->addWidget(plainLabel(QStringLiteral("点击下方按钮开始AI价格分析"), Theme::font(Theme::TextRole::bodyMedium),
                                Theme::textSecondary, view),
                      0, Qt::AlignHCenter);
    column->addSpacing(12);
    // A click handler is no coroutine and cannot await the task, so it hands it to spawn().
    m_startButton = new PrimaryButton(
        QStringLiteral("开始分析"), [this] { spawn(startAnalysis(), tag + QStringLiteral("start error: ")); }, false,
        lineIcon(LineIcon::bolt, Theme::onAccent), view);
    m_startButton->setObjectName(QStringLiteral("startButton"));
    m_startButton->setFixedWidth(stateColumnWidth * 2 / 3);
    column->addWidget(m_startButton, 0, Qt::AlignHCenter);
    endColumn(column);
    return view;
}

QWidget *AiAnalysisPage::buildLoadingView()
{
    auto *view = new QWidget(m_body);
    view->setObjectName(QStringLiteral("loadingView"));
    QVBoxLayout *column = centredColumn(view);
    column->addWidget(new ProgressSpinner(40, Theme::accent, view), 0, Qt::AlignHCenter);
    column->addSpacing(8);
    column->addWidget(plainLabel(QStringLiteral("正在分析中..."), Theme::font(Theme::TextRole::titleMedium), Qt::white, view), 0,
                      Qt::AlignHCenter);
    column->addWidget(plainLabel(QStringLiteral("AI正在进行分析，请稍候"), Theme::font(Theme::TextRole::bodyMedium),
                                Theme::textSecondary, view),
                      0, Qt::AlignHCenter);
    endColumn(column);
    return view;
}

QWidget *AiAnalysisPage::buildErrorView()
{
    auto *view = new QWidget(m_body);
    view->setObjectName(QStringLiteral("errorView"));
    QVBoxLayout *column = centredColumn(view);
    column->addWidget(lineIconLabel(LineIcon::errorRing, Theme::error, stateIconSize, view), 0, Qt::AlignHCenter);
    column->addWidget(plainLabel(QStringLiteral("分析失败"), Theme::font(Theme::TextRole::titleLarge), Theme::error, view), 0,
                      Qt::AlignHCenter);
    // Starts empty; rebuild() fills it whenever it switches to this view.
    m_errorLabel = plainLabel(QString(), Theme::font(Theme::TextRole::bodyMedium), Theme::textSecondary, view);
    m_errorLabel->setObjectName(QStringLiteral("errorText"));
    m_errorLabel->setAlignment(Qt::AlignHCenter);
    m_errorLabel->setWordWrap(true);
    // The fixed width makes a long message wrap and grow downwards instead of widening the column.
    m_errorLabel->setFixedWidth(stateColumnWidth);
    column->addWidget(m_errorLabel, 0, Qt::AlignHCenter);
    column->addSpacing(12);
    // Takes the same way as the start button, so a retry also gets a new start number and leaves
    // the error view at once.
    m_retryButton = new PrimaryButton(
        QStringLiteral("重新分析"), [this] { spawn(startAnalysis(), tag + QStringLiteral("start error: ")); }, false,
        lineIcon(LineIcon::refresh, Theme::onAccent), view);
    m_retryButton->setObjectName(QStringLiteral("retryButton"));
    m_retryButton->setFixedWidth(stateColumnWidth * 2 / 3);
    column->addWidget(m_retryButton, 0, Qt::AlignHCenter);
    endColumn(column);
    return view;
}

// Builds the content without a parent; rebuild() gives it to the scroll area, which then owns it.
// A missing date, summary or level list leaves out its part, so an object with none of them shows
// just the badge.
QWidget *AiAnalysisPage::buildResultContent(const QJsonObject &result)
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("resultContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    auto *header = new QHBoxLayout;
    const QString date = result.value(QLatin1String("analysisDate")).toString();
    if (!date.isEmpty()) {
        QLabel *dateLabel = plainLabel(date, Theme::font(12), Theme::textDim, content);
        dateLabel->setObjectName(QStringLiteral("analysisDate"));
        header->addWidget(dateLabel);
        // With a date, the stretch lies between the two and pushes the badge to the right edge.
        // Without one, the stretch below follows the badge and keeps it at the left.
        header->addStretch(1);
    }
    auto *generated = new TintedBadge(QStringLiteral("已生成"), Theme::accent, 0.15, content);
    generated->setObjectName(QStringLiteral("generatedBadge"));
    header->addWidget(generated);
    if (date.isEmpty())
        header->addStretch(1);
    column->addLayout(header);

    const QString summary = aiAnalysisResult::summaryParagraph(result.value(QLatin1String("summary")).toString());
    if (!summary.isEmpty()) {
        column->addWidget(heading(QStringLiteral("分析摘要"), content));
        auto *text = new ParagraphLabel(summary, Theme::font(14), Qt::white, 1.6, content);
        text->setObjectName(QStringLiteral("summaryText"));
        column->addWidget(new InfoCard(text));
    }

    // A value that is missing or not an array reads as an empty array, which skips the section
    // with its heading.
    const QJsonArray levels = result.value(QLatin1String("priceLevels")).toArray();
    if (!levels.isEmpty()) {
        column->addWidget(heading(QStringLiteral("关键价位"), content));
        for (const QJsonValue &level : levels)
            column->addWidget(new AiPriceLevelCard(level.toObject(), content));
    }
    // Keeps the cards at the top when the viewport is taller than the content.
    column->addStretch(1);
    return content;
}

// ---------------------------------------------------------------- analysis

QCoro::Task<> AiAnalysisPage::startAnalysis()
{
    // The page can be destroyed while the request is awaited, so no member may be touched after
    // that before this pointer has been checked.
    QPointer<AiAnalysisPage> self(this);
    // Numbers this call; the local copy survives the wait and is compared with the counter if the
    // request fails.
    const quint64 start = ++m_state.start;
    setStatus(AiAnalysisStatus::loading);
    try {
        // The code the result will name and be cached under, not a second reading of the route's.
        co_await AppContext::instance().get<SocketService>().requestAIAnalysis(m_state.completedCode);
    } catch (const std::exception &e) {
        // A failure ends only the newest start's wait, and only while no push has ended it.
        const QString text = withoutExceptionPrefix(errorText(e));
        // With the page gone there is no state left to compare or change.
        if (!self)
            co_return;
        // Example: start 1 is waiting when a pushed error ends the loading, and a retry becomes
        // start 2. If request 1 fails now, 1 differs from 2 and the failure is just logged, so
        // start 2 keeps loading. If a result was pushed meanwhile, the status is done and the
        // result stays on screen.
        if (start == m_state.start && m_state.status == AiAnalysisStatus::loading)
            showError(text);
        else
            logLine(tag + QStringLiteral("late failure: ") + text);
    }
}

// Accepts a matching push in whatever status the page is, even if no start was made here. The code
// must be a string equal to the completed code; a push without one is dropped, even if it carries
// an error.
void AiAnalysisPage::onAiResult(const QJsonObject &result)
{
    const QJsonValue code = result.value(QLatin1String("code"));
    if (!code.isString() || code.toString() != m_state.completedCode)
        return;
    // Tested before showResult(), so a failed analysis does not replace the result stored earlier
    // and brings no toast.
    if (aiAnalysisResult::hasError(result)) {
        showError(aiAnalysisResult::errorText(result));
        return;
    }
    showResult(result);
    showToast(this, doneToast);
}

// Rebuilds at once, so whatever the new status displays must already be in m_state.
void AiAnalysisPage::setStatus(AiAnalysisStatus status)
{
    m_state.status = status;
    rebuild();
}

void AiAnalysisPage::showResult(const QJsonObject &result)
{
    m_state.result = result;
    // Tells rebuild() that the scroll area's content is out of date; without this a second result
    // would leave the first one's cards on screen.
    m_resultShown = false;
    setStatus(AiAnalysisStatus::done);
}

void AiAnalysisPage::showError(const QString &text)
{
    m_state.errorText = text;
    setStatus(AiAnalysisStatus::error);
}

void AiAnalysisPage::rebuild()
{
    switch (m_state.status) {
    case AiAnalysisStatus::idle:
        m_body->setCurrentWidget(m_idleView);
        break;
    case AiAnalysisStatus::loading:
        m_body->setCurrentWidget(m_loadingView);
        break;
    case AiAnalysisStatus::error:
        m_errorLabel->setText(m_state.errorText);
        m_body->setCurrentWidget(m_errorView);
        break;
    case AiAnalysisStatus::done:
        // Done without a result falls back to the idle view, as the optional must not be
        // dereferenced while empty.
        if (!m_state.result) {
            m_body->setCurrentWidget(m_idleView);
            break;
        }
        // The content is built once per result; further rebuilds just bring the view to the front.
        if (!m_resultShown) {
            // takeWidget() gives up ownership of the old content, so it has to be deleted here.
            // The first time it returns null, which delete accepts.
            delete m_resultView->takeWidget();
            m_resultView->setWidget(buildResultContent(*m_state.result));
            m_resultShown = true;
        }
        m_body->setCurrentWidget(m_resultView);
        break;
    }
}
