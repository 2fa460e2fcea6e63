#pragma once

#include <QAbstractButton>
#include <QColor>
#include <optional>

// A small rounded button of the K-line page (period, overlay switch, moving
// average chip) painted in one of two looks: lit or not.
class KLineChipButton : public QAbstractButton {
    Q_OBJECT
public:
    struct Look {
        QColor text;
        QColor background = Qt::transparent;
        std::optional<QColor> border;
        bool bold = false;
    };

    KLineChipButton(const QString &text, Look lit, Look unlit, QWidget *parent = nullptr);

    bool isLit() const { return m_lit; }
    void setLit(bool lit);
    // A dot before the text (the line colour of a moving average).
    void setDot(const QColor &colour) { m_dot = colour; updateGeometry(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont fontFor(const Look &look) const;

    Look m_litLook;
    Look m_unlitLook;
    std::optional<QColor> m_dot;
    bool m_lit = false;
};
