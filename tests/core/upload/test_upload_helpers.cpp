#include "core/base/AppError.h"
#include "core/base/Log.h"
#include "core/base/Settings.h"
#include "core/upload/HmacSign.h"
#include "core/upload/ImageUpload.h"
#include "core/upload/SecretMask.h"
#include "core/upload/VideoUploadCredentials.h"
#include "core/upload/MultipartUpload.h"

#include <QJsonDocument>
#include <QTest>

class TestUploadHelpers : public QObject {
    Q_OBJECT

private slots:
    void signsWithHmacSha1_data()
    {
        QTest::addColumn<QString>("secret");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("signature");
        QTest::newRow("RFC 2202 case 1") << QString(20, QChar(0x0b)) << "Hi There" << "thcxhlUFcmTii8C2+zeMjvFGvgA=";
        QTest::newRow("RFC 2202 case 2") << "Jefe" << "what do ya want for nothing?" << "7/zfauXrL6LSdBbV8YTfnCWafHk=";
        QTest::newRow("empty") << "" << "" << "+9sdGxiqbAgyS31ktx+3Y3BpDh0=";
        QTest::newRow("UTF-8 key and text") << "秘密" << "价格" << "DcW6ags0GItU6yqVbBJQ7YrXkF0=";
        // A key past the 64-byte block is hashed first.
        QTest::newRow("key over 64 bytes") << QString(70, QLatin1Char('k')) + "键" << "GET\n\n\nDate\n/bucket/obj"
                                           << "Hb5VR6czSxcYnhY2KEaTzc6fays=";
    }
    void signsWithHmacSha1()
    {
        QFETCH(QString, secret);
        QFETCH(QString, text);
        QFETCH(QString, signature);
        QCOMPARE(signHmacBase64(secret, text), signature);
    }

