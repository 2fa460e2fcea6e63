/*
 * Checks how ParagraphLabel measures and shows text. Fixed-height lines are compared through
 * linePixels() and heightForWidth(), and the preferred size through sizeHint() under a maximum
 * width. Shown text is read back through a QTextDocument, so markup characters in the input must
 * come out as plain characters. Data rows feed the line test, while the other tests build their
 * labels directly.
 */
#include "core/ui/ParagraphLabel.h"
#include "core/ui/Theme.h"

#include <QTest>
#include <QTextDocument>

namespace {
// What the label shows, as text.
QString shownText(const QLabel &label)
{
    // Parsing the label's HTML and flattening it undoes the escaping: text that went in unescaped
    // would lose its tags here and fail the comparison.
    QTextDocument document;
    document.setHtml(label.text());
    return document.toPlainText();
}
} // namespace

class TestParagraphLabel : public QObject {
    Q_OBJECT
private slots:
    void linesAreSpaced_data()
    {
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<qreal>("lineHeight");
        QTest::addColumn<int>("linePixels");
        // The four products are 21, 22.4, 16.8 and 19.5, so the expected heights are rounded to
        // the nearest pixel, the half going up to 20.
        QTest::newRow("message, broadcast: 14 × 1.5") << 14 << 1.5 << 21;
        QTest::newRow("summary: 14 × 1.6") << 14 << 1.6 << 22;
        QTest::newRow("detail: 12 × 1.4") << 12 << 1.4 << 17;
        QTest::newRow("broadcast: 13 × 1.5") << 13 << 1.5 << 20;
    }
    void linesAreSpaced()
    {
        QFETCH(int, pixelSize);
        QFETCH(qreal, lineHeight);
        QFETCH(int, linePixels);
        ParagraphLabel one(QStringLiteral("一行"), Theme::font(pixelSize), Qt::white, lineHeight);
        ParagraphLabel three(QStringLiteral("第一行\n第二行\n第三行"), Theme::font(pixelSize), Qt::white, lineHeight);
        QCOMPARE(one.linePixels(), linePixels);
        QCOMPARE(one.heightForWidth(300), linePixels);
        QCOMPARE(three.heightForWidth(300), 3 * linePixels);
    }

    void textShowsAsGiven()
    {
        const QString text = QStringLiteral("<b>粗</b> &amp; \"引号\"\n  第二行");
        ParagraphLabel label(text, Theme::font(14), Qt::white, 1.5);
        QCOMPARE(label.paragraph(), text);
        QCOMPARE(shownText(label), text);
        label.setParagraph(QStringLiteral("<i>换了</i>"));
        QCOMPARE(shownText(label), QStringLiteral("<i>换了</i>"));
    }

    // As wide as the text on one line, and no wider than allowed.
    void widthFollowsTheText()
    {
        ParagraphLabel shortText(QStringLiteral("十二个字的一条短消息呢"), Theme::font(14), Qt::white, 1.5);
        ParagraphLabel longText(QString(60, QChar(0x5B57)), Theme::font(14), Qt::white, 1.5);
        shortText.setMaximumWidth(300);
        longText.setMaximumWidth(300);
        QVERIFY(shortText.sizeHint().width() < 300);
        // Eleven full-width characters at 14 px need at least 154 px. The 60 characters of the
        // other text need about 840, so they wrap at 300 into more than two lines.
        QVERIFY(shortText.sizeHint().width() >= 11 * 14);
        QCOMPARE(shortText.sizeHint().height(), 21);
        QCOMPARE(longText.sizeHint().width(), 300);
        QVERIFY(longText.sizeHint().height() > 2 * 21);
    }
};

QTEST_MAIN(TestParagraphLabel)
#include "test_paragraph_label.moc"
