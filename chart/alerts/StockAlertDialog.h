#pragma once

#include "core/ui/ModalCard.h"

#include <QCoroTask>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The price alerts of one stock: the ceiling ("up") and floor ("down") rows
// with their fields, set and delete buttons. Which alerts exist is read from
// storage again after each change; the fields keep what was typed.
class StockAlertDialog : public ModalCard {
    Q_OBJECT
public:
    struct Row {
        QLineEdit *field = nullptr;
        QPushButton *set = nullptr;
        QToolButton *remove = nullptr;
    };

    // The title names the stock; `changed` runs after each stored change (the
    // page moves its chart lines).
    StockAlertDialog(QWidget *context, QString code, const QString &titleName, double currentPrice,
                     std::function<void()> changed);

    static StockAlertDialog *show(QWidget *context, QString code, const QString &titleName, double currentPrice,
                                  std::function<void()> changed);

    // "设置": a finite number above 0 in the field replaces that direction's alert.
    QCoro::Task<> setFromField(QString type);
    // The delete button: the field is cleared and the direction's alert removed.
    QCoro::Task<> removeAlert(QString type);

    QString title() const;
    QLabel *priceLabel() const { return m_price; }
    const Row &row(const QString &type) const { return type == QLatin1String("up") ? m_up : m_down; }
    QPushButton *closeButton() const { return m_close; }

    // The number a field's text gives, or absent (blank, no number, not finite, 0 or below).
    static std::optional<double> parsePrice(const QString &text);

private:
    Row buildRow(const QString &type, const QString &label, const QColor &colour);
    // Delete buttons and hints from the stored alerts.
    void rebuild();

    QString m_code;
    std::function<void()> m_changed;
    QLabel *m_title;
    QLabel *m_price = nullptr;
    Row m_up;
    Row m_down;
    QPushButton *m_close;
};
