#pragma once

#include <QObject>

class QAbstractScrollArea;

// Pull-to-refresh for a scrolling list: the list follows mouse and touch
// drags, may be pulled past its top even when it all fits, and pulled() is
// emitted when a drag that pulled the content down past the top by at least
// the threshold has come to rest.
class PullToRefresh : public QObject {
    Q_OBJECT
public:
    static constexpr int defaultThreshold = 60;

    explicit PullToRefresh(QAbstractScrollArea *area, int threshold = defaultThreshold);

signals:
    void pulled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onState(int state);

    int m_threshold;
    bool m_dragging = false;
    qreal m_pull = 0; // how far this drag pulled past the top
};
