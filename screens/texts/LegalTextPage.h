#pragma once

#include "screens/texts/LegalTexts.h"

#include <QWidget>

class PageAppBar;
class QLabel;

// A built-in text under an app bar: the date line, then each chapter's
// heading and paragraphs. Nothing on it can be selected or pressed but the
// back arrow.
class LegalTextPage : public QWidget {
    Q_OBJECT
public:
    explicit LegalTextPage(const LegalText &text, QWidget *parent = nullptr);

    PageAppBar *appBar() const { return m_appBar; }
    // Every text label, top to bottom.
    QList<QLabel *> labels() const { return m_labels; }

private:
    QLabel *addLabel(const QString &text, int pixelSize, const QColor &colour, QFont::Weight weight, QWidget *parent);

    PageAppBar *m_appBar;
    QList<QLabel *> m_labels;
};
