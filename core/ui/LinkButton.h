#pragma once

#include <QPushButton>

// A flat text link in the accent colour, without padding, that sits inside a line of text.
class LinkButton : public QPushButton {
    Q_OBJECT
public:
    LinkButton(const QString &text, int pixelSize, QWidget *parent = nullptr);
};
