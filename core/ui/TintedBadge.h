#pragma once

#include <QColor>
#include "core/ui/StaticTextLabel.h"

// A small rounded label: the text in its colour on the same colour, faint.
class TintedBadge : public StaticTextLabel {
    Q_OBJECT
public:
    static constexpr int cornerRadius = 4;

    TintedBadge(const QString &text, const QColor &colour, double opacity, QWidget *parent = nullptr);

    // Text and colour both change; outside text stays plain.
    void setTint(const QString &text, const QColor &colour);
    QColor colour() const { return m_colour; }
    void setBold(bool bold);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applyStyle();

    QColor m_colour;
    double m_opacity;
};
