#include "core/ui/ToastOverlay.h"

#include "core/ui/Theme.h"

#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int horizontalPadding = 16;
constexpr int verticalPadding = 14;

QWidget *mainWindowOf(QWidget *widget)
{
    QWidget *window = widget->window();
    while (qobject_cast<QDialog *>(window) && window->parentWidget())
        window = window->parentWidget()->window();
    return window;
}
} // namespace

ToastOverlay *ToastOverlay::of(QWidget *widget)
{
    QWidget *window = mainWindowOf(widget);
    if (auto *existing = window->findChild<ToastOverlay *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new ToastOverlay(window);
}

ToastOverlay::ToastOverlay(QWidget *window) : QWidget(window), m_window(window), m_label(new QLabel(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_StyledBackground);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Theme::card);
    setPalette(p);

    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    Theme::applyTextRole(m_label, Theme::TextRole::bodyLarge);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(horizontalPadding, verticalPadding, horizontalPadding, verticalPadding);
    layout->addWidget(m_label);

    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ToastOverlay::showNext);
    window->installEventFilter(this);
    hide();
}

void ToastOverlay::enqueue(const QString &text, std::chrono::milliseconds duration)
{
    m_queue.enqueue({text, duration});
    if (!m_timer.isActive())
        showNext();
}

QString ToastOverlay::currentText() const
{
    return m_timer.isActive() ? m_label->text() : QString();
}

void ToastOverlay::showNext()
{
    if (m_queue.isEmpty()) {
        hide();
        m_label->clear();
        return;
    }
    const Message next = m_queue.dequeue();
    m_label->setText(next.text);
    place();
    show();
    raise();
    m_timer.start(next.duration);
}

void ToastOverlay::place()
{
    const int width = m_window->width();
    const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
    setGeometry(0, m_window->height() - height, width, height);
}

bool ToastOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize && m_timer.isActive())
        place();
    return QWidget::eventFilter(watched, event);
}
