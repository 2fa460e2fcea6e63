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

namespace {
QByteArray randomBytes(qint64 size, quint32 seed)
{
    QByteArray out(size, Qt::Uninitialized);
    QRandomGenerator random(seed);
    for (char &c : out)
        c = char(random.bounded(256));
    return out;
}

QCoro::Task<QByteArray> download(QString url, QByteArray range = {})
{
    QNetworkAccessManager network;
    QNetworkRequest request{QUrl(url)};
    if (!range.isEmpty())
        request.setRawHeader("Range", range);
    std::unique_ptr<QNetworkReply> reply(network.get(request));
    co_await reply.get();
    co_return reply->readAll();
}
} // namespace

class TestObjectStorageUploads : public QObject {
    Q_OBJECT

    std::unique_ptr<SocketFixture> f;
    QTemporaryDir files;

    DevObjectStorage &storage() { return f->server->storage(); }

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = files.filePath(name);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            return {};
        return path;
    }

    void loginUser()
    {
        const Outcome<LoginResult> r = outcomeOf(f->socket().login("13800000000", "123456", devCaptchaAnswer));
        QVERIFY2(r.ok(), qPrintable(r.error.value_or(QString())));
    }

    void loginOperator()
    {
        QVERIFY(QCoro::waitFor(f->socket().ensureConnected()));
        NetSocketMessage request;
        request.DoAction = QStringLiteral("AdminReLogin");
        request.OrderedBody = OrderedJson().add(u"token", f->server->operators().issueToken(1));
        const Outcome<NetSocketMessage> r = outcomeOf(f->socket().sendRequest(request));
        QVERIFY(r.ok() && r.value->Success == true);
    }

    PickedImage pickedFile(const QString &name, const QByteArray &bytes)
    {
        PickedImage image;
        image.name = name;
        image.path = writeFile(name, bytes);
        image.size = bytes.size();
        return image;
    }

