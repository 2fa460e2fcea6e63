#pragma once

#include <QLabel>

// The small red "新" mark of an unread operator reply.
class NewBadge : public QLabel {
    Q_OBJECT
public:
    explicit NewBadge(QWidget *parent = nullptr);
};
