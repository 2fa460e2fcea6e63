#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTcpServer>
#include <QTemporaryDir>
#include <optional>

class QTcpSocket;
struct DevStorageExchange;

// Stand-in for object storage on 127.0.0.1: the policy form upload of
// pictures ("POST /"), the signed multipart upload (initiate, parts,
// complete) and GET of stored objects with Range. Pictures are streamed to
// files of its own folder; of a multipart upload only the part lengths and
// ETags are kept, never the bytes (videos of gigabytes leave no copy). Keys
// only name entries, never paths. Requests are checked as the real service
// checks them; a refusal is 403 with an XML body that echoes what the
// client signed.
class DevObjectStorage : public QObject {
    Q_OBJECT
public:
    explicit DevObjectStorage(QObject *parent = nullptr);
    ~DevObjectStorage() override;

    bool listen(quint16 port = 0);
    bool isListening() const { return m_server.isListening(); }
    quint16 port() const { return m_server.serverPort(); }
    QString url() const; // "http://127.0.0.1:PORT"
    QString bucket() const { return QStringLiteral("lumeron-dev"); }
    QString endpoint() const { return QStringLiteral("oss-cn-dev.aliyuncs.com"); }

    // A form policy for keys under the prefix, signed with a key of its own.
    struct Policy {
        QString key;
        QString accessKeyId;
        QString policy;
        QString signature;
        QString host;
    };
    Policy issuePolicy(const QString &keyPrefix, qint64 maxBytes, const QDateTime &expires);

    // Temporary credentials for the multipart upload of one object.
    struct Grant {
        QString accessKeyId;
        QString accessKeySecret;
        QString securityToken;
        QString objectKey;
    };
    Grant grantUpload(const QString &objectKey);

    // A completed multipart upload: what is kept of it.
    struct Media {
        QList<qint64> partLengths; // in part order
        QList<QByteArray> etags;   // upper-case hex MD5 of each part, no quotes
        qint64 size = 0;
        QByteArray etag; // of the whole: MD5 over the part digests, "-" and the count
        qint64 completedAtMs = 0;
    };
    std::optional<Media> media(const QString &key) const;

    // Stored objects.
    bool hasObject(const QString &key) const { return m_objects.contains(key); }
    QStringList keys() const { return m_objects.keys(); }
    std::optional<QByteArray> objectBytes(const QString &key) const;
    // The stored file (for comparisons without reading it into memory).
    QString objectFile(const QString &key) const { return m_objects.value(key); }
    QString objectUrl(const QString &key) const; // url() + "/" + the encoded key
    void putObject(const QString &key, const QByteArray &bytes);
    // Another key for a stored object's file (many addresses without many copies on disk).
    void aliasObject(const QString &key, const QString &existingKey);

    // Knobs.
    void setFormStatus(int status) { m_formStatus = status; } // the success status of the form (200)
    void setStalled(bool stalled) { m_stalled = stalled; }    // read requests, never answer
    // The next upload of part n is refused (403, echoing the security token).
    void refusePartOnce(int n) { m_refusedPart = n; }
    // Uploads (form posts and multipart requests) are sent elsewhere (302)
    // before anything is stored; the page they are sent to answers 200.
    void setUploadRedirect(bool on);
    // Initiating a multipart upload fails inside the service (500).
    void setInitiateFailure(bool on) { m_initiateFailure = on; }
    // Initiating answers 200 without an upload id, and starts no upload.
    void setInitiateWithoutUploadId(bool on) { m_initiateWithoutUploadId = on; }
    // Parts are answered with the request's security token as their ETag.
    void setEtagEchoesToken(bool on) { m_etagEchoesToken = on; }
    // Refusals carry the signature provided in their reason phrase.
    void setReasonEchoesSignature(bool on) { m_reasonEchoesSignature = on; }
    // Refusals come without a body.
    void setBodilessRefusals(bool on) { m_bodilessRefusals = on; }
    // Upload grants are plain keys, without a security token.
    void setTokenlessGrants(bool on) { m_tokenlessGrants = on; }

    // "METHOD target" of every request, in arrival order.
    QStringList requests() const { return m_requests; }
    // The headers of every request (names in lower case), in arrival order.
    QList<QHash<QByteArray, QByteArray>> requestHeaders() const { return m_requestHeaders; }
    // Every key id, secret and token handed out and every signature received:
    // what no log line of a client may hold.
    QStringList secretsSeen() const { return m_secretsSeen; }

signals:
    // The head of a request has arrived ("METHOD target").
    void requestStarted(const QString &request);

private:
    friend struct DevStorageExchange;
    struct Part {
        qint64 length = 0;
        QByteArray etag;
    };
    struct Upload {
        QString key;
        QHash<int, Part> parts;
    };
public:
    struct Answer {
        int status = 200;
        QByteArray body;
        QByteArray reason; // the status's own phrase when empty
        QByteArray contentType = "application/xml";
        QList<QPair<QByteArray, QByteArray>> headers;
        QString file; // a stored object to send after the headers
        qint64 from = 0;
        qint64 length = 0;
    };

private:

    void accept(QTcpSocket *socket);
    void onHead(DevStorageExchange &x);
    Answer finish(DevStorageExchange &x);
    Answer form(DevStorageExchange &x);
    // The signer's check of a multipart request: empty when it passes, else the refusal.
    std::optional<Answer> checkSignature(const DevStorageExchange &x, const QString &key);
    // The text the service signs for a request: method, content MD5, content
    // type, date, the "x-oss-" headers sent, the resource with its sub-resources.
    QString canonicalText(const DevStorageExchange &x, const QString &key) const;
    Answer multipart(DevStorageExchange &x, const QString &key);
    Answer get(const DevStorageExchange &x, const QString &key);
    void send(QTcpSocket *socket, Answer answer, bool close);

    QString newFile();
    QString storeFile(const QString &key, const QString &file);

    QTcpServer m_server;
    QTemporaryDir m_dir;
    qint64 m_fileCounter = 0;
    QHash<QString, QString> m_objects; // key → file
    QHash<QString, QString> m_policySecrets; // access key id → secret of the form policies
    QHash<QString, Grant> m_grants;          // access key id → grant
    QHash<QString, Upload> m_uploads;        // upload id → upload
    QHash<QString, Media> m_media;           // key → completed multipart upload
    int m_refusedPart = 0;
    int m_formStatus = 200;
    bool m_stalled = false;
    QString m_uploadRedirect; // where uploads are sent, when set
    bool m_initiateFailure = false;
    bool m_initiateWithoutUploadId = false;
    bool m_etagEchoesToken = false;
    bool m_reasonEchoesSignature = false;
    bool m_bodilessRefusals = false;
    bool m_tokenlessGrants = false;
    QStringList m_requests;
    QList<QHash<QByteArray, QByteArray>> m_requestHeaders;
    QStringList m_secretsSeen;
};
