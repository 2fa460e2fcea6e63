#pragma once

#include <QPointer>
#include <QWidget>

// A layer over its context's whole window: a dimmed barrier that takes all
// input and a panel of the subclass on it. The layer follows the window's
// size, keeps Tab inside itself and, when barrier-dismissible, closes on a
// press outside the panel or on Escape. Closing hides it, emits closed() and
// deletes it.
class WindowOverlay : public QWidget {
    Q_OBJECT
public:
    bool barrierDismissible() const { return m_barrierDismissible; }
    bool isClosed() const { return m_closed; }
    // Closes the layer; it deletes itself afterwards.
    void dismiss();
    // Closes every layer open over the window.
    static void dismissAll(QWidget *window);

signals:
    void closed();

protected:
    WindowOverlay(QWidget *context, bool barrierDismissible);

    QWidget *hostWindow() const { return m_window; }
    // The part of the layer whose presses do not dismiss it.
    void setPanel(QWidget *panel) { m_panel = panel; }
    // Covers the window, shows and raises the layer.
    void showOverWindow();

    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QPointer<QWidget> m_window;
    QWidget *m_panel = nullptr;
    bool m_barrierDismissible;
    bool m_closed = false;
};
