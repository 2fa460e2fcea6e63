#include "admin/common/ScrollingDialogContent.h"

#include "admin/common/AdminWidgets.h"
#include "core/ui/Theme.h"

#include <QEvent>

namespace {
constexpr int lowest = 120; // a few lines stay in view however low the window
}

ScrollingDialogContent::ScrollingDialogContent(QWidget *content, int narrowest, int widest, int tallest, QWidget *parent)
    : QScrollArea(parent), m_narrowest(narrowest), m_widest(widest), m_tallest(tallest)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setWidget(content);
    // The viewport paints the dialog's own background (one that paints
    // nothing keeps stale pixels); the content, see-through, lies on it.
    content->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("ScrollingDialogContent { background: transparent; }"
                                 "ScrollingDialogContent > #qt_scrollarea_viewport { background-color: %1; }")
                      .arg(Theme::surface.name())
                  + adminUi::scrollBarStyleSheet());
    setMinimumWidth(narrowest);
    setMaximumWidth(widest);
}

int ScrollingDialogContent::contentHeight() const
{
    const QWidget *content = widget();
    if (!content)
        return 0;
    const int h = content->hasHeightForWidth() ? content->heightForWidth(m_widest) : -1;
    return h >= 0 ? h : content->sizeHint().height();
}

QSize ScrollingDialogContent::sizeHint() const
{
    return {m_widest, std::min(contentHeight(), m_tallest)};
}

QSize ScrollingDialogContent::minimumSizeHint() const
{
    return {m_narrowest, std::min(contentHeight(), lowest)};
}

bool ScrollingDialogContent::eventFilter(QObject *watched, QEvent *event)
{
    // The content grew or shrank (pictures added, a part shown): the dialog follows.
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}
