#pragma once

#include <QLabel>
#include <QStaticText>

// A wrapped plain text of at most a few lines, each line break of the text
// starting a new one; the last one shown ends in an ellipsis when the text
// goes on.
class LineLimitedLabel : public QLabel {
    Q_OBJECT
public:
    explicit LineLimitedLabel(int maxLines, QWidget *parent = nullptr);

    void setFullText(const QString &text);
    const QString &fullText() const { return m_full; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // The lines that fit the width, the last one elided when needed.
    QStringList linesFor(int width) const;
    void relayout();

    int m_maxLines;
    QString m_full;
    QList<QStaticText> m_lines; // laid out once per text and width
};
