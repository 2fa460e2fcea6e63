/*
 * Runs picture and video uploads against a development server and its object storage, and checks
 * results, error texts, progress, log lines and the requests the storage received. init() starts a
 * new fixture for each test and points the upload code at that fixture's storage. A test then logs
 * in as a user for pictures or as an operator for videos, sets the server's switches, uploads, and
 * waits for the Outcome. Switches must be set before the upload starts, and they end with the
 * fixture.
 */
#include "core/base/Log.h"
#include "core/upload/ImageUpload.h"
#include "core/upload/VideoUpload.h"
#include "devserver/DevCaptcha.h"
#include "tests/core/SocketFixture.h"
#include "tests/support/TestSupport.h"

#include <QCoroNetworkReply>
#include <QCryptographicHash>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {
// The same size and seed give the same bytes on each run, so a failing comparison can be repeated.
QByteArray randomBytes(qint64 size, quint32 seed)
{
    QByteArray out(size, Qt::Uninitialized);
    QRandomGenerator random(seed);
    for (char &c : out)
        c = char(random.bounded(256));
    return out;
}

// Each way a secret could be written out: as it stands, as bytes in hex
// (either case, spaced or not), in base64, percent-encoded and JSON-escaped.
QStringList formsOf(const QString &secret)
{
    const QByteArray bytes = secret.toUtf8();
    QString json = secret;
    json.replace(QLatin1Char('/'), QLatin1String("\\/")).replace(QLatin1Char('+'), QLatin1String("\\u002B"));
    QStringList forms{secret, json, QString::fromLatin1(QUrl::toPercentEncoding(secret))};
    for (const QByteArray &hex : {bytes.toHex(), bytes.toHex(' ')})
        forms << QString::fromLatin1(hex) << QString::fromLatin1(hex.toUpper());
    // Standard base64 can hold "+", "/" and "=", and the URL form uses "-" and "_" with no
    // padding. Together with the plain, JSON, percent and four hex forms this makes nine forms for
    // each secret.
    forms << QString::fromLatin1(bytes.toBase64())
          << QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    return forms;
}

// The first form of any of the secrets found in one of the texts, or empty.
QString leakIn(const QStringList &texts, const QStringList &secrets)
{
    // The secrets must not be empty, because contains() finds an empty string in any text and
    // would report a leak. The result always holds " in: " when something was found, so an empty
    // result means no match.
    for (const QString &secret : secrets)
        for (const QString &form : formsOf(secret))
            for (const QString &text : texts)
                if (text.contains(form))
                    return form + QStringLiteral(" in: ") + text;
    return {};
}

// The arguments are taken by value so that they live in the coroutine and stay valid across the
// co_await. The HTTP status is not looked at; callers compare the bytes instead.
QCoro::Task<QByteArray> download(QString url, QByteArray range = {})
{
    QNetworkAccessManager network;
    QNetworkRequest request{QUrl(url)};
    if (!range.isEmpty())
        request.setRawHeader("Range", range);
    // Declared after the manager, so the reply is destroyed before the manager that made it.
    std::unique_ptr<QNetworkReply> reply(network.get(request));
    co_await reply.get();
    co_return reply->readAll();
}
} // namespace

class TestObjectStorageUploads : public QObject {
    Q_OBJECT

    std::unique_ptr<SocketFixture> f;
    // One folder serves all tests of the run. Tests reuse names such as "v.mp4", and opening for
    // writing cuts the earlier content off.
    QTemporaryDir files;

