#pragma once

#include <QScrollArea>

// A dialog's content that scrolls when the window is too low for it, so that
// the dialog's buttons stay on screen. It asks for its content's whole height
// up to tallest px, and for widest px of width; the window may make it lower
// and as narrow as narrowest px. It follows its content as that grows.
class ScrollingDialogContent : public QScrollArea {
    Q_OBJECT
public:
    ScrollingDialogContent(QWidget *content, int narrowest, int widest, int tallest, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int contentHeight() const;

    int m_narrowest;
    int m_widest;
    int m_tallest;
};
