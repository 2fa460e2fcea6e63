#pragma once

#include <QPixmap>
#include <QWidget>

// The 120 × 48 tap target that shows an image captcha, or "点击获取" while
// there is none or it cannot be drawn.
class CaptchaBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int boxWidth = 120;
    static constexpr int boxHeight = 48;
    static inline const QString placeholder = QStringLiteral("点击获取");

    explicit CaptchaBox(QWidget *parent = nullptr);

    // The picture as Base64 text (standard alphabet); empty shows the placeholder.
    void setImageBase64(const QString &base64);
    bool showsPicture() const { return !m_picture.isNull(); }

    QSize sizeHint() const override { return {boxWidth, boxHeight}; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPixmap m_picture;
};
