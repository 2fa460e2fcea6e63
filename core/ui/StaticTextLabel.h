#pragma once

#include <QLabel>
#include <QStaticText>

// A one-line plain-text label that lays its text out once and then only
// draws it: for labels that stand in a frame painted many times a second.
class StaticTextLabel : public QLabel {
    Q_OBJECT
public:
    explicit StaticTextLabel(const QString &text = QString(), QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QStaticText m_static;
    QString m_laidOut; // the text m_static holds
};
