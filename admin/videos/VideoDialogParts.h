#pragma once

class QPlainTextEdit;
class QWidget;

// The pieces both video dialogs are built of.

// The introduction field: two lines high, several lines of text.
QPlainTextEdit *videoInfoField(QWidget *parent);
// A dialog's content at its width, scrolling when the window is too low for it.
QWidget *scrollingDialogContent(QWidget *content, int width);
