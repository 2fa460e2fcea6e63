#pragma once

#include <QToolButton>

// The price-alert bell: an active-bell button that carries, while alerts are
// triggered, a red badge with their number on its top-right corner.
class AlertBell : public QToolButton {
    Q_OBJECT
public:
    static constexpr int badgeMinSize = 16;

    explicit AlertBell(QWidget *parent = nullptr);

    void setCount(int count);
    int count() const { return m_count; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_count = 0;
};
