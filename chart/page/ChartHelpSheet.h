#pragma once

#include <QWidget>

class BottomSheet;
class QScrollArea;
class QToolButton;

// What the chart's marks and controls mean: a legend of the main chart, a
// card on the divergence labels, a legend of the sub-chart and the desktop
// controls, under a fixed header with a close button. Fixed texts only.
class ChartHelpSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr double maxHeightFraction = 0.85;

    explicit ChartHelpSheet(QWidget *parent = nullptr);

    // In a bottom sheet over the context's window, at most 85 % of its height.
    static BottomSheet *show(QWidget *context);

    QWidget *header() const { return m_header; }
    QToolButton *closeButton() const { return m_close; }
    QScrollArea *scrollArea() const { return m_scroll; }

    bool hasHeightForWidth() const override { return true; }
    // The header and the whole content: the sheet is as tall as that when the window allows.
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_frame;
    QWidget *m_header;
    QToolButton *m_close;
    QScrollArea *m_scroll;
    QWidget *m_content;
};