    DevObjectStorage &storage() { return f->server->storage(); }

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = files.filePath(name);
        QFile out(path);
        // A file that can't be opened or is written short gives an empty path. On success the
        // QFile closes on return, which flushes the bytes before an upload reads them.
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            return {};
        return path;
    }

    // A failed check inside this helper marks the test as failed but by default returns only from
    // the helper, so the caller carries on.
    void loginUser()
    {
        const Outcome<LoginResult> r = outcomeOf(f->socket().login("13800000000", "123456", devCaptchaAnswer));
        QVERIFY2(r.ok(), qPrintable(r.error.value_or(QString())));
    }

    void loginOperator()
    {
        // The request below is sent by hand, so the connection has to be up first.
        QVERIFY(QCoro::waitFor(f->socket().ensureConnected()));
        NetSocketMessage request;
        request.DoAction = QStringLiteral("AdminReLogin");
        // The server issues the token itself, so the operator session needs no password or
        // captcha.
        request.OrderedBody = OrderedJson().add(u"token", f->server->operators().issueToken(1));
        const Outcome<NetSocketMessage> r = outcomeOf(f->socket().sendRequest(request));
        QVERIFY(r.ok() && r.value->Success == true);
    }

    // "AdminCreateUploadVideo" answers a grant of the storage in the direct
    // form, as the edit makes it; the grant as issued.
    DevObjectStorage::Grant serveCredentials(const std::function<void(QHash<QString, QString> &)> &edit)
    {
        // The grant is taken before the edit and returned unchanged, so a test can compare what
        // the storage issued with what the answer said.
        const DevObjectStorage::Grant g = storage().grantUpload("sv/v.mp4");
        QHash<QString, QString> c{{"videoId", "vid-1"},
                                  {"ossEndpoint", storage().endpoint()},
                                  {"bucket", storage().bucket()},
                                  {"objectKey", g.objectKey},
                                  {"accessKeyId", g.accessKeyId},
                                  {"accessKeySecret", g.accessKeySecret},
                                  {"securityToken", g.securityToken}};
        edit(c);
        OrderedJson body;
        // A QHash has no fixed order, so this list sets the order of the fields in the answer. A
        // key that the edit removed is left out, while a key with an empty value is still sent as
        // empty.
        for (const char *key : {"videoId", "ossEndpoint", "bucket", "objectKey", "accessKeyId", "accessKeySecret", "securityToken"})
            if (c.contains(QString::fromLatin1(key)))
                body.add(QString::fromLatin1(key), c.value(QString::fromLatin1(key)));
        // The body is captured by value because the handler runs after this function has returned.
        // The credentials travel as JSON text inside a string, not as a nested object.
        f->server->setHandler("AdminCreateUploadVideo", [body](DevConnection &c, const NetSocketMessage &m) {
            c.reply(m, true, QJsonValue(body.toJsonText()));
        });
        return g;
    }

    PickedImage pickedFile(const QString &name, const QByteArray &bytes)
    {
        // Describes a picture on disk: path and size are set and data is not. The in-memory case
        // in pictureFromDiskIsServedBackByteEqual() does the opposite and sets data without a
        // path.
        PickedImage image;
        image.name = name;
        image.path = writeFile(name, bytes);
        image.size = bytes.size();
        return image;
    }

