#include "core/ui/WindowOverlay.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {
const QColor barrierColour(0, 0, 0, 138);
} // namespace

WindowOverlay::WindowOverlay(QWidget *context, bool barrierDismissible)
    : QWidget(context->window()), m_window(context->window()), m_barrierDismissible(barrierDismissible)
{
    setFocusPolicy(Qt::StrongFocus);
    m_window->installEventFilter(this);
    setGeometry(m_window->rect());
    hide();
}

void WindowOverlay::showOverWindow()
{
    if (m_window)
        setGeometry(m_window->rect());
    show();
    raise();
}

void WindowOverlay::dismiss()
{
    if (m_closed)
        return;
    m_closed = true;
    hide();
    emit closed();
    deleteLater();
}

void WindowOverlay::dismissAll(QWidget *window)
{
    if (!window)
        return;
    for (WindowOverlay *layer : window->findChildren<WindowOverlay *>(Qt::FindDirectChildrenOnly))
        layer->dismiss();
}

void WindowOverlay::mousePressEvent(QMouseEvent *event)
{
    event->accept(); // the barrier keeps presses from the page below
    const bool onPanel = m_panel && m_panel->geometry().contains(event->position().toPoint());
    if (m_barrierDismissible && !onPanel)
        dismiss();
}

void WindowOverlay::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        if (m_barrierDismissible)
            dismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

void WindowOverlay::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), barrierColour);
}

bool WindowOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        setGeometry(m_window->rect());
    return QWidget::eventFilter(watched, event);
}

bool WindowOverlay::focusNextPrevChild(bool next)
{
    // Tab cycles through the layer's own controls instead of reaching the page below.
    QList<QWidget *> chain;
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            chain.append(w);
    }
    if (chain.isEmpty())
        return true;
    qsizetype at = chain.indexOf(focusWidget());
    at = at < 0 ? 0 : (at + (next ? 1 : chain.size() - 1)) % chain.size();
    chain.at(at)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}
