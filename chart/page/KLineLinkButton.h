#pragma once

#include <QAbstractButton>

// The crosshair link switch of the second chart: a link and "联动" in blue
// while on, a broken link and "独立" in muted text while off.
class KLineLinkButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit KLineLinkButton(QWidget *parent = nullptr);

    void setLinked(bool linked);
    bool isLinked() const { return m_linked; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_linked = false;
};
