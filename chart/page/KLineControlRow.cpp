/*
 * Lays out five round buttons and forwards their clicks as signals. The row neither pans nor
 * zooms, nor does it open itself: a press on the collapse button only emits collapseToggled, and
 * the buttons appear once the owner answers with setExpanded().
 */
#include "chart/page/KLineControlRow.h"

#include "chart/page/KLinePalette.h"
#include "chart/page/KLineRoundButton.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace {
QToolButton *roundButton(const QString &glyph, const QString &name, QWidget *parent)
{
    return makeKLineRoundButton(glyph, name, 30, klinePalette::accent(), parent);
}
} // namespace

KLineControlRow::KLineControlRow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("controlRow"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_collapse = roundButton(QStringLiteral("»"), QStringLiteral("collapseButton"), this);
    m_left = roundButton(QStringLiteral("‹"), QStringLiteral("panLeftButton"), this);
    m_right = roundButton(QStringLiteral("›"), QStringLiteral("panRightButton"), this);
    m_zoomIn = roundButton(QStringLiteral("+"), QStringLiteral("zoomInButton"), this);
    m_zoomOut = roundButton(QStringLiteral("−"), QStringLiteral("zoomOutButton"), this);
    for (QToolButton *b : {m_collapse, m_left, m_right, m_zoomIn, m_zoomOut})
        row->addWidget(b);
    connect(m_collapse, &QToolButton::clicked, this, &KLineControlRow::collapseToggled);
    connect(m_left, &QToolButton::clicked, this, &KLineControlRow::panLeft);
    connect(m_right, &QToolButton::clicked, this, &KLineControlRow::panRight);
    connect(m_zoomIn, &QToolButton::clicked, this, &KLineControlRow::zoomIn);
    connect(m_zoomOut, &QToolButton::clicked, this, &KLineControlRow::zoomOut);
    m_expanded = true; // so that the first call lays the row out
    // Runs after the buttons are created and added, since it sets the text of one and hides the
    // other four.
    setExpanded(false);
}

void KLineControlRow::setExpanded(bool expanded)
{
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    m_collapse->setText(expanded ? QStringLiteral("«") : QStringLiteral("»"));
    // Hidden buttons take no space in the layout, so the size hint shrinks to the collapse button
    // alone. KLineChartPane reads that hint to place the row again after each change.
    for (QToolButton *b : {m_left, m_right, m_zoomIn, m_zoomOut})
        b->setVisible(expanded);
    adjustSize();
}