    void normalisesEndpoints_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("bare") << "oss-cn-shanghai.aliyuncs.com" << "oss-cn-shanghai.aliyuncs.com";
        QTest::newRow("https, slashes, internal") << "  https://oss-cn-shanghai-internal.aliyuncs.com///  "
                                                  << "oss-cn-shanghai.aliyuncs.com";
        QTest::newRow("http") << "http://oss-cn-beijing.aliyuncs.com/" << "oss-cn-beijing.aliyuncs.com";
        QTest::newRow("only one scheme dropped") << "https://http://x.com" << "http://x.com";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("every internal") << "a-internal.b-internal.com" << "a.b.com";
    }
    void normalisesEndpoints()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(normalizeEndpoint(in), out);
    }

    void decodesBase64Json_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("bucket"); // empty: decoding fails
        const QByteArray json = R"({"Bucket":"视频桶?>>","n":1})";
        QTest::newRow("standard, padded") << QString::fromLatin1(json.toBase64()) << "视频桶?>>";
        QTest::newRow("url-safe, unpadded")
            << QString::fromLatin1(json.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)) << "视频桶?>>";
        QTest::newRow("not base64") << "@@@@" << "";
        QTest::newRow("not UTF-8") << QString::fromLatin1(QByteArray("{\"a\":\"\xff\"}").toBase64()) << "";
        QTest::newRow("a list") << QString::fromLatin1(QByteArray("[1]").toBase64()) << "";
        QTest::newRow("not JSON") << QString::fromLatin1(QByteArray("{a").toBase64()) << "";
    }
    void decodesBase64Json()
    {
        QFETCH(QString, text);
        QFETCH(QString, bucket);
        try {
            const QJsonObject o = decodeBase64Json(text);
            QCOMPARE(o.value("Bucket").toString(), bucket);
        } catch (const AppError &e) {
            QVERIFY2(bucket.isEmpty(), qPrintable(e.text()));
            QVERIFY(e.text().startsWith("凭证解码失败"));
        }
    }

    void readsBothCredentialForms()
    {
        const QJsonObject direct = QJsonDocument::fromJson(R"({"videoId":12345,"ossEndpoint":"e.com","bucket":"b",
            "objectKey":"k/v.mp4","accessKeyId":"id","accessKeySecret":"s","securityToken":"t"})").object();
        const VideoUploadCredentials d = VideoUploadCredentials::fromReply(direct);
        QCOMPARE((QStringList{d.videoId, d.endpoint, d.bucket, d.objectKey, d.accessKeyId, d.accessKeySecret, d.securityToken}),
                 (QStringList{"12345", "e.com", "b", "k/v.mp4", "id", "s", "t"}));

        const auto pack = [](const char *json) { return QString::fromLatin1(QByteArray(json).toBase64(QByteArray::Base64UrlEncoding)); };
        QJsonObject packed{{"videoId", "v1"},
                           {"uploadAddress", pack("{\"Endpoint\":\"https://oss-x-internal.com/\",\"Bucket\":\"b2\",\"FileName\":\"f\"}")},
                           {"uploadAuth", pack(R"({"AccessKeyId":"i2","AccessKeySecret":"s2","SecurityToken":"t2"})")}};
        const VideoUploadCredentials p = VideoUploadCredentials::fromReply(packed);
        QCOMPARE((QStringList{p.videoId, p.endpoint, p.bucket, p.objectKey, p.accessKeyId, p.accessKeySecret, p.securityToken}),
                 (QStringList{"v1", "oss-x.com", "b2", "f", "i2", "s2", "t2"}));

        // Missing packed values leave the fields empty for the upload's own checks.
        const VideoUploadCredentials none = VideoUploadCredentials::fromReply(QJsonObject{{"videoId", "v"}});
        QVERIFY(none.endpoint.isEmpty() && none.bucket.isEmpty() && none.accessKeySecret.isEmpty());
    }

    void keepsOnlyPlainExtensions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("extension");
        QTest::newRow("no dot") << "photo" << ".png";
        QTest::newRow("several dots, upper case kept") << "my.holiday.JPeG" << ".JPeG";
        QTest::newRow("digits") << "scan.mp4" << ".mp4";
        QTest::newRow("trailing dot") << "photo." << ".png";
        QTest::newRow("comma would split imgs") << "a.png,b" << ".png";
        QTest::newRow("question mark cuts the address") << "a.png?x" << ".png";
        QTest::newRow("hash cuts the address") << "a.jp#g" << ".png";
        QTest::newRow("slash") << "a.b/c" << ".png";
        QTest::newRow("non-ASCII letters") << "图.图片" << ".png";
        QTest::newRow("dot file") << ".gif" << ".gif";
    }
    void keepsOnlyPlainExtensions()
    {
        QFETCH(QString, name);
        QFETCH(QString, extension);
        QCOMPARE(pictureExtension(name), extension);
    }

    void escapesFormFileNames()
    {
        QCOMPARE(formFileName("a\"b\r\n.png"), QString("a%22b%0D%0A.png"));
        QCOMPARE(formFileName("图片 1.png"), QString("图片 1.png"));
    }

    void masksEverySecret()
    {
        // The longer secret is masked whole, an empty one masks nothing.
        QCOMPARE(maskSecrets("token=ABC, again ABC; ABCD and key S1", {"ABC", "ABCD", "", "S1"}),
                 QString("token=***, again ***; *** and key ***"));
    }

    void masksEveryFormOfASecret_data()
    {
        QTest::addColumn<QString>("secret");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("masked");
        const QString s = "a+b/c=d";
        QTest::newRow("as it stands") << s << "x a+b/c=d y" << "x *** y";
        QTest::newRow("JSON-escaped") << s << "\"a\\u002Bb\\/c=d\"" << "\"***\"";
        QTest::newRow("JSON-escaped, lower-case") << s << "a\\u002bb\\u002fc\\u003dd" << "***";
        QTest::newRow("percent-encoded") << s << "t=a%2Bb%2Fc%3Dd&u=1" << "t=***&u=1";
        QTest::newRow("percent-encoded, lower-case") << s << "a%2bb%2fc%3dd" << "***";
        QTest::newRow("a mix") << s << "a%2Bb\\/c=d" << "***";
        QTest::newRow("hex") << s << "<B>612b622f633d64</B>" << "<B>***</B>";
        QTest::newRow("hex, upper-case and spaced") << s << "0A 61 2B 62 2F 63 3D 64 0A" << "0A *** 0A";
        QTest::newRow("base64") << s << "YStiL2M9ZA== and YStiL2M9ZA" << "*** and ***";
        QTest::newRow("other text stays") << s << "a+b/c=e a%2Bb" << "a+b/c=e a%2Bb";
        QTest::newRow("beside a stray surrogate") << s << QString(QChar(0xD800)) + "a+b/c=d" << QString(QChar(0xD800)) + "***";
        QTest::newRow("not ASCII, percent-encoded") << "密钥+1" << "k=%E5%AF%86%E9%92%A5%2B1" << "k=***";
        QTest::newRow("not ASCII, JSON-escaped") << "密钥+1" << "\\u5bc6\\u94a5\\u002B1" << "***";
    }
    void masksEveryFormOfASecret()
    {
        QFETCH(QString, secret);
        QFETCH(QString, text);
        QTEST(maskSecrets(text, {secret}), "masked");
    }

    void storageRedirectIsLoopbackOnly_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("kept");
        QTest::newRow("127.0.0.1") << "http://127.0.0.1:9000" << "http://127.0.0.1:9000";
        QTest::newRow("localhost") << "http://localhost:9000" << "http://localhost:9000";
        QTest::newRow("IPv6 loopback") << "http://[::1]:9000" << "http://[::1]:9000";
        QTest::newRow("another host") << "http://10.0.0.1:9000" << "";
        QTest::newRow("a name that starts like it") << "http://127.0.0.1.evil.com" << "";
        QTest::newRow("with a path") << "http://127.0.0.1:9000/x" << "";
        QTest::newRow("not http") << "ftp://127.0.0.1" << "";
        QTest::newRow("with user") << "http://u@127.0.0.1" << "";
    }
    void storageRedirectIsLoopbackOnly()
    {
        QFETCH(QString, value);
        QFETCH(QString, kept);
        LogCapture log;
        const Settings s = Settings::fromEnvironment({"program", "--storage-redirect", value});
        QCOMPARE(s.storageRedirect, kept);
        QCOMPARE(log.count("[App] storage redirect refused"), kept.isEmpty() ? 1 : 0);
    }

    void plansPartsWith64BitOffsets_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<qint64>("lastOffset");
        QTest::addColumn<qint64>("lastLength");
        constexpr qint64 mib = 1048576;
        constexpr qint64 twoGib = qint64(2) << 30;
        QTest::newRow("empty") << qint64(0) << qint64(0) << qint64(0) << qint64(0);
        QTest::newRow("1 MiB") << mib << qint64(1) << qint64(0) << mib;
        QTest::newRow("1 MiB + 1") << mib + 1 << qint64(2) << mib << qint64(1);
        QTest::newRow("2 GiB") << twoGib << qint64(2048) << twoGib - mib << mib;
        QTest::newRow("2 GiB + 1") << twoGib + 1 << qint64(2049) << twoGib << qint64(1);
    }
    void plansPartsWith64BitOffsets()
    {
        QFETCH(qint64, size);
        QFETCH(qint64, count);
        QFETCH(qint64, lastOffset);
        QFETCH(qint64, lastLength);
        QCOMPARE(multipartPartCount(size), count);
        if (count == 0)
            return;
        const MultipartPart last = multipartPartAt(size, count);
        QCOMPARE(last.offset, lastOffset);
        QCOMPARE(last.length, lastLength);
        qint64 covered = 0;
        for (qint64 n = 1; n <= count; ++n) {
            const MultipartPart part = multipartPartAt(size, n);
            QCOMPARE(part.offset, covered);
            covered += part.length;
        }
        QCOMPARE(covered, size);
        QVERIFY(multipartProgressAt(size, count) <= 0.99);
        QVERIFY(multipartProgressAt(size, 1) > 0);
    }

    void signsTheCanonicalText()
    {
        const QString date = httpDate(QDateTime(QDate(1994, 11, 6), QTime(8, 49, 37), Qt::UTC));
        QCOMPARE(date, QString("Sun, 06 Nov 1994 08:49:37 GMT"));
        QCOMPARE(multipartTextToSign("PUT", "application/octet-stream", date, "tok", "/b/k?partNumber=1&uploadId=u"),
                 QString("PUT\n\napplication/octet-stream\nSun, 06 Nov 1994 08:49:37 GMT\nx-oss-security-token:tok\n"
                         "/b/k?partNumber=1&uploadId=u"));
        QCOMPARE(multipartTextToSign("POST", "", date, "", "/b/k?uploads"),
                 QString("POST\n\n\nSun, 06 Nov 1994 08:49:37 GMT\nx-oss-security-token:\n/b/k?uploads"));
    }
};

QTEST_GUILESS_MAIN(TestUploadHelpers)
#include "test_upload_helpers.moc"
