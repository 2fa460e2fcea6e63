#pragma once

#include <QObject>

// Lets lists and scrolling pages be dragged with the mouse as well as with
// touch: every item view and scroll area that gets polished grabs the
// scroller's gestures on its viewport. Installed once on the application.
// A scroll area whose property noDragScrollingProperty is true keeps the
// mouse for its own drags (a list reordered by dragging its cards).
inline constexpr char noDragScrollingProperty[] = "noDragScrolling";

class DragScrolling : public QObject {
    Q_OBJECT
public:
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};
