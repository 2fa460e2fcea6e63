#pragma once

class QString;
class QWidget;

// A spinner over a line of text, centred: what a chart area shows while its data is on its way.
QWidget *makeKLineLoadingView(const QString &text, QWidget *parent);
