#include "devserver/DevObjectStorage.h"
#include "tests/support/TestSupport.h"

#include <QCoroNetworkReply>
#include <QLocale>
#include <QMessageAuthenticationCode>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <memory>

namespace {
struct Reply {
    int status = 0;
    QByteArray body;
};

QCoro::Task<Reply> sendRequest(QNetworkRequest request, QByteArray method)
{
    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> reply(network.sendCustomRequest(request, method));
    co_await reply.get();
    co_return Reply{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
}

QString element(const QByteArray &body, const QString &name)
{
    const QRegularExpression pattern(QStringLiteral("<%1>([^<]*)</%1>").arg(name));
    return pattern.match(QString::fromUtf8(body)).captured(1);
}
} // namespace

// The storage stand-in checks a signature by its own reading of the request:
// method, content MD5 and type, date, every "x-oss-" header sent (sorted),
// then the resource with its sub-resources. The texts below are spelt out.
class TestDevObjectStorage : public QObject {
    Q_OBJECT
private slots:
    void signaturesAreCheckedOnTheirOwn_data()
    {
        QTest::addColumn<bool>("tokenless");         // the grant has no security token
        QTest::addColumn<QByteArray>("contentType"); // sent
        QTest::addColumn<bool>("tokenHeader");       // sent
        QTest::addColumn<QString>("textSigned");        // the text signed; DATE, TOKEN and RESOURCE filled in
        QTest::addColumn<int>("status");
        QTest::newRow("as the service reads it")
            << false << QByteArray() << true << "POST\n\n\nDATE\nx-oss-security-token:TOKEN\nRESOURCE" << 200;
        QTest::newRow("a content type sent, none signed")
            << false << QByteArray("application/xml") << true << "POST\n\n\nDATE\nx-oss-security-token:TOKEN\nRESOURCE" << 403;
        QTest::newRow("the content type sent and signed")
            << false << QByteArray("application/xml") << true << "POST\n\napplication/xml\nDATE\nx-oss-security-token:TOKEN\nRESOURCE"
            << 200;
        QTest::newRow("no token: its line signed, an empty header sent")
            << true << QByteArray() << true << "POST\n\n\nDATE\nx-oss-security-token:TOKEN\nRESOURCE" << 200;
        QTest::newRow("no token: its line signed, no header sent")
            << true << QByteArray() << false << "POST\n\n\nDATE\nx-oss-security-token:TOKEN\nRESOURCE" << 403;
        QTest::newRow("the token header sent, its line not signed")
            << false << QByteArray() << true << "POST\n\n\nDATE\nRESOURCE" << 403;
    }
    void signaturesAreCheckedOnTheirOwn()
    {
        QFETCH(bool, tokenless);
        QFETCH(QByteArray, contentType);
        QFETCH(bool, tokenHeader);
        QFETCH(QString, textSigned);
        QFETCH(int, status);
        DevObjectStorage storage;
        QVERIFY(storage.listen());
        storage.setTokenlessGrants(tokenless);
        const DevObjectStorage::Grant g = storage.grantUpload(QStringLiteral("sv/a.mp4"));
        const QString date = QLocale::c().toString(QDateTime::currentDateTimeUtc(), "ddd, dd MMM yyyy hh:mm:ss") + " GMT";
        const QString text = QString(textSigned)
                                 .replace("DATE", date)
                                 .replace("TOKEN", g.securityToken)
                                 .replace("RESOURCE", "/" + storage.bucket() + "/sv/a.mp4?uploads");
        const QByteArray signature =
            QMessageAuthenticationCode::hash(text.toUtf8(), g.accessKeySecret.toUtf8(), QCryptographicHash::Sha1).toBase64();

        QNetworkRequest request(QUrl(storage.url() + "/sv/a.mp4?uploads"));
        request.setRawHeader("Authorization", "OSS " + g.accessKeyId.toUtf8() + ':' + signature);
        request.setRawHeader("Date", date.toLatin1());
        if (tokenHeader)
            request.setRawHeader("x-oss-security-token", tokenless ? QByteArray("") : g.securityToken.toUtf8());
        if (!contentType.isEmpty())
            request.setRawHeader("Content-Type", contentType);
        const Reply reply = QCoro::waitFor(sendRequest(request, "POST"));
        QCOMPARE(reply.status, status);
        if (status == 200) {
            QVERIFY(!element(reply.body, "UploadId").isEmpty());
            return;
        }
        // The refusal tells what the service signed, as text and as bytes, as the real one does.
        QCOMPARE(element(reply.body, "Code"), QString("SignatureDoesNotMatch"));
        QCOMPARE(element(reply.body, "OSSAccessKeyId"), g.accessKeyId);
        QCOMPARE(element(reply.body, "SignatureProvided"), QString::fromLatin1(signature));
        const QString served = element(reply.body, "StringToSign");
        QCOMPARE(element(reply.body, "StringToSignBytes"), QString::fromLatin1(served.toUtf8().toHex(' ')));
        QVERIFY(served.startsWith("POST\n\n" + contentType + "\n" + date + "\n"));
        QCOMPARE(served.contains("x-oss-security-token:"), tokenHeader);
        QVERIFY(!element(reply.body, "RequestId").isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDevObjectStorage)
#include "test_dev_object_storage.moc"
