/*
 * Checks the exact bytes the ordered JSON writer puts out: keys in the order they were added,
 * escapes, numbers, and a refusal of values JSON has no spelling for. The table-driven tests
 * compare the written bytes first and then read them back through Qt's parser, so text that looks
 * right but means another value fails as well.
 */
#include "core/base/AppError.h"
#include "core/base/OrderedJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <limits>

class TestOrderedJson : public QObject {
    Q_OBJECT
private slots:
    void keepsKeyOrderAndEscapes()
    {
        OrderedJson inner;
        // The keys here and below are out of alphabetical order, so a writer that sorted them, as
        // QJsonObject does, would fail the comparison.
        inner.add(u"z", 1).add(u"a", true);
        OrderedJsonArray list;
        list.append(QJsonValue(QStringLiteral("x"))).append(inner);
        OrderedJson o;
        o.add(u"zeta", QStringLiteral("q\"\\\n\x01中")).add(u"alpha", 1.5).addNull(u"mid").add(u"obj", inner).add(u"list", list);
        QCOMPARE(o.toJson(), QByteArray("{\"zeta\":\"q\\\"\\\\\\n\\u0001中\",\"alpha\":1.5,\"mid\":null,\"obj\":{\"z\":1,\"a\":true},\"list\":[\"x\",{\"z\":1,\"a\":true}]}"));
    }

    // Text that is not valid UTF-16 keeps every code unit: a lone surrogate
    // goes out as its escape and Qt's parser reads that back as it was.
    void keepsUnpairedSurrogates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("written");
        const QChar high(0xd83d), low(0xde00);
        QTest::newRow("lone high") << (QStringLiteral("t") + high + QStringLiteral("k")) << QByteArray("\"t\\ud83dk\"");
        QTest::newRow("lone low") << QString(low) << QByteArray("\"\\ude00\"");
        QTest::newRow("high at the end") << (QStringLiteral("tok") + high) << QByteArray("\"tok\\ud83d\"");
        QTest::newRow("reversed pair") << (QString(low) + high) << QByteArray("\"\\ude00\\ud83d\"");
        // The first high surrogate is followed by another high one, so it stands alone and is
        // escaped. The second finds its low half and both become the four UTF-8 bytes of U+1F600.
        QTest::newRow("two highs then a pair") << (QString(high) + high + low) << QByteArray("\"\\ud83d\xf0\x9f\x98\x80\"");
        QTest::newRow("pair") << (QString(high) + low) << QByteArray("\"\xf0\x9f\x98\x80\"");
        QTest::newRow("two and three bytes") << QStringLiteral("é中") << QByteArray("\"\xc3\xa9\xe4\xb8\xad\"");
    }
    void keepsUnpairedSurrogates()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, written);
        QCOMPARE(json::quote(text), written);
        const QByteArray record = OrderedJson().add(u"token", text).toJson();
        QCOMPARE(QJsonDocument::fromJson(record).object().value(QLatin1String("token")).toString(), text);
    }

    void numbers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("integral") << 6.0 << QByteArray("6");
        QTest::newRow("fraction") << 0.1 << QByteArray("0.1");
        QTest::newRow("negative") << -12.25 << QByteArray("-12.25");
        QTest::newRow("large") << 1.5e300 << QByteArray("1.5e+300");
    }
    void numbers()
    {
        QFETCH(double, value);
        QFETCH(QByteArray, text);
        QCOMPARE(json::number(value), text);
        // QJsonDocument has an array or an object at its root, so the number is wrapped in an
        // array to be read back.
        QCOMPARE(QJsonDocument::fromJson("[" + text + "]").array().at(0).toDouble(), value);
    }

    void refusesNonFinite()
    {
        OrderedJson o;
        QVERIFY_THROWS_EXCEPTION(AppError, o.add(u"x", std::numeric_limits<double>::quiet_NaN()));
        QVERIFY_THROWS_EXCEPTION(AppError, o.add(u"x", std::numeric_limits<double>::infinity()));
        // A refused value must leave no trace: had the key gone in before the number was checked,
        // the object would no longer be empty here.
        QVERIFY(o.isEmpty());
        QCOMPARE(o.toJson(), QByteArray("{}"));
    }
};

QTEST_GUILESS_MAIN(TestOrderedJson)
#include "test_ordered_json.moc"