private slots:
    void init()
    {
        // The order matters: the storage belongs to the fixture's server, and its address can be
        // read only once that server exists and listens.
        f = std::make_unique<SocketFixture>();
        f->server->installDefaultHandlers();
        QVERIFY(storage().isListening());
        Settings::current().storageRedirect = storage().url();
    }
    void cleanup()
    {
        f.reset();
        // The setting is global, so it is cleared to keep later code from using the address of a
        // storage that is gone.
        Settings::current().storageRedirect.clear();
    }

    void pictureFromDiskIsServedBackByteEqual()
    {
        loginUser();
        const QByteArray bytes = randomBytes(300'000, 7);
        LogCapture log;
        // The quotes in the name would break a form header that did not escape them, and the
        // upper-case ending shows that the stored path keeps the case of the extension.
        const Outcome<QString> path = outcomeOf(uploadImageByPolicy(f->socket(), pickedFile("chart \"1\".JPG", bytes)));
        QVERIFY2(path.ok(), qPrintable(path.error.value_or(QString())));
        QVERIFY(path.value->startsWith("/upload/"));
        QVERIFY(path.value->endsWith(".JPG"));
        QCOMPARE(log.linesStartingWith("[oss_upload]"), QStringList{"[oss_upload] 上传成功: " + *path.value});
        // The path starts with a slash but the storage key does not: "/upload/x.JPG" is stored
        // under "upload/x.JPG", so mid(1) drops the first character.
        QCOMPARE(storage().objectBytes(path.value->mid(1)).value_or(QByteArray()), bytes);

        // Served by address, whole and by range.
        const QString url = storage().url() + *path.value;
        QCOMPARE(QCoro::waitFor(download(url)), bytes);
        // Both ends of an HTTP byte range are included, so 100-199 is 100 bytes from offset 100.
        // The form "-10" on the next line asks for the last ten bytes.
        QCOMPARE(QCoro::waitFor(download(url, "bytes=100-199")), bytes.mid(100, 100));
        QCOMPARE(QCoro::waitFor(download(url, "bytes=-10")), bytes.right(10));

        // Bytes in memory and a name without a dot: ".png".
        const Outcome<QString> second = outcomeOf(uploadImageByPolicy(f->socket(), [] {
            PickedImage image;
            image.name = "photo";
            image.data = "png bytes";
            return image;
        }()));
        QVERIFY(second.ok());
        QVERIFY(second.value->endsWith(".png"));
        QCOMPARE(storage().objectBytes(second.value->mid(1)).value_or(QByteArray()), QByteArray("png bytes"));
    }

    void formFailuresCarryTheirTexts()
    {
        loginUser();
        // An accepted status other than 200.
        storage().setFormStatus(204);
        Outcome<QString> r = outcomeOf(uploadImageByPolicy(f->socket(), pickedFile("a.png", "x")));
        QCOMPARE(r.error.value_or(QString()), QString("OSS上传失败: HTTP 204"));
        // Back to the normal status, so that the next failure can come only from the signature.
        storage().setFormStatus(200);

        // A policy signed with the wrong secret: refused, the echo masked, nothing stored.
        const qsizetype stored = storage().keys().size();
        f->server->uploads().setWrongSecret(true);
        r = outcomeOf(uploadImageByPolicy(f->socket(), pickedFile("b.png", "y")));
        QVERIFY(r.error);
        QVERIFY2(r.error->startsWith("OSS上传失败: SignatureDoesNotMatch: "), qPrintable(*r.error));
        // The storage answers in XML; the error text may carry its code and message but no markup.
        QVERIFY(!r.error->contains("<"));
        QCOMPARE(storage().keys().size(), stored);
    }

    // Every storage answer as the upload it ends: only a stored object counts
    // as one, and no credential reaches the log or the failure text.
    void storageAnswersEndTheUpload_data()
    {
        QTest::addColumn<bool>("video");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("error"); // empty: stored
        QTest::addColumn<bool>("exact");    // else the error's start
        const QString mismatch = QStringLiteral("SignatureDoesNotMatch: The request signature we calculated does not "
                                                "match the signature you provided. Check your key and signing method.");
        QTest::newRow("picture 200") << false << "" << "" << true;
        QTest::newRow("picture 201") << false << "status 201" << "OSS上传失败: HTTP 201" << true;
        QTest::newRow("picture 204") << false << "status 204" << "OSS上传失败: HTTP 204" << true;
        // The target of the redirect answers 200, so a client that followed it would report a
        // success with nothing stored.
        QTest::newRow("picture 302 to a page answering 200") << false << "redirect" << "OSS上传失败: HTTP 302" << true;
        QTest::newRow("picture 403 mismatch") << false << "mismatch" << "OSS上传失败: " + mismatch << true;
        // The port of the storage is known only when the test runs, so %HOST% holds its place here
        // and the test body replaces it before comparing. With no body to read, the text comes
        // from the network layer and the signature in it must be masked.
        QTest::newRow("picture 403 reason only")
            << false << "bare mismatch" << "OSS上传失败: Error transferring %HOST% - server replied: Forbidden (signature ***)"
            << true;
        QTest::newRow("video 200") << true << "" << "" << true;
        QTest::newRow("video 302 to a page answering 200")
            << true << "redirect" << "InitiateMultipartUpload 失败 (302): " << true;
        QTest::newRow("video 403 mismatch") << true << "mismatch" << "InitiateMultipartUpload 失败 (403): " + mismatch << true;
        QTest::newRow("video 500 at initiate")
            << true << "initiate 500"
            << "InitiateMultipartUpload 失败 (500): InternalError: We encountered an internal error. Please try again." << true;
        // The failure quotes the storage's XML answer, so only its start is compared.
        QTest::newRow("video 200 without upload id")
            << true << "no upload id" << "InitiateMultipartUpload 失败: <?xml" << false;
        // The storage hands out the token as the part's ETag. The client sends that value back
        // when it completes the upload, and the storage refuses it as no match for the part.
        QTest::newRow("video part ETag is the token")
            << true << "token etag"
            << "CompleteMultipartUpload 失败 (400): InvalidPart: One or more of the specified parts could not be found "
               "or the specified entity tag might not have matched the part's entity tag." << true;
    }
    void storageAnswersEndTheUpload()
    {
        QFETCH(bool, video);
        QFETCH(QString, fault);
        QFETCH(QString, error);
        QFETCH(bool, exact);
        if (video)
            loginOperator();
        else
            loginUser();
        // "status 201" carries its number after seven characters, so mid(7) gives "201".
        if (fault.startsWith("status "))
            storage().setFormStatus(fault.mid(7).toInt());
        storage().setUploadRedirect(fault == "redirect");
        // "bare mismatch" contains "mismatch", so it turns on the wrong secret and the echoed
        // signature here, and then the refusal without a body by its own exact name.
        f->server->uploads().setWrongSecret(fault.contains("mismatch"));
        storage().setReasonEchoesSignature(fault.contains("mismatch"));
        storage().setBodilessRefusals(fault == "bare mismatch");
        storage().setInitiateFailure(fault == "initiate 500");
        storage().setInitiateWithoutUploadId(fault == "no upload id");
        storage().setEtagEchoesToken(fault == "token etag");

        LogCapture log;
        const Outcome<QString> r =
            video ? outcomeOf(uploadVideo(f->socket(), writeFile("v.mp4", "video"), [](double) {}, [](const QString &) {}, "t"))
                  : outcomeOf(uploadImageByPolicy(f->socket(), pickedFile("a.png", "x")));
        error.replace("%HOST%", storage().url());
        const QString failure = r.error.value_or(QString());
        if (exact)
            QCOMPARE(failure, error);
        else
            QVERIFY2(failure.startsWith(error), qPrintable(failure));
        if (video) {
            // The initiate response is logged on success and on failure alike, so the count is 1
            // in each video row, while the completion line below appears only when the error is
            // empty.
            QCOMPARE(log.count("[VODUpload] InitiateMultipartUpload response: "), 1);
            QCOMPARE(log.count("[VODUpload] CompleteMultipartUpload 成功"), error.isEmpty() ? 1 : 0);
            if (fault == "token etag")
                QCOMPARE(log.linesStartingWith("[VODUpload] part "), QStringList{"[VODUpload] part 1/1 done, etag=***"});
        } else {
            QCOMPARE(log.count("[oss_upload] 上传成功: "), error.isEmpty() ? 1 : 0);
            // Another success status does store the picture; a redirect or a refusal stores nothing.
            const bool stored = error.isEmpty() || fault.startsWith("status ");
            // Counts only keys under "upload/", the place of the policy uploads.
            QCOMPARE(storage().keys().filter(QRegularExpression("^upload/")).size(), stored ? 1 : 0);
        }
        QVERIFY(storage().requests().filter(QRegularExpression("^GET ")).isEmpty()); // no redirect followed
        // The failure text joins the log lines because it is the other place a credential could
        // surface. The secrets come from the storage, so they are the values used in this very
        // run.
        const QString leak = leakIn(log.lines() << failure, storage().secretsSeen());
        QVERIFY2(leak.isEmpty(), qPrintable(leak));
    }

    // The security-token header goes out as the text signed holds it, empty
    // when the credentials have none.
    void securityTokenHeaderIsWhatWasSigned_data()
    {
        QTest::addColumn<QString>("token"); // "absent": no such key in the answer
        QTest::newRow("with a token") << "granted";
        QTest::newRow("an empty token") << "";
        QTest::newRow("no token in the answer") << "absent";
    }
    void securityTokenHeaderIsWhatWasSigned()
    {
        QFETCH(QString, token);
        loginOperator();
        // Must come before serveCredentials(), which takes the grant. Both the "empty" and the
        // "absent" row use a grant without a token; they differ only in whether the answer still
        // has the key.
        storage().setTokenlessGrants(token != "granted");
        const DevObjectStorage::Grant g = serveCredentials([&](QHash<QString, QString> &c) {
            if (token == "absent")
                c.remove("securityToken");
        });
        const Outcome<QString> r = outcomeOf(
            uploadVideo(f->socket(), writeFile("v.mp4", randomBytes(1048577, 3)), [](double) {}, [](const QString &) {}, "t"));
        QVERIFY2(r.ok(), qPrintable(r.error.value_or(QString())));
        const auto heads = storage().requestHeaders();
        // 1048577 bytes make two parts, so the four requests are the initiate, the two parts and
        // the completion.
        QCOMPARE(heads.size(), 4);
        for (const auto &head : heads) {
            // value() also gives an empty result for a header that is missing, so its presence is
            // checked on its own before the comparison.
            QVERIFY(head.contains("x-oss-security-token"));
            QCOMPARE(head.value("x-oss-security-token"), g.securityToken.toUtf8());
        }
    }

    // Credentials that hold control characters are a bad answer: no request
    // carries them, and no header of their making.
    void credentialsWithControlCharactersAreRefused_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::newRow("token with CR/LF") << "securityToken" << "tok\r\nX-Injected: yes";
        QTest::newRow("key id with LF") << "accessKeyId" << "STS.x\nX-Injected: yes";
        // A NUL inside a string literal would end the text there, so it is added as a separate
        // QChar to keep the characters after it.
        QTest::newRow("secret with NUL") << "accessKeySecret" << QString("se") + QChar(0) + "cret";
        QTest::newRow("bucket with CR") << "bucket" << "lumeron-dev\rX-Injected: yes";
    }
    void credentialsWithControlCharactersAreRefused()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        loginOperator();
        // Only one field is replaced and the others stay as granted, so the refusal can be put
        // down to that field.
        serveCredentials([&](QHash<QString, QString> &c) { c[field] = value; });
        LogCapture log;
        const Outcome<QString> r =
            outcomeOf(uploadVideo(f->socket(), writeFile("v.mp4", "video"), [](double) {}, [](const QString &) {}, "t"));
        QCOMPARE(r.error.value_or(QString()), QString("创建上传凭证失败"));
        QVERIFY(storage().requests().isEmpty());
        QVERIFY(!log.contains("X-Injected"));
    }

    void unusablePoliciesFailBeforeAnyUpload_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("error");
        // The other fields are filled in here, so the empty key is the reason for the failure.
        QTest::newRow("empty key") << "{\"key\":\"\",\"accessKeyId\":\"a\",\"policy\":\"p\",\"signature\":\"s\",\"host\":\"http://127.0.0.1:1\"}"
                                   << "策略解析失败";
        QTest::newRow("relative host") << R"({"key":"k","accessKeyId":"a","policy":"p","signature":"s","host":"/up"})"
                                       << "策略解析失败";
        QTest::newRow("file host") << "{\"key\":\"k\",\"host\":\"file:///tmp\"}" << "策略解析失败";
        QTest::newRow("not an object") << R"(["k"])" << "策略解析失败";
        // An empty body makes the handler below reply with success false, which leads to a
        // different error text than a policy that arrives but can't be used.
        QTest::newRow("refused") << "" << "获取策略失败";
    }
    void unusablePoliciesFailBeforeAnyUpload()
    {
        QFETCH(QString, body);
        QFETCH(QString, error);
        // Replaces the default handler from init() for this test only, as the next test gets a new
        // server. The handler checks no session, so a connection without a login is enough.
        f->server->setHandler("GetOssUploadPolicy", [body](DevConnection &c, const NetSocketMessage &m) {
            c.reply(m, !body.isEmpty(), QJsonValue(body));
        });
        QVERIFY(QCoro::waitFor(f->socket().ensureConnected()));
        const Outcome<QString> r = outcomeOf(uploadImageByPolicy(f->socket(), pickedFile("a.png", "x")));
        QCOMPARE(r.error.value_or(QString()), error);
        QVERIFY(storage().requests().isEmpty());
    }

    void notConnectedFailsAtOnce()
    {
        // Nothing has connected or logged in since init(), so this shows that the upload does not
        // open the connection by itself.
        const Outcome<QString> r = outcomeOf(uploadImageByPolicy(f->socket(), pickedFile("a.png", "x")));
        QCOMPARE(r.error.value_or(QString()), QString("未连接"));
    }

    void videoGoesUpInPartsInBothForms_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("packedForm");
        QTest::addColumn<int>("parts");
        // Each size runs with both forms of credentials, which gives eight rows. A part holds
        // 1048576 bytes: that size is one part, one byte more makes two, and an empty file has
        // none but still uploads successfully.
        for (const bool packed : {false, true}) {
            const char *form = packed ? "packed" : "direct";
            QTest::addRow("%s, empty", form) << qint64(0) << packed << 0;
            QTest::addRow("%s, 1 byte", form) << qint64(1) << packed << 1;
            QTest::addRow("%s, one whole part", form) << qint64(1048576) << packed << 1;
            QTest::addRow("%s, one byte over", form) << qint64(1048577) << packed << 2;
        }
    }
    void videoGoesUpInPartsInBothForms()
    {
        QFETCH(qint64, size);
        QFETCH(bool, packedForm);
        QFETCH(int, parts);
        loginOperator();
        f->server->uploads().setPackedCredentials(packedForm);
        const QByteArray bytes = randomBytes(size, quint32(size));
        const QString path = writeFile("lesson.mp4", bytes);

        LogCapture log;
        QList<double> progress;
        QStringList status;
        const Outcome<QString> id = outcomeOf(uploadVideo(
            f->socket(), path, [&](double p) { progress.append(p); }, [&](const QString &s) { status.append(s); }, ""));
        QVERIFY2(id.ok(), qPrintable(id.error.value_or(QString())));

        const DevUploads::Video video = f->server->uploads().videos().last();
        QCOMPARE(*id.value, video.videoId);
        QCOMPARE(video.title, QString("lesson.mp4")); // an empty title gives the file name
        // The stand-in keeps what each part was (its length and MD5), not the bytes.
        const std::optional<DevObjectStorage::Media> media = storage().media(video.objectKey);
        QVERIFY(media);
        QCOMPARE(media->size, size);
        QCOMPARE(media->partLengths.size(), parts);
        for (int n = 0; n < parts; ++n) {
            // mid() stops at the end of the data, so for 1048577 bytes the slices are 1048576
            // bytes and then 1 byte.
            const QByteArray slice = bytes.mid(n * 1048576, 1048576);
            QCOMPARE(media->partLengths[n], qint64(slice.size()));
            // The ETag is the MD5 of the part alone, in upper-case hex without quotes.
            QCOMPARE(media->etags[n], QCryptographicHash::hash(slice, QCryptographicHash::Md5).toHex().toUpper());
        }
        QVERIFY(!storage().hasObject(video.objectKey));

        QStringList expectedStatus{"正在获取上传凭证...", "开始上传...", "初始化分片上传..."};
        for (int n = 1; n <= parts; ++n)
            expectedStatus.append(QStringLiteral("上传中: 第%1/%2片").arg(n).arg(parts));
        expectedStatus << "完成上传..." << "上传完成";
        QCOMPARE(status, expectedStatus);
        // One report for each part and one at the end. An empty file therefore reports only the
        // final 1.0.
        QCOMPARE(progress.size(), parts + 1);
        for (int n = 0; n < parts; ++n)
            QVERIFY(progress[n] <= 0.99);
        // The first part is 1048576 of 1048577 bytes, a share of about 0.999999, which is cut to
        // 0.99 so that 1.0 is reported only after the completion.
        if (size == 1048577)
            QCOMPARE(progress[0], 0.99); // the share is above 0.99 already
        QCOMPARE(progress.last(), 1.0);
        QCOMPARE(log.count("[VODUpload] part "), parts);
        // The log names the host built from bucket and endpoint, although the requests go to the
        // redirected local storage.
        QVERIFY(log.contains("[VODUpload] OSS Host: lumeron-dev.oss-cn-dev.aliyuncs.com"));
        QCOMPARE(log.count("[VODUpload] CompleteMultipartUpload 成功"), 1);
        // Whole-number division: 1 byte is logged as 0KB and 1048577 bytes as 1024KB.
        QCOMPARE(log.count(QStringLiteral("[VODUpload] 文件: lesson.mp4, 大小: %1KB").arg(size / 1024)), 1);
        // The credentials appear nowhere in the log.
        const QStringList requests = storage().requests();
        // The initiate and the completion are added to the parts, so an empty file still makes two
        // requests.
        QCOMPARE(requests.size(), parts + 2);
        QVERIFY(requests.first().endsWith("?uploads"));
        for (const QString &line : log.lines())
            QVERIFY2(!line.contains("CAIS"), qPrintable(line));
    }

    void wrongSecretIsRefusedAtTheInitiate()
    {
        loginOperator();
        f->server->uploads().setWrongSecret(true);
        LogCapture log;
        const Outcome<QString> r =
            outcomeOf(uploadVideo(f->socket(), writeFile("v.mp4", "video"), [](double) {}, [](const QString &) {}, "t"));
        QVERIFY(r.error);
        QVERIFY2(r.error->startsWith("InitiateMultipartUpload 失败 (403): SignatureDoesNotMatch: "), qPrintable(*r.error));
        QVERIFY(!r.error->contains("CAIS"));
        // The upload stops at the first refusal: no part and no completion is sent.
        QCOMPARE(storage().requests().size(), 1);
        const QStringList response = log.linesStartingWith("[VODUpload] InitiateMultipartUpload response: 403 ");
        QCOMPARE(response.size(), 1);
        QVERIFY(response.first().contains("SignatureDoesNotMatch: "));
        // The log line keeps the error code and message but must leave out the StringToSign part
        // of the answer.
        QVERIFY(!response.first().contains("StringToSign"));
    }

    void videoFailuresBeforeStorage_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("no video id") << "noVideoId";
        QTest::newRow("no file") << "noFile";
        QTest::newRow("a folder") << "folder";
        QTest::newRow("a user session") << "user";
    }
    void videoFailuresBeforeStorage()
    {
        QFETCH(QString, failure);
        if (failure == "user")
            loginUser();
        else
            loginOperator();
        f->server->uploads().setNoVideoId(failure == "noVideoId");
        QString path = writeFile("v.mp4", "video");
        if (failure == "noFile")
            path = files.filePath("missing.mp4");
        // A folder exists but is no file to upload, so it must give the same text as a missing
        // path.
        if (failure == "folder")
            path = files.path();
        const Outcome<QString> r = outcomeOf(uploadVideo(f->socket(), path, [](double) {}, [](const QString &) {}, "t"));
        // Built after path has its final value, since the text for a missing file ends with that
        // path.
        const QString expected = failure == "noVideoId" ? QString("获取上传凭证失败: videoId为空")
                                 : failure == "user"    ? QString("请先登录管理员账号")
                                                        : "视频文件不存在: " + path;
        QCOMPARE(r.error.value_or(QString()), expected);
        QVERIFY(storage().requests().isEmpty());
    }

    void stallFailsUnderShortTimeouts()
    {
        Timings &t = Timings::current();
        // Short limits let the stalled requests give up within the test. Pictures use the two form
        // timeouts, which are separate from the other send and receive limits, so both groups are
        // set.
        t.ossConnectTimeout = 300ms;
        t.ossSendTimeout = 300ms;
        t.ossReceiveTimeout = 300ms;
        t.ossFormSendTimeout = 300ms;
        t.ossFormReceiveTimeout = 300ms;
        loginOperator();
        loginUser();
        // Only the storage stalls; the logins go over the socket and still work afterwards.
        storage().setStalled(true);

        const Outcome<QString> picture = outcomeOf(uploadImageByPolicy(f->socket(), pickedFile("a.png", "x")));
        QVERIFY(picture.error);
        QVERIFY2(picture.error->startsWith("OSS上传失败: ") && picture.error->contains("time-out"), qPrintable(*picture.error));

        // The last login was the user's, and a video needs an operator session, so the operator
        // logs in again before the upload.
        loginOperator();
        const Outcome<QString> video =
            outcomeOf(uploadVideo(f->socket(), writeFile("v.mp4", "video"), [](double) {}, [](const QString &) {}, "t"));
        QVERIFY(video.error);
        QVERIFY2(video.error->startsWith("InitiateMultipartUpload 失败: ") && video.error->contains("time-out"),
                 qPrintable(*video.error));
    }

    void shortPartReadFailsTheUpload()
    {
        // The size taken before the parts is larger than the file holds by the time it is read.
        VideoUploadCredentials c;
        // The grant comes straight from the storage and multipartUpload() is called directly,
        // without login or credentials request, because only this way can the test state a size
        // that differs from the file.
        const DevObjectStorage::Grant g = storage().grantUpload("sv/short.mp4");
        c = VideoUploadCredentials{"v", storage().endpoint(), storage().bucket(), g.objectKey, g.accessKeyId,
                                   g.accessKeySecret, g.securityToken};
        const QString path = writeFile("short.mp4", randomBytes(1000, 1));
        // The stated 1048577 bytes call for a first part of 1048576, but the file yields 1000. The
        // upload must fail there instead of sending a shorter part, and nothing may be stored as
        // finished media.
        const Outcome<void> r = outcomeOf(multipartUpload(c, path, 1048577, [](double) {}, [](const QString &) {}));
        QCOMPARE(r.error.value_or(QString()), QString("UploadPart 1 失败: 读取文件不完整 (1000/1048576)"));
        QVERIFY(!storage().media("sv/short.mp4"));
    }
};

// No widgets are used here, so a core application with an event loop is enough and the tests run
// without a display.
QTEST_GUILESS_MAIN(TestObjectStorageUploads)
#include "test_object_storage_uploads.moc"
