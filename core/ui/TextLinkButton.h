#pragma once

#include <QAbstractButton>
#include <QStaticText>

// An icon and a short text in one colour, without a frame: a button that
// reads like a link, dim while disabled. Its text is laid out once, so a
// frame costs a draw only.
class TextLinkButton : public QAbstractButton {
    Q_OBJECT
public:
    TextLinkButton(const QIcon &icon, const QString &text, const QColor &colour, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void prepare();

    QStaticText m_static;
};
