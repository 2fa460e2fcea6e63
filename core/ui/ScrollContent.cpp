/*
 * Sets up a scroll area around one content widget, without frame or background.
 */
#include "core/ui/ScrollContent.h"

#include <QScrollArea>

void setScrollContent(QScrollArea *scroll, QWidget *content)
{
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    // Cleared after setWidget(), which switches it on for the widget it is given.
    content->setAutoFillBackground(false);
}
