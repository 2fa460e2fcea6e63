#pragma once

#include <QLabel>

// A wrapped paragraph of outside text with its lines spaced to a multiple of
// the font's pixel size (1.5: a 14 px font on 21 px lines). The text is shown
// as given, markup and line breaks included, never read as HTML. Its width
// hint is the text's on one line, up to the label's maximum width, so that
// it can stand in a box as wide as its text.
class ParagraphLabel : public QLabel {
    Q_OBJECT
public:
    ParagraphLabel(const QString &text, const QFont &font, const QColor &colour, qreal lineHeight,
                   QWidget *parent = nullptr);

    void setParagraph(const QString &text);
    // The text as given.
    const QString &paragraph() const { return m_paragraph; }
    // The height of one line, in pixels.
    int linePixels() const;

    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent *event) override;

private:
    void render();

    QString m_paragraph;
    qreal m_lineHeight;
    qreal m_oneLineWidth = 0; // of the longest line, unwrapped
};
