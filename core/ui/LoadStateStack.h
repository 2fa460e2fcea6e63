#pragma once

#include <QStackedWidget>

class QLabel;
class QPushButton;

// The body of a screen that loads a list: a centred spinner while it loads,
// the failure's text with "重试", the empty view or the content.
class LoadStateStack : public QStackedWidget {
    Q_OBJECT
public:
    explicit LoadStateStack(QWidget *parent = nullptr);

    // The screen's own views; the stack takes them over.
    void setViews(QWidget *empty, QWidget *content);

    void showLoading();
    void showError(const QString &text);
    void showEmpty();
    void showContent();

    QWidget *progressView() const { return m_progress; }
    QLabel *errorLabel() const { return m_errorLabel; }
    QPushButton *retryButton() const { return m_retry; }

signals:
    void retryRequested();

private:
    QWidget *m_progress;
    QWidget *m_errorView;
    QLabel *m_errorLabel;
    QPushButton *m_retry;
    QWidget *m_empty = nullptr;
    QWidget *m_content = nullptr;
};
