#pragma once

#include "core/ui/LineIcon.h"

#include <QStackedWidget>
#include <optional>

class AdminPagedList;
class QLabel;
class QPushButton;

// The body of a back-office list in one of its states: a centred spinner,
// the error (a red icon, the text and "重试"), the empty text (with an icon
// when given) or the content.
class AdminStateView : public QStackedWidget {
    Q_OBJECT
public:
    enum class State { loading, error, empty, content };

    AdminStateView(QWidget *content, const QString &emptyText, std::optional<LineIcon> emptyIcon = std::nullopt,
                   QWidget *parent = nullptr);

    void showState(State state);
    void showError(const QString &text);
    // A list loaded in one request: the spinner while it loads (the rows
    // hidden), then its failure, the empty text or the rows.
    void showWholeStateOf(const AdminPagedList &list);
    // The state of a paged list: loading without entries, the first page's
    // failure without entries, no entries, else the content.
    void showStateOf(const AdminPagedList &list);
    State state() const;

    QLabel *errorLabel() const { return m_errorText; }
    QPushButton *retryButton() const { return m_retry; }
    QLabel *emptyLabel() const { return m_emptyText; }

signals:
    void retryRequested();

private:
    QWidget *m_loading;
    QWidget *m_error;
    QWidget *m_empty;
    QWidget *m_content;
    QLabel *m_errorText;
    QPushButton *m_retry;
    QLabel *m_emptyText;
};
