/*
 * Applies the theme to the application once, then builds one control of each listed kind and
 * checks its text colour enabled and disabled. The data rows pair a kind name with its enabled
 * colour, control() turns the name into a widget, and the helpers from DisabledLook read the
 * colour of the shown widget. A new kind needs both a row and a branch in control().
 */
#include "core/ui/LabeledTextField.h"
#include "core/ui/LinkButton.h"
#include "core/ui/TextLinkButton.h"
#include "core/ui/Theme.h"
#include "tests/support/DisabledLook.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

// The theme as every control meets it.
class TestTheme : public QObject {
    Q_OBJECT

    static QWidget *control(const QString &kind, QWidget *parent)
    {
        // The names are matched as plain strings, and whatever matches no branch ends as a combo
        // box. A misspelt kind would therefore test a drop-down without any warning.
        if (kind == QLatin1String("button"))
            return new QPushButton(QStringLiteral("保存"), parent);
        if (kind == QLatin1String("flat button")) {
            auto *button = new QPushButton(QStringLiteral("取消"), parent);
            button->setFlat(true);
            return button;
        }
        if (kind == QLatin1String("tool button")) {
            auto *button = new QToolButton(parent);
            button->setText(QStringLiteral("刷新"));
            return button;
        }
        if (kind == QLatin1String("link button"))
            return new LinkButton(QStringLiteral("忘记密码"), 14, parent);
        if (kind == QLatin1String("text link button"))
            return new TextLinkButton(QIcon(), QStringLiteral("说明"), Theme::accent, parent);
        if (kind == QLatin1String("line edit"))
            return new QLineEdit(QStringLiteral("标题"), parent);
        // Returns the inner field and not the wrapper around it, so the test disables and measures
        // the input itself.
        if (kind == QLatin1String("labelled field"))
            return (new LabeledTextField({.label = QStringLiteral("手机号"), .hint = QString()}, parent))->field();
        if (kind == QLatin1String("text edit"))
            return new QTextEdit(QStringLiteral("简介"), parent);
        if (kind == QLatin1String("plain text edit"))
            return new QPlainTextEdit(QStringLiteral("简介"), parent);
        if (kind == QLatin1String("spin box"))
            return new QSpinBox(parent);
        if (kind == QLatin1String("double spin box"))
            return new QDoubleSpinBox(parent);
        auto *box = new QComboBox(parent);
        box->addItems({QStringLiteral("禁止"), QStringLiteral("允许")});
        // "drop-down" and "editable drop-down" share this code and differ only in this flag, which
        // gives the second one a line edit to draw its text.
        box->setEditable(kind == QLatin1String("editable drop-down"));
        return box;
    }

private slots:
    // Runs once before the data rows, so the controls are created with the theme already in place.
    void initTestCase() { Theme::apply(*qApp); }

    // Disabled, every kind of button and input draws its text in the dim
    // colour, whatever colour the theme gives it enabled.
    void everyControlLooksDisabled_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QColor>("enabled");
        const QColor white = Theme::onAccent;
        const struct {
            const char *kind;
            QColor enabled;
        } kinds[] = {{"button", white},          {"flat button", Theme::accent},  {"tool button", white},
                     {"link button", Theme::accent}, {"text link button", Theme::accent}, {"line edit", white},
                     {"labelled field", white},  {"text edit", white},            {"plain text edit", white},
                     {"spin box", white},        {"double spin box", white},      {"drop-down", white},
                     {"editable drop-down", white}};
        for (const auto &k : kinds)
            QTest::newRow(k.kind) << QString::fromLatin1(k.kind) << k.enabled;
    }
    void everyControlLooksDisabled()
    {
        QFETCH(QString, kind);
        QFETCH(QColor, enabled);
        // The window is the parent of the control and lives on the stack, so both are gone before
        // the next row starts.
        QWidget window;
        QWidget *shown = control(kind, &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The enabled colour is checked first: without it, a control that is dim all the time
        // would pass the checks below.
        QCOMPARE(enabledTextColour(shown), enabled);
        shown->setEnabled(false);
        QVERIFY(looksDisabled(shown));
        QCOMPARE(disabledTextColour(shown), Theme::textDim);
    }
};

QTEST_MAIN(TestTheme)
#include "test_theme.moc"
