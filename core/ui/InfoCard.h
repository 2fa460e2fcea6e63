#pragma once

#include <QMargins>
#include <QWidget>
#include <functional>

// The child on a dark rounded card (radius 12). With a tap action the whole
// rounded card is the tap target.
class InfoCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int cornerRadius = 12;

    explicit InfoCard(QWidget *child, QMargins padding = QMargins(16, 16, 16, 16), QMargins margin = QMargins(),
                      std::function<void()> onTap = {}, QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }
    // The card's rounded rectangle, inside the margin.
    QRect cardRect() const { return rect().marginsRemoved(m_margin); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool onCard(const QPointF &position) const;

    QWidget *m_child;
    QMargins m_margin;
    std::function<void()> m_onTap;
    bool m_pressed = false;
};