private slots:
    void init()
    {
        f = std::make_unique<SocketFixture>();
        f->server->installDefaultHandlers();
        QVERIFY(storage().isListening());
        Settings::current().storageRedirect = storage().url();
    }
    void cleanup()
    {
        f.reset();
        Settings::current().storageRedirect.clear();
    }

    void pictureFromDiskIsServedBackByteEqual()
    {
        loginUser();
        const QByteArray bytes = randomBytes(300'000, 7);
        LogCapture log;
        const Outcome<QString> path = outcomeOf(uploadImageByPolicy(f->socket(), pickedFile("chart \"1\".JPG", bytes)));
        QVERIFY2(path.ok(), qPrintable(path.error.value_or(QString())));
        QVERIFY(path.value->startsWith("/upload/"));
        QVERIFY(path.value->endsWith(".JPG"));
        QCOMPARE(log.linesStartingWith("[oss_upload]"), QStringList{"[oss_upload] 上传成功: " + *path.value});
        QCOMPARE(storage().objectBytes(path.value->mid(1)).value_or(QByteArray()), bytes);

        // Served by address, whole and by range.
        const QString url = storage().url() + *path.value;
        QCOMPARE(QCoro::waitFor(download(url)), bytes);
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
        storage().setFormStatus(200);

        // A policy signed with the wrong secret: refused, the echo masked, nothing stored.
        const qsizetype stored = storage().keys().size();
        f->server->uploads().setWrongSecret(true);
        r = outcomeOf(uploadImageByPolicy(f->socket(), pickedFile("b.png", "y")));
        QVERIFY(r.error);
        QVERIFY2(r.error->startsWith("OSS上传失败: <?xml"), qPrintable(*r.error));
        QVERIFY(r.error->contains("SignatureDoesNotMatch"));
        QVERIFY(r.error->contains("<Policy>***</Policy><SignatureProvided>***</SignatureProvided>"));
        QCOMPARE(storage().keys().size(), stored);
    }

    void unusablePoliciesFailBeforeAnyUpload_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty key") << "{\"key\":\"\",\"accessKeyId\":\"a\",\"policy\":\"p\",\"signature\":\"s\",\"host\":\"http://127.0.0.1:1\"}"
                                   << "策略解析失败";
        QTest::newRow("relative host") << R"({"key":"k","accessKeyId":"a","policy":"p","signature":"s","host":"/up"})"
                                       << "策略解析失败";
        QTest::newRow("file host") << "{\"key\":\"k\",\"host\":\"file:///tmp\"}" << "策略解析失败";
        QTest::newRow("not an object") << R"(["k"])" << "策略解析失败";
        QTest::newRow("refused") << "" << "获取策略失败";
    }
    void unusablePoliciesFailBeforeAnyUpload()
    {
        QFETCH(QString, body);
        QFETCH(QString, error);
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
        const Outcome<QString> r = outcomeOf(uploadImageByPolicy(f->socket(), pickedFile("a.png", "x")));
        QCOMPARE(r.error.value_or(QString()), QString("未连接"));
    }

    void videoGoesUpInPartsInBothForms_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("packedForm");
        QTest::addColumn<int>("parts");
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
            const QByteArray slice = bytes.mid(n * 1048576, 1048576);
            QCOMPARE(media->partLengths[n], qint64(slice.size()));
            QCOMPARE(media->etags[n], QCryptographicHash::hash(slice, QCryptographicHash::Md5).toHex().toUpper());
        }
        QVERIFY(!storage().hasObject(video.objectKey));

        QStringList expectedStatus{"正在获取上传凭证...", "开始上传...", "初始化分片上传..."};
        for (int n = 1; n <= parts; ++n)
            expectedStatus.append(QStringLiteral("上传中: 第%1/%2片").arg(n).arg(parts));
        expectedStatus << "完成上传..." << "上传完成";
        QCOMPARE(status, expectedStatus);
        QCOMPARE(progress.size(), parts + 1);
        for (int n = 0; n < parts; ++n)
            QVERIFY(progress[n] <= 0.99);
        if (size == 1048577)
            QCOMPARE(progress[0], 0.99); // the share is above 0.99 already
        QCOMPARE(progress.last(), 1.0);
        QCOMPARE(log.count("[VODUpload] part "), parts);
        QVERIFY(log.contains("[VODUpload] OSS Host: lumeron-dev.oss-cn-dev.aliyuncs.com"));
        QCOMPARE(log.count("[VODUpload] CompleteMultipartUpload 成功"), 1);
        QCOMPARE(log.count(QStringLiteral("[VODUpload] 文件: lesson.mp4, 大小: %1KB").arg(size / 1024)), 1);
        // The credentials appear nowhere in the log.
        const QStringList requests = storage().requests();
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
        QVERIFY2(r.error->startsWith("InitiateMultipartUpload 失败 (403): "), qPrintable(*r.error));
        QVERIFY(r.error->contains("SignatureDoesNotMatch"));
        QVERIFY(r.error->contains("x-oss-security-token:***"));
        QVERIFY(!r.error->contains("CAIS"));
        QCOMPARE(storage().requests().size(), 1);
        const QStringList response = log.linesStartingWith("[VODUpload] InitiateMultipartUpload response: 403 ");
        QCOMPARE(response.size(), 1);
        QVERIFY(response.first().contains("x-oss-security-token:***"));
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
        if (failure == "folder")
            path = files.path();
        const Outcome<QString> r = outcomeOf(uploadVideo(f->socket(), path, [](double) {}, [](const QString &) {}, "t"));
        const QString expected = failure == "noVideoId" ? QString("获取上传凭证失败: videoId为空")
                                 : failure == "user"    ? QString("请先登录管理员账号")
                                                        : "视频文件不存在: " + path;
        QCOMPARE(r.error.value_or(QString()), expected);
        QVERIFY(storage().requests().isEmpty());
    }

    void stallFailsUnderShortTimeouts()
    {
        Timings &t = Timings::current();
        t.ossConnectTimeout = 300ms;
        t.ossSendTimeout = 300ms;
        t.ossReceiveTimeout = 300ms;
        t.ossFormSendTimeout = 300ms;
        t.ossFormReceiveTimeout = 300ms;
        loginOperator();
        loginUser();
        storage().setStalled(true);

        const Outcome<QString> picture = outcomeOf(uploadImageByPolicy(f->socket(), pickedFile("a.png", "x")));
        QVERIFY(picture.error);
        QVERIFY2(picture.error->startsWith("OSS上传失败: ") && picture.error->contains("time-out"), qPrintable(*picture.error));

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
        const DevObjectStorage::Grant g = storage().grantUpload("sv/short.mp4");
        c = VideoUploadCredentials{"v", storage().endpoint(), storage().bucket(), g.objectKey, g.accessKeyId,
                                   g.accessKeySecret, g.securityToken};
        const QString path = writeFile("short.mp4", randomBytes(1000, 1));
        const Outcome<void> r = outcomeOf(multipartUpload(c, path, 1048577, [](double) {}, [](const QString &) {}));
        QCOMPARE(r.error.value_or(QString()), QString("UploadPart 1 失败: 读取文件不完整 (1000/1048576)"));
        QVERIFY(!storage().media("sv/short.mp4"));
    }
};

QTEST_GUILESS_MAIN(TestObjectStorageUploads)
#include "test_object_storage_uploads.moc"
