#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The consent line under the registration form: a check box, then
// "我已阅读并同意 《服务协议》、《隐私政策》". A press on the row outside the
// two links flips the box; the links open the texts.
class AgreementRow : public QWidget {
    Q_OBJECT
public:
    explicit AgreementRow(QWidget *parent = nullptr);

    bool agreed() const { return m_agreed; }
    void setAgreed(bool agreed);

    QLabel *checkBox() const { return m_box; }
    QPushButton *agreementLink() const { return m_agreement; }
    QPushButton *privacyLink() const { return m_privacy; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QLabel *m_box;
    QPushButton *m_agreement;
    QPushButton *m_privacy;
    bool m_agreed = false;
};
