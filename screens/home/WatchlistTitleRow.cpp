/*
 * Shows the heading above the watchlist with its row count, and a chip that reports presses
 * through a callback. It keeps no mode of its own: a press only calls the callback, and the texts
 * change when the owner calls setState, which must also happen once before anything is readable.
 */
#include "screens/home/WatchlistTitleRow.h"

#include "core/ui/Theme.h"
#include "core/ui/LineIcon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

WatchlistTitleRow::WatchlistTitleRow(std::function<void()> onToggleEdit, QWidget *parent)
    : QWidget(parent), m_title(new QLabel(this)), m_editChip(new QPushButton(this))
{
    setObjectName(QStringLiteral("watchlistTitleRow"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 4);
    row->setSpacing(8);
    row->addWidget(lineIconLabel(LineIcon::list, Theme::accent, 20, this));

    m_title->setObjectName(QStringLiteral("watchlistTitle"));
    m_title->setTextFormat(Qt::PlainText);
    Theme::applyTextRole(m_title, Theme::TextRole::titleMedium);
    // The title takes the spare width, which keeps the chip at the right edge.
    row->addWidget(m_title, 1);

    m_editChip->setObjectName(QStringLiteral("editChip"));
    m_editChip->setCursor(Qt::PointingHandCursor);
    m_editChip->setFont(Theme::font(12));
    m_editChip->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; color: %2; border-radius: 10px; padding: 3px 12px; }")
            .arg(Theme::card.name(), Theme::textSecondary.name()));
    // The callback is moved into the handler and lives as long as the connection; an empty one
    // makes the chip do nothing.
    connect(m_editChip, &QPushButton::clicked, this, [onToggleEdit = std::move(onToggleEdit)] {
        if (onToggleEdit)
            onToggleEdit();
    });
    row->addWidget(m_editChip);
}

void WatchlistTitleRow::setState(int rowCount, bool editMode)
{
    m_title->setText(QStringLiteral("我的订阅 (") + QString::number(rowCount) + QStringLiteral(")"));
    // The chip names what a press will do, not the current mode: "完成" while editing, "编辑"
    // otherwise.
    m_editChip->setText(editMode ? QStringLiteral("完成") : QStringLiteral("编辑"));
}
