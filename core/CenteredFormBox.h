#pragma once

#include <QWidget>

// Centres its child in the available space, at most 400 logical pixels wide.
class CenteredFormBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxChildWidth = 400;

    explicit CenteredFormBox(QWidget *child, QWidget *parent = nullptr);
    QWidget *child() const { return m_child; }

private:
    QWidget *m_child;
};
