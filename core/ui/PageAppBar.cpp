/*
 * Builds a bar of fixed height with a back button, a title and room for actions, and offers
 * goBackFrom() to close a page. The bar does not navigate by itself: it emits backPressed(), and
 * the listener decides what follows.
 */
#include "core/ui/PageAppBar.h"

#include "core/app/AppContext.h"
#include "core/app/Router.h"
#include "core/ui/LineIcon.h"
#include "core/ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

PageAppBar::PageAppBar(const QString &title, QWidget *parent)
    : QWidget(parent), m_back(new QToolButton(this)), m_title(new QLabel(title, this)), m_row(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("pageAppBar"));
    setFixedHeight(barHeight);
    m_row->setContentsMargins(4, 0, 8, 0);
    m_row->setSpacing(4);

    m_back->setObjectName(QStringLiteral("backButton"));
    m_back->setToolTip(QStringLiteral("返回"));
    m_back->setIcon(lineIcon(LineIcon::back, Theme::onAccent, 24));
    m_back->setIconSize(QSize(24, 24));
    m_back->setAutoRaise(true);
    m_back->setCursor(Qt::PointingHandCursor);
    m_back->setFixedSize(40, 40);
    connect(m_back, &QToolButton::clicked, this, &PageAppBar::backPressed);
    m_row->addWidget(m_back);

    m_title->setTextFormat(Qt::PlainText);
    Theme::applyTextRole(m_title, Theme::TextRole::titleLarge);
    // The stretch factor gives the title the spare width, which holds later actions at the far
    // end.
    m_row->addWidget(m_title, 1);
}

void PageAppBar::addAction(QWidget *action)
{
    action->setParent(this);
    m_row->addWidget(action);
}

void goBackFrom(const QWidget *page)
{
    Router &router = AppContext::instance().get<Router>();
    // Popping only while the page is the current one keeps a late or repeated call from closing
    // whichever page is on top by then.
    if (page && router.currentPage() == page && router.canPop())
        router.pop();
}
