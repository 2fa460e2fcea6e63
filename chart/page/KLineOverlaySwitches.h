#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>

class ChartViewController;
class KLineChipButton;

// The row of overlay switches of one chart: strokes, pivot zones, gaps, the
// alert switch, and the moving-average chips. It shows and changes the
// controller's options and follows its changes.
class KLineOverlaySwitches : public QWidget {
    Q_OBJECT
public:
    static inline const QList<int> averagePeriods{5, 10, 20, 30, 60};

    explicit KLineOverlaySwitches(ChartViewController *controller, QWidget *parent = nullptr);

    // A tap on the alert switch.
    std::function<void()> onAlertSwitch;

    KLineChipButton *biSwitch() const { return m_bi; }
    KLineChipButton *zhongShuSwitch() const { return m_zhongShu; }
    KLineChipButton *gapSwitch() const { return m_gap; }
    KLineChipButton *alertSwitch() const { return m_alert; }
    KLineChipButton *averageChip(int period) const { return m_averages.value(period); }

    // The moving-average list after a tap on the chip of `period`: removed
    // when present, else added; ascending.
    static QList<int> toggledAverages(QList<int> periods, int period);

private:
    void sync();
    void toggleAverage(int period);

    QPointer<ChartViewController> m_controller;
    KLineChipButton *m_bi = nullptr;
    KLineChipButton *m_zhongShu = nullptr;
    KLineChipButton *m_gap = nullptr;
    KLineChipButton *m_alert = nullptr;
    QHash<int, KLineChipButton *> m_averages;
};
