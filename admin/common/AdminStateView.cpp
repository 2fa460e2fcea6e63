/*
 * Stacks four pages, three built here and one handed in, and picks the one to show from a list's
 * loading flag, error and entries. The stack's current widget is the sole record of the state:
 * showState() sets it and state() reads it back. The retry button just emits retryRequested();
 * whoever connects to it has to start the load.
 */
#include "admin/common/AdminStateView.h"

#include "admin/common/AdminPagedList.h"
#include "admin/common/AdminWidgets.h"
#include "core/ui/ProgressSpinner.h"
#include "core/ui/Theme.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Gives the column with its upper stretch; the caller adds the lower one after its widgets, or
// they sit at the bottom. The layout belongs to page.
QVBoxLayout *centredColumn(QWidget *page)
{
    auto *column = new QVBoxLayout(page);
    column->addStretch();
    return column;
}

} // namespace

AdminStateView::AdminStateView(QWidget *content, const QString &emptyText, std::optional<LineIcon> emptyIcon,
                               QWidget *parent)
    : QStackedWidget(parent), m_loading(new QWidget), m_error(new QWidget), m_empty(new QWidget), m_content(content)
{
    QVBoxLayout *column = centredColumn(m_loading);
    column->addWidget(new ProgressSpinner(36, Theme::accent, m_loading), 0, Qt::AlignCenter);
    column->addStretch();

    column = centredColumn(m_error);
    column->addWidget(lineIconLabel(LineIcon::errorRing, Theme::error, 48, m_error), 0, Qt::AlignHCenter);
    column->addSpacing(8);
    m_errorText = adminUi::plainLabel(QString(), Theme::font(14), Theme::textSecondary, m_error);
    m_errorText->setObjectName(QStringLiteral("adminErrorText"));
    m_errorText->setWordWrap(true);
    m_errorText->setAlignment(Qt::AlignCenter);
    column->addWidget(m_errorText);
    column->addSpacing(16);
    m_retry = new QPushButton(QStringLiteral("重试"), m_error);
    m_retry->setObjectName(QStringLiteral("adminRetryButton"));
    m_retry->setCursor(Qt::PointingHandCursor);
    connect(m_retry, &QPushButton::clicked, this, &AdminStateView::retryRequested);
    column->addWidget(m_retry, 0, Qt::AlignHCenter);
    column->addStretch();

    column = centredColumn(m_empty);
    // The icon and its gap come together, so without an icon the text alone is centred.
    if (emptyIcon) {
        column->addWidget(lineIconLabel(*emptyIcon, Theme::textDim, 48, m_empty), 0, Qt::AlignHCenter);
        column->addSpacing(12);
    }
    m_emptyText = adminUi::plainLabel(emptyText, Theme::font(14), Theme::textSecondary, m_empty);
    m_emptyText->setObjectName(QStringLiteral("adminEmptyText"));
    m_emptyText->setAlignment(Qt::AlignCenter);
    column->addWidget(m_emptyText);
    column->addStretch();

    // addWidget() makes the stack the parent of each page, the given content included. The first
    // page added becomes the current one, so a new view shows the spinner.
    for (QWidget *page : {m_loading, m_error, m_empty, m_content})
        addWidget(page);
}

void AdminStateView::showState(State state)
{
    switch (state) {
    case State::loading:
        setCurrentWidget(m_loading);
        break;
    case State::error:
        setCurrentWidget(m_error);
        break;
    case State::empty:
        setCurrentWidget(m_empty);
        break;
    case State::content:
        setCurrentWidget(m_content);
        break;
    }
}

void AdminStateView::showError(const QString &text)
{
    m_errorText->setText(text);
    showState(State::error);
}

// Entries win over loading and failure: with 20 shown, a running or failed reload leaves the
// content in place. A list that was never loaded has no entries, error or load, and so shows the
// empty text.
void AdminStateView::showStateOf(const AdminPagedList &list)
{
    const bool hasEntries = !list.entries().isEmpty();
    if (list.loading() && !hasEntries)
        showState(State::loading);
    else if (list.errorText() && !hasEntries)
        showError(*list.errorText());
    else
        showState(hasEntries ? State::content : State::empty);
}

AdminStateView::State AdminStateView::state() const
{
    QWidget *current = currentWidget();
    if (current == m_loading)
        return State::loading;
    if (current == m_error)
        return State::error;
    if (current == m_empty)
        return State::empty;
    return State::content;
}

// Loading and failure win over entries here. The error has to be tested before them, since a
// failed first page leaves the earlier entries in the list.
void AdminStateView::showWholeStateOf(const AdminPagedList &list)
{
    if (list.loading())
        showState(State::loading);
    else if (list.errorText())
        showError(*list.errorText());
    else
        showState(list.entries().isEmpty() ? State::empty : State::content);
}
