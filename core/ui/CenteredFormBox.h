#pragma once

#include <QWidget>

// Centres its child in the available space, at most 400 logical pixels wide
// (no minimum width, no height limit).
class CenteredFormBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxChildWidth = 400;

    explicit CenteredFormBox(QWidget *child, QWidget *parent = nullptr);
    QWidget *child() const { return m_child; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QWidget *m_child;
};
