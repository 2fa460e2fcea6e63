#pragma once

#include "screens/ai/AiAnalysisState.h"

#include <QCoroTask>
#include <QWidget>

class PrimaryButton;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QToolButton;

// "/ai": asks the server for an AI analysis of one stock and shows its
// summary and key price levels. The request only starts the analysis; the
// result comes as a push, which the socket service caches for the day.
class AiAnalysisPage : public QWidget {
    Q_OBJECT
public:
    static inline const QString doneToast = QStringLiteral("AI分析完成");

    AiAnalysisPage(QString code, QString name, QWidget *parent = nullptr);
    ~AiAnalysisPage() override;

    const AiAnalysisState &state() const { return m_state; }

    // "开始分析" and "重新分析": loading until the result push arrives.
    QCoro::Task<> startAnalysis();
    // The page's AI listener: a result for another stock is none of its business.
    void onAiResult(const QJsonObject &result);

    QLabel *titleLabel() const { return m_title; }
    QToolButton *backButton() const { return m_back; }
    QStackedWidget *body() const { return m_body; }
    QWidget *idleView() const { return m_idleView; }
    QWidget *loadingView() const { return m_loadingView; }
    QWidget *errorView() const { return m_errorView; }
    QScrollArea *resultView() const { return m_resultView; }
    PrimaryButton *startButton() const { return m_startButton; }
    PrimaryButton *retryButton() const { return m_retryButton; }
    QLabel *errorLabel() const { return m_errorLabel; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildTopBar();
    QWidget *buildIdleView();
    QWidget *buildLoadingView();
    QWidget *buildErrorView();
    QWidget *buildResultContent(const QJsonObject &result);
    void setStatus(AiAnalysisStatus status);
    void showResult(const QJsonObject &result);
    void showError(const QString &text);
    void rebuild();

    AiAnalysisState m_state;

    QToolButton *m_back = nullptr;
    QLabel *m_title = nullptr;
    QStackedWidget *m_body = nullptr;
    QWidget *m_idleView = nullptr;
    QWidget *m_loadingView = nullptr;
    QWidget *m_errorView = nullptr;
    QScrollArea *m_resultView = nullptr;
    PrimaryButton *m_startButton = nullptr;
    PrimaryButton *m_retryButton = nullptr;
    QLabel *m_errorLabel = nullptr;
    bool m_resultShown = false; // the result view holds the current result
};
