#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QToolButton;
class RemoteImage;

// Square thumbnails of stored picture addresses, cropped to fill, in a row
// that wraps onto more lines as its width allows (or stays one line). Each
// loads through the one ImageLoader at its shown size and shows the
// broken-picture icon when it cannot; a tap gives its stored address. With
// remove buttons, a small round dark button with a cross sits at each
// thumbnail's top right corner.
class AdminThumbnailRow : public QWidget {
    Q_OBJECT
public:
    struct Look {
        int size = 60;
        qreal radius = 4;
        int spacing = 6;
        int brokenIcon = 16;
        bool wraps = true;
        bool removable = false;
    };

    explicit AdminThumbnailRow(Look look, QWidget *parent = nullptr);

    // Thumbnails already shown for the same address at the same place stay.
    void setAddresses(const QStringList &addresses);
    const QStringList &addresses() const { return m_addresses; }
    QList<RemoteImage *> thumbnails() const;
    QList<QToolButton *> removeButtons() const;

    bool hasHeightForWidth() const override { return m_look.wraps; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void tapped(const QString &address);
    void removeRequested(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int columnsFor(int width) const;
    void place();

    Look m_look;
    QStringList m_addresses;
    QList<QWidget *> m_boxes;
};
