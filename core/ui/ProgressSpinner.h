/*
 * Declares a square widget of fixed size whose timer advances an angle and whose paint event draws
 * the arc from it.
 */
#pragma once

#include <QTimer>
#include <QWidget>

// A small turning arc that says "working".
class ProgressSpinner : public QWidget {
    Q_OBJECT
public:
    explicit ProgressSpinner(int size, QColor colour, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QColor m_colour;
    QTimer m_timer;
    // In degrees, kept within 0 to 359.
    int m_angle = 0;
};
