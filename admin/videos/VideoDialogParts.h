#pragma once

class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;
class QWidget;

// The pieces both video dialogs are built of.

// The introduction field: two lines high, several lines of text.
QPlainTextEdit *videoInfoField(QWidget *parent);

// The title row and the introduction under its label, added to column.
struct VideoTextFields {
    QLineEdit *title;
    QPlainTextEdit *info;
};
VideoTextFields addVideoTextFields(QVBoxLayout *column, QWidget *content);
