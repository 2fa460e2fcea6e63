#include "core/OverlayDialog.h"

#include "core/Theme.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int cardPadding = 24;
constexpr int cardMinWidth = 280;
constexpr int cardMaxWidth = 560;
const QColor barrierColour(0, 0, 0, 138);
} // namespace

OverlayDialog::OverlayDialog(QWidget *context, const QString &title, const QString &text, bool barrierDismissible)
    : QWidget(context->window()),
      m_window(context->window()),
      m_card(new QWidget(this)),
      m_title(new QLabel(title, m_card)),
      m_text(new QLabel(text, m_card)),
      m_buttonRow(new QHBoxLayout),
      m_barrierDismissible(barrierDismissible)
{
    setFocusPolicy(Qt::StrongFocus);
    m_card->setObjectName(QStringLiteral("overlayDialogCard"));
    m_card->setAttribute(Qt::WA_StyledBackground);
    m_card->setStyleSheet(QStringLiteral("#overlayDialogCard { background-color: %1; border-radius: 16px; }")
                              .arg(Theme::surface.name()));
    m_card->setMinimumWidth(cardMinWidth);
    m_card->setMaximumWidth(cardMaxWidth);

    for (QLabel *label : {m_title, m_text}) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
    }
    Theme::applyTextRole(m_title, Theme::TextRole::titleLarge);
    Theme::applyTextRole(m_text, Theme::TextRole::bodyMedium);

    auto *column = new QVBoxLayout(m_card);
    column->setContentsMargins(cardPadding, cardPadding, cardPadding, cardPadding);
    column->setSpacing(16);
    column->addWidget(m_title);
    column->addWidget(m_text);
    m_buttonRow->addStretch();
    m_buttonRow->setSpacing(8);
    column->addLayout(m_buttonRow);

    auto *centre = new QGridLayout(this);
    centre->addWidget(m_card, 0, 0, Qt::AlignCenter);

    m_window->installEventFilter(this);
    setGeometry(m_window->rect());
    hide();
}

QString OverlayDialog::title() const
{
    return m_title->text();
}

QString OverlayDialog::text() const
{
    return m_text->text();
}

QPushButton *OverlayDialog::addButton(const QString &label, std::function<void()> action)
{
    auto *button = new QPushButton(label, m_card);
    button->setFlat(true);
    button->setFont(Theme::font(Theme::TextRole::labelLarge));
    button->setCursor(Qt::PointingHandCursor);
    connect(button, &QPushButton::clicked, this, [this, action = std::move(action)] {
        if (m_closed)
            return;
        dismiss();
        if (action)
            action();
    });
    m_buttonRow->addWidget(button);
    m_buttons.append(button);
    return button;
}

void OverlayDialog::open()
{
    setGeometry(m_window->rect());
    show();
    raise();
    if (!m_buttons.isEmpty())
        m_buttons.last()->setFocus();
    else
        setFocus();
}

void OverlayDialog::dismiss()
{
    if (m_closed)
        return;
    m_closed = true;
    hide();
    emit closed();
    deleteLater();
}

void OverlayDialog::mousePressEvent(QMouseEvent *event)
{
    event->accept(); // the barrier keeps presses from the page below
    if (m_barrierDismissible && !m_card->geometry().contains(event->position().toPoint()))
        dismiss();
}

void OverlayDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        if (m_barrierDismissible)
            dismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

void OverlayDialog::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), barrierColour);
}

bool OverlayDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        setGeometry(m_window->rect());
    return QWidget::eventFilter(watched, event);
}

bool OverlayDialog::focusNextPrevChild(bool next)
{
    // Tab cycles through the dialog's buttons instead of reaching the page below.
    if (m_buttons.isEmpty())
        return true;
    qsizetype at = m_buttons.indexOf(qobject_cast<QPushButton *>(focusWidget()));
    at = at < 0 ? 0 : (at + (next ? 1 : m_buttons.size() - 1)) % m_buttons.size();
    m_buttons.at(at)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}
