/*
 * Switches a list screen between four pages of one stacked widget: spinner, error, empty view and
 * content. The constructor builds the first two and setViews() adds the screen's own two, so it
 * has to run before showEmpty() or showContent(). The show methods change the current page and
 * load nothing. A press on the retry button goes out as retryRequested(), which leaves the reload
 * and the next page to the listener.
 */
#include "core/ui/LoadStateStack.h"

#include "core/ui/ProgressSpinner.h"
#include "core/ui/Theme.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

LoadStateStack::LoadStateStack(QWidget *parent)
    : QStackedWidget(parent), m_progress(new QWidget(this)), m_errorView(new QWidget(this)),
      m_errorLabel(new QLabel(m_errorView)), m_retry(new QPushButton(QStringLiteral("重试"), m_errorView))
{
    auto *progressLayout = new QVBoxLayout(m_progress);
    progressLayout->addWidget(new ProgressSpinner(32, Theme::accent, m_progress), 0, Qt::AlignCenter);

    auto *errorColumn = new QVBoxLayout(m_errorView);
    errorColumn->addStretch();
    // Plain text, so that markup in an error message is shown as it stands.
    m_errorLabel->setTextFormat(Qt::PlainText);
    m_errorLabel->setAlignment(Qt::AlignCenter);
    m_errorLabel->setWordWrap(true);
    Theme::applyTextRole(m_errorLabel, Theme::TextRole::bodyMedium);
    errorColumn->addWidget(m_errorLabel);
    errorColumn->addSpacing(16);
    m_retry->setObjectName(QStringLiteral("retryButton"));
    m_retry->setCursor(Qt::PointingHandCursor);
    m_retry->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: white; border: none;"
                                          " border-radius: 6px; padding: 8px 20px; }")
                               .arg(Theme::accent.name()));
    connect(m_retry, &QPushButton::clicked, this, &LoadStateStack::retryRequested);
    errorColumn->addWidget(m_retry, 0, Qt::AlignHCenter);
    errorColumn->addStretch();

    // The first widget added to a stack becomes its current one, so a new stack starts on the
    // spinner.
    addWidget(m_progress);
    addWidget(m_errorView);
}

void LoadStateStack::setViews(QWidget *empty, QWidget *content)
{
    m_empty = empty;
    m_content = content;
    addWidget(empty);
    addWidget(content);
}

void LoadStateStack::showLoading() { setCurrentWidget(m_progress); }

void LoadStateStack::showError(const QString &text)
{
    m_errorLabel->setText(text);
    setCurrentWidget(m_errorView);
}

void LoadStateStack::showEmpty() { setCurrentWidget(m_empty); }

void LoadStateStack::showContent() { setCurrentWidget(m_content); }
