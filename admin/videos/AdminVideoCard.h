#pragma once

#include <QJsonObject>
#include <QPoint>
#include <QWidget>

class QLabel;
class QPushButton;
class RemoteImage;

// The handle a card is dragged by: press, move and release of the left
// button, reported in the coordinates of the whole screen. Our own drag (no
// QDrag, which needs a platform drag and drop that tests cannot drive).
class VideoDragHandle : public QWidget {
    Q_OBJECT
public:
    explicit VideoDragHandle(QWidget *parent = nullptr);

signals:
    void dragStarted(QPoint global);
    void dragMoved(QPoint global);
    void dragEnded(QPoint global);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_dragging = false;
};

// One video of the back office's list, left to right: the drag handle, the
// cover (100 × 56), the title with its review badge over "观看: … | ID: … |
// date", and the buttons "审核" (or a "已审核" that does nothing), "编辑" and
// "删除". A press elsewhere on the card asks to play it.
class AdminVideoCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int coverWidth = 100;
    static constexpr int coverHeight = 56;

    explicit AdminVideoCard(const QJsonObject &row, QWidget *parent = nullptr);

    const QJsonObject &row() const { return m_row; }
    qint64 vid() const;
    // "flag" 1, or none: a missing "flag" counts as reviewed.
    bool reviewed() const;

    VideoDragHandle *handle() const { return m_handle; }
    RemoteImage *cover() const { return m_cover; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *badge() const { return m_badge; }
    QLabel *detailLabel() const { return m_detail; }
    // The button of that label ("审核", "已审核", "编辑", "删除"), null when not shown.
    QPushButton *button(const QString &label) const;

signals:
    void playRequested();
    void reviewRequested();
    void editRequested();
    void deleteRequested();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QJsonObject m_row;
    VideoDragHandle *m_handle = nullptr;
    RemoteImage *m_cover = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_badge = nullptr;
    QLabel *m_detail = nullptr;
    QList<QPushButton *> m_buttons;
};
