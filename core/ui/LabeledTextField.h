#pragma once

#include <QLineEdit>
#include <QWidget>

class QLabel;

// A label above a single-line text field, with an optional element inside
// the field's end (show/hide toggles, code buttons).
class LabeledTextField : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString label;
        QString hint;
        bool obscure = false;
        Qt::InputMethodHints keyboard = Qt::ImhNone;
        int maxLength = 32767; // QLineEdit's own limit
        QWidget *trailing = nullptr;
    };

    explicit LabeledTextField(const Options &options, QWidget *parent = nullptr);

    // The field holds the text; screens read and set it here.
    QLineEdit *field() const { return m_field; }
    QLabel *label() const { return m_label; }
    QWidget *trailing() const { return m_trailing; }
    QString text() const { return m_field->text(); }

private:
    QLabel *m_label;
    QLineEdit *m_field;
    QWidget *m_trailing;
};
