#pragma once

#include <QWidget>

class QAbstractButton;
class QPushButton;

// The consent line under the registration form: a check box, then
// "我已阅读并同意 《服务协议》、《隐私政策》", which wraps in a narrow window.
// A press on the row outside the two links flips the box, and so does Space
// on the box, which Tab reaches; the links open the texts.
class AgreementRow : public QWidget {
    Q_OBJECT
public:
    explicit AgreementRow(QWidget *parent = nullptr);

    bool agreed() const { return m_agreed; }
    void setAgreed(bool agreed);

    QAbstractButton *checkBox() const { return m_box; }
    QPushButton *agreementLink() const { return m_agreement; }
    QPushButton *privacyLink() const { return m_privacy; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QAbstractButton *m_box;
    QPushButton *m_agreement;
    QPushButton *m_privacy;
    bool m_agreed = false;
};
