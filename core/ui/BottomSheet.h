#pragma once

#include "core/ui/WindowOverlay.h"

#include <optional>

class QVBoxLayout;

// A modal sheet that rises from the bottom of its context's window over a
// dimmed barrier. Its panel has rounded top corners and holds one content
// widget. With a draggable extent the panel's height is a fraction of the
// window's height that the user changes by dragging the top of the panel
// (the grip strip and any area added with addDragArea); without one the
// panel is as tall as its content wants, at most the window's height.
// Escape or a press on the barrier closes it; it deletes itself when closed.
class BottomSheet : public WindowOverlay {
    Q_OBJECT
public:
    // Heights as fractions of the window's height.
    struct Extent {
        double initial = 0.5;
        double min = 0.25;
        double max = 1.0;
    };

    static constexpr int gripHeight = 20;
    static constexpr int maxPanelWidth = 640;

    BottomSheet(QWidget *context, int cornerRadius);

    // The sheet takes ownership of the content.
    void setContent(QWidget *content);
    void setDraggableExtent(Extent extent);
    // Without a draggable extent: the panel is at most this fraction of the window's height.
    void setMaxHeightFraction(double fraction);
    // Presses and drags on the area resize the panel like the grip does.
    void addDragArea(QWidget *area);
    void open();

    // The sheet that holds the widget, if any.
    static BottomSheet *enclosing(const QWidget *widget);

    QWidget *panel() const { return m_panel; }
    QWidget *grip() const { return m_grip; }
    QWidget *content() const { return m_content; }
    int cornerRadius() const { return m_cornerRadius; }
    std::optional<Extent> extent() const { return m_extent; }
    // The panel's height over the window's height at this moment.
    double heightFraction() const { return m_fraction; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placePanel();

    QWidget *m_panel;
    QWidget *m_grip;
    QVBoxLayout *m_column;
    QWidget *m_content = nullptr;
    int m_cornerRadius;
    std::optional<Extent> m_extent;
    double m_maxFraction = 1.0;
    double m_fraction = 0;
    // While dragging: where the press was and the panel's height then.
    std::optional<std::pair<double, int>> m_dragStart;
};
