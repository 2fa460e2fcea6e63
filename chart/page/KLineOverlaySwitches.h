#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>

class ChartViewController;
class KLineChipButton;

// The row of overlay switches of one chart: strokes, pivot zones, gaps, the
// alert switch, and the moving-average chips. It shows and changes the
// controller's options and follows its changes. A row too narrow for them
// all goes on in a second line: every chip keeps its full width.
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

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void sync();
    void toggleAverage(int period);
    // Lays the row out in lines for the width (placing the items when asked); gives its height.
    int layOut(int width, bool place) const;

    QPointer<ChartViewController> m_controller;
    KLineChipButton *m_bi = nullptr;
    KLineChipButton *m_zhongShu = nullptr;
    KLineChipButton *m_gap = nullptr;
    KLineChipButton *m_alert = nullptr;
    QHash<int, KLineChipButton *> m_averages;
    QWidget *m_divider = nullptr;
    QList<QWidget *> m_items; // in their order along the row
};
