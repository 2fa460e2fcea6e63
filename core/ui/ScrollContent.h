#pragma once

class QScrollArea;
class QWidget;

// Puts the content into the scroll area, resized with its view, both
// see-through onto the page behind and without a frame.
void setScrollContent(QScrollArea *scroll, QWidget *content);
