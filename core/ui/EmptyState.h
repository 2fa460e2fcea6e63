#pragma once

#include <QIcon>
#include <QWidget>

class QLabel;

// The placeholder of an empty list: a muted icon over a centred message.
class EmptyState : public QWidget {
    Q_OBJECT
public:
    static constexpr int iconSize = 64;

    EmptyState(const QIcon &icon, const QString &message, QWidget *parent = nullptr);

    QLabel *iconLabel() const { return m_icon; }
    QLabel *messageLabel() const { return m_message; }

private:
    QLabel *m_icon;
    QLabel *m_message;
};
