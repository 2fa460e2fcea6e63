/*
 * Checks the shared form widgets one by one on shown windows: what they react to, their sizes and
 * positions in pixels, and that texts with markup are shown literally. Each test builds its own
 * widget, so they share no state and can run in any order.
 */
#include "core/ui/CenteredFormBox.h"
#include "core/ui/EmptyState.h"
#include "core/ui/InfoCard.h"
#include "core/ui/LabeledTextField.h"
#include "core/ui/PrimaryButton.h"
#include "core/ui/ProgressSpinner.h"

#include <QLabel>
#include <QStyle>
#include <QTest>

class TestFormElements : public QObject {
    Q_OBJECT
private slots:
    void primaryButtonIgnoresPressesWhileLoading()
    {
        int presses = 0;
        QWidget parent;
        parent.resize(300, 100);
        // Created in the loading state, so the spinner has to show without a call to setLoading().
        auto *button = new PrimaryButton(QStringLiteral("登录"), [&] { ++presses; }, true, QIcon(), &parent);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        auto *spinner = button->findChild<ProgressSpinner *>();
        QVERIFY(spinner->isVisible());
        QCOMPARE(spinner->size(), QSize(20, 20));
        // Mouse and keyboard reach a button by different paths, and both must be ignored while it
        // is loading.
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::keyClick(button, Qt::Key_Space);
        QCOMPARE(presses, 0);

        button->setLoading(false);
        QVERIFY(!spinner->isVisible());
        QCOMPARE(button->label(), QStringLiteral("登录"));
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(presses, 1);
        QCOMPARE(button->height(), 48);
    }

    void primaryButtonShowsItsIconBeforeTheLabel()
    {
        QWidget parent;
        parent.resize(300, 100);
        auto *button = new PrimaryButton(QStringLiteral("保存"), {}, false,
                                         parent.style()->standardIcon(QStyle::SP_DialogSaveButton), &parent);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        QLabel *icon = nullptr;
        QLabel *label = nullptr;
        // The button's two labels are told apart by their text: the one without any holds the
        // icon.
        for (QLabel *l : button->findChildren<QLabel *>())
            (l->text().isEmpty() ? icon : label) = l;
        QVERIFY(icon && label && icon->isVisible());
        QCOMPARE(icon->pixmap().size(), QSize(18, 18));
        // The visible gap is the space between the two labels plus the icon's own right margin, so
        // it comes to 8 whichever of them provides it.
        QCOMPARE(label->x() - (icon->x() + icon->width()) + icon->contentsMargins().right(), 8);
        QVERIFY(icon->x() < label->x());
        button->setLoading(true);
        QVERIFY(!icon->isVisible() && !label->isVisible());
    }

    void centeredFormBox_data()
    {
        QTest::addColumn<int>("boxWidth");
        QTest::addColumn<int>("childWidth");
        // The child grows to at most 400. In a box of 300 it takes the whole width instead of
        // overflowing.
        QTest::newRow("wide space") << 1000 << 400;
        QTest::newRow("narrow space") << 300 << 300;
    }
    void centeredFormBox()
    {
        QFETCH(int, boxWidth);
        QFETCH(int, childWidth);
        auto *child = new QWidget;
        child->setMinimumHeight(120);
        CenteredFormBox box(child);
        box.resize(boxWidth, 600);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QCOMPARE(child->width(), childWidth);
        QCOMPARE(child->geometry().center().x(), box.rect().center().x());
        // One pixel of tolerance, because centring an odd remainder has to round to one side.
        QVERIFY(qAbs(child->geometry().center().y() - box.rect().center().y()) <= 1);
    }

    void labeledTextField()
    {
        auto *trailing = new QLabel(QStringLiteral("显示"));
        LabeledTextField field({QStringLiteral("<b>密码</b>"), QStringLiteral("请输入密码"), true, Qt::ImhDigitsOnly, 6,
                                trailing});
        QCOMPARE(field.label()->text(), QStringLiteral("<b>密码</b>"));
        // Plain text format makes the tags appear as typed instead of turning the label bold.
        QCOMPARE(field.label()->textFormat(), Qt::PlainText);
        QCOMPARE(field.field()->placeholderText(), QStringLiteral("请输入密码"));
        QCOMPARE(field.field()->echoMode(), QLineEdit::Password);
        QCOMPARE(field.field()->inputMethodHints(), Qt::ImhDigitsOnly);
        // The trailing widget becomes a child of the line edit, which then owns it, so the test
        // does not delete it.
        QCOMPARE(trailing->parentWidget(), field.field());
        field.resize(360, 100);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        // The trailing widget has to lie inside the line edit and in its right half.
        QVERIFY(trailing->geometry().right() < field.field()->width());
        QVERIFY(trailing->x() > field.field()->width() / 2);
        QTest::keyClicks(field.field(), QStringLiteral("12345678"));
        // Eight digits are typed, and the limit of 6 drops the last two.
        QCOMPARE(field.text(), QStringLiteral("123456"));
    }

    void infoCardTapsOnlyOnTheRoundedCard()
    {
        int taps = 0;
        InfoCard card(new QLabel(QStringLiteral("x")), QMargins(16, 16, 16, 16), QMargins(10, 10, 10, 10), [&] { ++taps; });
        card.resize(200, 120);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        // 200 by 120 less a margin of 10 on every side leaves 180 by 100.
        QCOMPARE(card.cardRect(), QRect(10, 10, 180, 100));
        QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(5, 60));  // in the margin
        // Inside cardRect() but cut off by the corner's curve, so the tap test must follow the
        // rounded shape and not the rectangle.
        QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(11, 11)); // outside the rounded corner
        QCOMPARE(taps, 0);
        QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(100, 60));
        // A click on the content counts as a tap on the card too, which makes the second of the
        // two.
        QTest::mouseClick(card.child(), Qt::LeftButton);
        QCOMPARE(taps, 2);
    }

    void emptyState()
    {
        QPixmap square(32, 32);
        // Filled with red so that the last check can tell a recoloured icon from one drawn as it
        // came.
        square.fill(Qt::red);
        EmptyState empty(QIcon(square), QStringLiteral("<i>暂无自选</i>"));
        QCOMPARE(empty.messageLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(empty.messageLabel()->text(), QStringLiteral("<i>暂无自选</i>"));
        QVERIFY(empty.messageLabel()->alignment() & Qt::AlignHCenter);
        const QImage icon = empty.iconLabel()->pixmap().toImage();
        // The 32 pixel source is enlarged to 64, so (32, 32) below is a point in the middle of the
        // drawn icon.
        QCOMPARE(icon.size(), QSize(64, 64));
        QCOMPARE(QColor(icon.pixel(32, 32)), QColor(0x4A, 0x5D, 0x75));
    }
};

QTEST_MAIN(TestFormElements)
#include "test_form_elements.moc"
