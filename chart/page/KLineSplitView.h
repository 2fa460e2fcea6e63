#pragma once

#include "chart/page/DualViewMode.h"

#include <QPointer>
#include <QWidget>
#include <optional>

// The chart area of the K-line page: the first pane alone, or the first and
// the second pane side by side (horizontal) or stacked (vertical) with a
// 6 px divider between them. The first pane gets (extent − 6) × ratio along
// the split axis. Dragging the divider adds the drag over the whole extent
// to the ratio, clamped to 0.2..0.8 at every move.
class KLineSplitView : public QWidget {
    Q_OBJECT
public:
    static constexpr int dividerThickness = 6;
    static constexpr double minRatio = 0.2;
    static constexpr double maxRatio = 0.8;

    explicit KLineSplitView(QWidget *first, QWidget *parent = nullptr);

    // Takes the second pane (deleting the one before); null removes it.
    void setSecond(QWidget *second);
    QWidget *first() const { return m_first; }
    QWidget *second() const { return m_second; }
    QWidget *divider() const { return m_divider; }

    void setMode(DualViewMode mode);
    DualViewMode mode() const { return m_mode; }
    void setRatio(double ratio);
    double ratio() const { return m_ratio; }

signals:
    // The divider was dragged to this ratio.
    void ratioDragged(double ratio);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();
    bool split() const { return m_mode != DualViewMode::none && m_second; }
    int extent() const;

    QWidget *m_first;
    QPointer<QWidget> m_second;
    QWidget *m_divider;
    DualViewMode m_mode = DualViewMode::none;
    double m_ratio = 0.5;
    std::optional<double> m_dragFrom; // the pointer along the split axis at the last move
};
