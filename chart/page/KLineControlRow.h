/*
 * Exposes the row's buttons and signals while leaving the action to the owner; isExpanded()
 * reports the last state given to setExpanded(), not the last press.
 */
#pragma once

#include <QWidget>

class QToolButton;

// The pan and zoom buttons at the bottom of a chart, behind a collapse button.
class KLineControlRow : public QWidget {
    Q_OBJECT
public:
    explicit KLineControlRow(QWidget *parent = nullptr);

    // Does nothing when the state is unchanged; otherwise it swaps the collapse glyph and resizes
    // the row.
    void setExpanded(bool expanded);
    bool isExpanded() const { return m_expanded; }

    QToolButton *collapseButton() const { return m_collapse; }
    QToolButton *panLeftButton() const { return m_left; }
    QToolButton *panRightButton() const { return m_right; }
    QToolButton *zoomInButton() const { return m_zoomIn; }
    QToolButton *zoomOutButton() const { return m_zoomOut; }

signals:
    void collapseToggled();
    void panLeft();
    void panRight();
    void zoomIn();
    void zoomOut();

private:
    QToolButton *m_collapse;
    QToolButton *m_left;
    QToolButton *m_right;
    QToolButton *m_zoomIn;
    QToolButton *m_zoomOut;
    bool m_expanded = false;
};
