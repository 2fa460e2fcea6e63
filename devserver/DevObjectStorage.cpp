/*
 * Runs a small HTTP object storage on the local machine, with uploads checked against credentials
 * it issued itself. Each socket has one DevStorageExchange, which the pump in accept() drives: it
 * parses the head, onHead() picks where the body goes or notes a refusal, consume() takes the
 * body, finish() makes the answer and send() writes it. Form uploads are checked against
 * issuePolicy() and become readable objects; multipart uploads are checked against grantUpload()
 * and leave only lengths and digests in m_media. The credentials therefore have to be issued
 * before the upload starts.
 */
#include "devserver/DevObjectStorage.h"

#include "core/base/Log.h"
#include "core/base/OrderedJson.h"
#include "core/upload/HmacSign.h"
#include "devserver/DevFormParser.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimeZone>
#include <QUrl>
#include <QUrlQuery>
#include <memory>

namespace {
// Bounds a head whose end has not yet come, and is also the most that one read takes while waiting
// for it.
constexpr qsizetype maxHeadBytes = 64 * 1024;
// 8 GiB. A larger declared length is answered like a missing one, with 411.
constexpr qint64 maxBodyBytes = qint64(8) << 30;
// Applies only to a body kept in memory, which is the part list that completes a multipart upload.
constexpr qint64 maxXmlBytes = 1 << 20;
constexpr qint64 chunkBytes = 256 * 1024;
// Counts in both directions: a client clock 14 minutes ahead or behind is accepted, one 16 minutes
// off is not.
constexpr qint64 allowedSkewSecs = 15 * 60;

QByteArray reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 206: return "Partial Content";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 411: return "Length Required";
    case 416: return "Range Not Satisfiable";
    case 500: return "Internal Server Error";
    default: return "Error";
    }
}

QByteArray xmlText(const QString &text)
{
    // The "&" has to be replaced first; done last, it would turn the "&lt;" made from a "<" into
    // "&amp;lt;".
    QString out = text;
    out.replace(QLatin1Char('&'), QLatin1String("&amp;")).replace(QLatin1Char('<'), QLatin1String("&lt;"))
        .replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return out.toUtf8();
}

DevObjectStorage::Answer answerOf(int status, const QByteArray &body)
{
    DevObjectStorage::Answer a;
    a.status = status;
    a.body = body;
    return a;
}

QPair<QByteArray, QByteArray> headerOf(const QByteArray &name, const QByteArray &value)
{
    return {name, value};
}

// Gives two upper-case hex digits per byte, so randomHex(4) is 8 characters long.
QString randomHex(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    for (char &c : raw)
        c = char(QRandomGenerator::global()->bounded(256));
    return QString::fromLatin1(raw.toHex().toUpper());
}

// The text in more is put in as it is, so callers have to escape its values with xmlText()
// themselves.
QByteArray errorXml(const QByteArray &code, const QByteArray &message, const QByteArray &more = {})
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Error>\n  <Code>" + code + "</Code>\n  <Message>" + message
           + "</Message>\n  <RequestId>" + randomHex(12).toLatin1() + "</RequestId>\n" + more + "</Error>\n";
}

// The refusal of a bad signature as the service words it: it repeats what it
// signed, as text and as bytes, so that a client can find its fault.
QByteArray signatureMismatch(const QString &hostId, const QString &accessKeyId, const QString &signature,
                             const QString &textToSign)
{
    // The two forms of the signed text differ on purpose of escaping: an "&" shows as "&amp;" in
    // StringToSign and as 26 in StringToSignBytes, which is taken from the unescaped UTF-8.
    return errorXml("SignatureDoesNotMatch",
                    "The request signature we calculated does not match the signature you provided. Check your key "
                    "and signing method.",
                    "  <HostId>" + xmlText(hostId) + "</HostId>\n  <OSSAccessKeyId>" + xmlText(accessKeyId)
                        + "</OSSAccessKeyId>\n  <SignatureProvided>" + xmlText(signature)
                        + "</SignatureProvided>\n  <StringToSign>" + xmlText(textToSign)
                        + "</StringToSign>\n  <StringToSignBytes>" + textToSign.toUtf8().toHex(' ')
                        + "</StringToSignBytes>\n");
}

// The sub-resources a signature covers; other query items are not signed.
const QStringList signedSubResources{QStringLiteral("acl"),        QStringLiteral("partNumber"),
                                     QStringLiteral("uploadId"),   QStringLiteral("uploads"),
                                     QStringLiteral("security-token")};
} // namespace

// One request on a connection, from its head to its answer.
struct DevStorageExchange {
    // Not owned: the socket deletes itself after it disconnects.
    QTcpSocket *socket = nullptr;
    // Bytes received but not yet used. reset() leaves them alone because they may already hold the
    // start of the next request.
    QByteArray buffer;
    bool inBody = false;
    QByteArray method;
    QByteArray target;
    QString key;   // the path without its "/", decoded
    QString query; // "?…" as received, or empty
    // Keyed by lower-case name; when a header is repeated, the last value wins.
    QHash<QByteArray, QByteArray> headers;
    qint64 remaining = 0;
    bool close = false;

    // For a form upload the parser writes the file part through a plain pointer to this file, so
    // it has to exist for as long as the form is fed.
    std::unique_ptr<QFile> file;
    bool countOnly = false; // a part: its length and digest, not its bytes
    qint64 counted = 0;
    QCryptographicHash md5{QCryptographicHash::Md5};
    std::unique_ptr<DevFormParser> form;
    bool keepBody = false;
    QByteArray body;
    bool tooLarge = false;
    // Set when the head is judged, but sent only after the body has been read to its end.
    std::optional<DevObjectStorage::Answer> refused;

    // The name has to be given in lower case, as the keys are; an absent header gives an empty
    // value.
    QByteArray header(const char *name) const { return headers.value(QByteArray(name)); }
    bool queryHas(const QString &name) const { return QUrlQuery(query.mid(1)).hasQueryItem(name); }
    QString queryValue(const QString &name) const { return QUrlQuery(query.mid(1)).queryItemValue(name); }

    // The order matters: a form upload has a file too, and testing file first would store the raw
    // multipart body. When nothing is set, the bytes are dropped, which is how the body of a
    // refused request is read past.
    void consume(const QByteArray &chunk)
    {
        if (form) {
            // The result is not needed here: a failed parse shows in finish(), where complete() is
            // false.
            form->feed(chunk);
        } else if (countOnly) {
            counted += chunk.size();
            md5.addData(chunk);
        } else if (file) {
            file->write(chunk);
            md5.addData(chunk);
        } else if (keepBody) {
            if (body.size() + chunk.size() > maxXmlBytes)
                tooLarge = true;
            else
                body.append(chunk);
        }
    }
    // Makes the exchange ready for the next request on the same socket. Headers have to be cleared
    // because they are inserted one by one and old ones would remain; method, target, key and
    // query are simply overwritten by the next head.
    void reset()
    {
        inBody = false;
        headers.clear();
        file.reset();
        countOnly = false;
        counted = 0;
        form.reset();
        md5.reset();
        keepBody = false;
        body.clear();
        tooLarge = false;
        refused.reset();
    }
};

DevObjectStorage::DevObjectStorage(QObject *parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so all of them are taken.
        while (QTcpSocket *socket = m_server.nextPendingConnection())
            accept(socket);
    });
}

DevObjectStorage::~DevObjectStorage() = default;

bool DevObjectStorage::listen(quint16 port) { return m_server.listen(QHostAddress::LocalHost, port); }

QString DevObjectStorage::url() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }

// The "/" is left unencoded so that the key still reads as a path: "a b/c.png" becomes
// "a%20b/c.png", which the head parser decodes back.
QString DevObjectStorage::objectUrl(const QString &key) const
{
    return url() + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(key, "/"));
}

// Only makes up a path (f1, f2 and so on); the caller creates the file. Since the name does not
// come from the key, any key can be stored whatever characters it has.
QString DevObjectStorage::newFile()
{
    return m_dir.filePath(QStringLiteral("f%1").arg(++m_fileCounter));
}

QString DevObjectStorage::storeFile(const QString &key, const QString &file)
{
    const QString old = m_objects.value(key);
    // Inserted before the search below, so that this key no longer counts as a user of its old
    // file. The old file is deleted only when no other key shares it, as aliasObject() lets keys
    // do.
    m_objects.insert(key, file);
    if (!old.isEmpty() && old != file && !m_objects.values().contains(old))
        QFile::remove(old);
    return file;
}

void DevObjectStorage::putObject(const QString &key, const QByteArray &bytes)
{
    // Takes a new file even when the key exists, so the bytes of keys that share the old file stay
    // as they were.
    const QString path = newFile();
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    storeFile(key, path);
}

void DevObjectStorage::aliasObject(const QString &key, const QString &existingKey)
{
    // Shares the file instead of copying it. Replacing either key later gives that key a new file
    // and leaves the other with the old one.
    if (m_objects.contains(existingKey))
        storeFile(key, m_objects.value(existingKey));
}

std::optional<DevObjectStorage::Media> DevObjectStorage::media(const QString &key) const
{
    // Filled only by a completed multipart upload; objects from putObject() or a form upload have
    // no entry here.
    const auto found = m_media.constFind(key);
    if (found == m_media.constEnd())
        return std::nullopt;
    return *found;
}

std::optional<QByteArray> DevObjectStorage::objectBytes(const QString &key) const
{
    QFile file(m_objects.value(key));
    // An unknown key gives an empty file name above, so contains() is tested before the open is
    // tried.
    if (!m_objects.contains(key) || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

DevObjectStorage::Policy DevObjectStorage::issuePolicy(const QString &keyPrefix, qint64 maxBytes,
                                                       const QDateTime &expires)
{
    const QString id = QStringLiteral("LTAIdevpolicy") + randomHex(4);
    const QString secret = randomHex(15);
    // Only the id goes out with the policy; form() uses it to find the secret again and repeat the
    // signature.
    m_policySecrets.insert(id, secret);
    // For a limit of 1000 and the prefix "img/" the conditions read
    // [["content-length-range",0,1000],["starts-with","$key","img/"]]. The prefix is quoted as
    // JSON because it may hold characters that would break the document.
    const QByteArray document =
        OrderedJson()
            .add(u"expiration", expires.toUTC().toString(Qt::ISODateWithMs))
            .addRaw(u"conditions", "[[\"content-length-range\",0," + QByteArray::number(maxBytes)
                                       + "],[\"starts-with\",\"$key\"," + json::quote(keyPrefix) + "]]")
            .toJson();
    Policy p;
    p.key = keyPrefix;
    p.accessKeyId = id;
    p.policy = QString::fromLatin1(document.toBase64());
    // The signature covers the base64 text and not the JSON behind it, so a client has to send the
    // policy back unchanged.
    p.signature = signHmacBase64(secret, p.policy);
    p.host = url();
    m_secretsSeen << id << secret << p.signature;
    return p;
}

// Issues credentials that hold for exactly one object key; checkSignature() finds them again by
// access key id.
DevObjectStorage::Grant DevObjectStorage::grantUpload(const QString &objectKey)
{
    Grant g;
    g.accessKeyId = QStringLiteral("STS.dev") + randomHex(6);
    g.accessKeySecret = randomHex(20);
    // Without a token the grant keeps an empty one, and checkSignature() then refuses a request
    // that carries a token.
    if (!m_tokenlessGrants)
        g.securityToken = QStringLiteral("CAIS") + randomHex(48);
    g.objectKey = objectKey;
    m_grants.insert(g.accessKeyId, g);
    m_secretsSeen << g.accessKeyId << g.accessKeySecret;
    if (!g.securityToken.isEmpty())
        m_secretsSeen << g.securityToken;
    return g;
}

void DevObjectStorage::setUploadRedirect(bool on)
{
    if (!on) {
        m_uploadRedirect.clear();
        return;
    }
    // The target is stored as an ordinary object, so a client that follows the redirect with a GET
    // receives a page. The address is built once, here, from the current url().
    const QString page = QStringLiteral("moved/upload.html");
    putObject(page, "<html><body>Moved.</body></html>");
    m_uploadRedirect = objectUrl(page);
}

void DevObjectStorage::accept(QTcpSocket *socket)
{
    socket->setReadBufferSize(512 * 1024); // the client waits while a body is written out
    // Owned by the pump lambda, so it lives as long as the socket's connection to it and carries a
    // half-read request from one readyRead to the next.
    auto x = std::make_shared<DevStorageExchange>();
    x->socket = socket;
    const auto pump = [this, x] {
        try {
            QTcpSocket *s = x->socket;
            for (;;) {
                // The state is in x, not on the stack: each return below means "wait for more
                // bytes", and the next call takes up the same phase again.
                if (!x->inBody) {
                    x->buffer.append(s->read(maxHeadBytes));
                    const qsizetype end = x->buffer.indexOf("\r\n\r\n");
                    if (end < 0) {
                        if (x->buffer.size() > maxHeadBytes)
                            s->abort();
                        return;
                    }
                    const QList<QByteArray> lines = x->buffer.left(end).split('\n');
                    // What is left in the buffer is the start of the body, or of the next request
                    // when there is no body.
                    x->buffer.remove(0, end + 4);
                    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
                    x->method = first.value(0);
                    x->target = first.value(1);
                    for (qsizetype i = 1; i < lines.size(); ++i) {
                        // Splits at the first colon only, so a value may itself contain colons;
                        // lines without a name before the colon are skipped.
                        const qsizetype colon = lines[i].indexOf(':');
                        if (colon > 0)
                            x->headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
                    }
                    const qsizetype q = x->target.indexOf('?');
                    // For "/a%20b?x=1" the key is "a b" and the query "?x=1". The cut comes before
                    // decoding, so an encoded "?" stays part of the key.
                    x->key = QUrl::fromPercentEncoding(x->target.left(q < 0 ? x->target.size() : q)).mid(1);
                    x->query = q < 0 ? QString() : QString::fromLatin1(x->target.mid(q));
                    x->close = x->header("connection").toLower() == "close";
                    bool ok = true;
                    // A missing length means no body. A length that is no number, is out of range
                    // or comes with a transfer encoding is refused and the connection closed,
                    // because the end of the body could not be found.
                    x->remaining = x->header("content-length").isEmpty() ? 0 : x->header("content-length").toLongLong(&ok);
                    if (!ok || x->remaining < 0 || x->remaining > maxBodyBytes || !x->header("transfer-encoding").isEmpty()) {
                        send(s, answerOf(411, "<Error><Code>MissingContentLength</Code></Error>"), true);
                        return;
                    }
                    x->inBody = true;
                    // Has to run before the first body byte is consumed, since it sets up what
                    // consume() writes to.
                    onHead(*x);
                }
                while (x->remaining > 0) {
                    QByteArray chunk;
                    if (!x->buffer.isEmpty()) {
                        // Never takes more than the body needs: with 500 bytes buffered and 300
                        // remaining, 200 stay for the next head.
                        chunk = x->buffer.left(x->remaining);
                        x->buffer.remove(0, chunk.size());
                    } else {
                        chunk = s->read(std::min(x->remaining, chunkBytes));
                        // Nothing to read yet; the next readyRead continues with the same
                        // remaining count.
                        if (chunk.isEmpty())
                            return;
                    }
                    x->remaining -= chunk.size();
                    x->consume(chunk);
                }
                // Has to come before reset(), which drops the file, form and headers the answer is
                // made from.
                Answer answer = finish(*x);
                const bool close = x->close;
                x->reset();
                // While stalled, the request is still carried out in full and only its answer is
                // held back.
                if (!m_stalled)
                    send(s, std::move(answer), close);
                // Goes round again when a further request has already arrived, as readyRead need
                // not fire a second time for bytes that are here.
                if (x->buffer.isEmpty() && s->bytesAvailable() == 0)
                    return;
            }
        } catch (const std::exception &e) {
            // Exceptions end here because they must not pass through Qt's event loop; the
            // connection is dropped, as its state is no longer known.
            logLine(QStringLiteral("[devserver] storage request failed: ") + QString::fromUtf8(e.what()));
            x->socket->abort();
        }
    };
    connect(socket, &QTcpSocket::readyRead, socket, pump);
    // Deleted later, not at once, because the signal comes from the socket itself.
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}

void DevObjectStorage::onHead(DevStorageExchange &x)
{
    // Recorded before any check, so refused requests are in the lists too.
    m_requests.append(QString::fromLatin1(x.method + ' ' + x.target));
    m_requestHeaders.append(x.headers);
    const QByteArray authorization = x.header("authorization");
    if (authorization.contains(':'))
        m_secretsSeen.append(QString::fromLatin1(authorization.mid(authorization.indexOf(':') + 1)));
    // A directly connected slot runs here, after the request is recorded and before it is judged,
    // so a setting it changes already applies to this request.
    emit requestStarted(m_requests.last());
    // Only notes the answer. The body is still read and dropped, which keeps the connection usable
    // for the next request.
    const auto refuse = [&x](const Answer &a) { x.refused = a; };
    // Comes before the signature checks, so while the redirect is on, every request but a GET gets
    // the 302 whatever its credentials.
    if (x.method != "GET" && !m_uploadRedirect.isEmpty()) {
        Answer moved = answerOf(302, QByteArray());
        moved.headers.append(headerOf("Location", m_uploadRedirect.toUtf8()));
        refuse(moved);
        return;
    }
    // A form upload has its credentials in the body, so they can be checked only in form(), after
    // everything has been received.
    if (x.method == "POST" && x.key.isEmpty()) {
        const QByteArray boundary = DevFormParser::boundaryOf(x.header("content-type"));
        x.file = std::make_unique<QFile>(newFile());
        // An empty boundary is tested first, so in that case the file is never created.
        if (boundary.isEmpty() || !x.file->open(QIODevice::WriteOnly)) {
            x.file.reset();
            refuse(answerOf(400, "<Error><Code>MalformedPOSTRequest</Code></Error>"));
            return;
        }
        x.form = std::make_unique<DevFormParser>(boundary, x.file.get());
        return;
    }
    if (x.method == "GET" || x.key.isEmpty())
        return;
    if (const std::optional<Answer> refusal = checkSignature(x, x.key)) {
        refuse(*refusal);
        return;
    }
    if (x.method == "PUT" && x.queryHas(QStringLiteral("partNumber"))) {
        // Refuses the chosen part once: set to 3, the first PUT of part 3 gets 403 and clears the
        // setting, so a retry goes through.
        if (m_refusedPart > 0 && x.queryValue(QStringLiteral("partNumber")) == QString::number(m_refusedPart)) {
            m_refusedPart = 0;
            refuse(answerOf(403, errorXml("AccessDenied", "The bucket you access does not belong to you.",
                                          "  <SecurityToken>" + xmlText(QString::fromUtf8(x.header("x-oss-security-token")))
                                              + "</SecurityToken>\n")));
            return;
        }
        x.countOnly = true;
        return;
    }
    // Only completing an upload needs its body, the list of parts. Starting one has "uploads" but
    // no uploadId, and its body is dropped.
    if (x.method == "POST" && x.queryHas(QStringLiteral("uploadId")))
        x.keepBody = true;
}

DevObjectStorage::Answer DevObjectStorage::finish(DevStorageExchange &x)
{
    Answer answer;
    // A refusal from the head goes first; the other branches rely on what onHead() sets up only
    // for accepted requests.
    if (x.refused) {
        if (x.file)
            QFile::remove(x.file->fileName());
        answer = *x.refused;
    } else if (x.form) {
        answer = form(x);
    } else if (x.method == "GET") {
        answer = get(x, x.key);
    } else {
        answer = multipart(x, x.key);
    }
    if (answer.status >= 400 && m_reasonEchoesSignature) {
        const QByteArray authorization = x.header("authorization");
        // A form carries the signature as a field. Otherwise it is what follows the first colon,
        // or the whole header when there is no colon.
        const QByteArray signature = x.form ? x.form->fields().value(QStringLiteral("signature"))
                                            : authorization.mid(authorization.indexOf(':') + 1);
        answer.reason = reason(answer.status) + " (signature " + signature + ')';
    }
    // Changes errors only; a redirect or a success keeps its body.
    if (answer.status >= 400 && m_bodilessRefusals)
        answer.body.clear();
    return answer;
}

DevObjectStorage::Answer DevObjectStorage::form(DevStorageExchange &x)
{
    const QString path = x.file->fileName();
    // Closing writes out what is still buffered, so the file is whole before it becomes an object.
    x.file->close();
    // Deletes the received file with the answer, so a refused upload leaves nothing behind.
    const auto refuse = [&path](int status, const QByteArray &body) {
        QFile::remove(path);
        return answerOf(status, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Error>" + body + "</Error>");
    };
    if (!x.form->complete() || !x.form->hasFile())
        return refuse(400, "<Code>MalformedPOSTRequest</Code><Message>The body of your POST request is not "
                           "well-formed multipart/form-data.</Message>");
    const QHash<QString, QByteArray> f = x.form->fields();
    const QString key = QString::fromUtf8(f.value(QStringLiteral("key")));
    const QString id = QString::fromUtf8(f.value(QStringLiteral("OSSAccessKeyId")));
    const QString policy = QString::fromUtf8(f.value(QStringLiteral("policy")));
    const QString signature = QString::fromUtf8(f.value(QStringLiteral("signature")));
    if (!signature.isEmpty())
        m_secretsSeen.append(signature);
    if (!m_policySecrets.contains(id))
        return refuse(403, "<Code>InvalidAccessKeyId</Code><Message>The OSS Access Key Id you provided does not exist "
                           "in our records.</Message><OSSAccessKeyId>" + xmlText(id) + "</OSSAccessKeyId>");
    // Signs the policy text exactly as received. Passing this means the document read below is one
    // that issuePolicy() made, as its secret is not given out. The file is removed by hand because
    // signatureMismatch() already makes a full XML document.
    if (signHmacBase64(m_policySecrets.value(id), policy) != signature) {
        QFile::remove(path);
        return answerOf(403, signatureMismatch(bucket() + QLatin1Char('.') + endpoint(), id, signature, policy));
    }
    const QJsonObject document = QJsonDocument::fromJson(QByteArray::fromBase64(policy.toLatin1())).object();
    const QDateTime expires = QDateTime::fromString(document.value(QStringLiteral("expiration")).toString(), Qt::ISODateWithMs);
    // The time format has to match the one issuePolicy() writes; a text that does not parse is
    // treated as expired.
    if (!expires.isValid() || expires < QDateTime::currentDateTimeUtc())
        return refuse(403, "<Code>AccessDenied</Code><Message>Invalid according to Policy: Policy expired.</Message>");
    for (const QJsonValue &condition : document.value(QStringLiteral("conditions")).toArray()) {
        const QJsonArray c = condition.toArray();
        const QString kind = c.at(0).toString();
        // With the prefix "img/" the key "img/a.png" passes and "a.png" is refused. Conditions of
        // other kinds are passed over.
        if (kind == QLatin1String("starts-with") && c.at(1).toString() == QLatin1String("$key")
            && !key.startsWith(c.at(2).toString()))
            return refuse(403, "<Code>AccessDenied</Code><Message>Invalid according to Policy: Policy Condition "
                               "failed: [\"starts-with\", \"$key\", \"" + xmlText(c.at(2).toString()) + "\"]</Message>");
        // Both bounds are included: with 0 to 1000, a file of 1000 bytes passes and one of 1001 is
        // refused.
        if (kind == QLatin1String("content-length-range")
            && (x.form->fileSize() < c.at(1).toInteger() || x.form->fileSize() > c.at(2).toInteger()))
            return refuse(400, "<Code>EntityTooLarge</Code><Message>Your proposed upload exceeds the maximum "
                               "allowed size.</Message>");
    }
    // Needed as a check of its own, because an empty prefix lets an empty key through the
    // condition above.
    if (key.isEmpty())
        return refuse(400, "<Code>InvalidArgument</Code><Message>key is empty</Message>");
    // The received file itself becomes the object, with no second copy. This happens before the
    // status is chosen, so the object is stored even when m_formStatus makes the answer an error.
    storeFile(key, path);
    // A set m_formStatus wins; otherwise the client gets 200 if it asked for exactly that, and 204
    // if not.
    const int status = m_formStatus != 200 ? m_formStatus
                       : f.value(QStringLiteral("success_action_status")) == "200" ? 200
                                                                                  : 204;
    return answerOf(status, QByteArray());
}

// Gives the refusal, or nothing when the request is accepted. The checks run in the order id,
// token, date, signature, object, and the first that fails decides the error code.
std::optional<DevObjectStorage::Answer> DevObjectStorage::checkSignature(const DevStorageExchange &x,
                                                                        const QString &key)
{
    const auto error = [](const QByteArray &code, const QByteArray &more) {
        return answerOf(403, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Error><Code>" + code + "</Code>" + more
                               + "</Error>");
    };
    // The id ends at the first colon; the rest is the signature.
    static const QRegularExpression authorization(QStringLiteral("^OSS ([^:]+):(.+)$"));
    const QRegularExpressionMatch auth = authorization.match(QString::fromLatin1(x.header("authorization")));
    if (!auth.hasMatch() || !m_grants.contains(auth.captured(1)))
        return error("InvalidAccessKeyId", "<Message>The OSS Access Key Id you provided does not exist in our "
                                           "records.</Message>");
    const Grant grant = m_grants.value(auth.captured(1));
    const QString token = QString::fromUtf8(x.header("x-oss-security-token"));
    if (token != grant.securityToken)
        return error("InvalidSecurityToken", "<Message>The security token you provided is invalid.</Message>");
    const QString date = QString::fromLatin1(x.header("date"));
    // Cuts off " GMT", but no more than there is, as chopped() requires. The C locale is used
    // because the day and month names are English whatever the system language.
    QDateTime when = QLocale::c().toDateTime(date.chopped(std::min<qsizetype>(4, date.size())),
                                             QStringLiteral("ddd, dd MMM yyyy hh:mm:ss"));
    // Marks the parsed clock time as UTC without shifting it; it would otherwise count as local
    // time and be off by the zone's offset.
    when.setTimeSpec(Qt::UTC);
    if (!date.endsWith(QLatin1String(" GMT")) || !when.isValid()
        || std::abs(when.secsTo(QDateTime::currentDateTimeUtc())) > allowedSkewSecs)
        return error("RequestTimeTooSkewed", "<Message>The difference between the request time and the current time "
                                             "is too large.</Message><RequestTime>" + xmlText(date) + "</RequestTime>");
    const QString textToSign = canonicalText(x, key);
    if (signHmacBase64(grant.accessKeySecret, textToSign) != auth.captured(2))
        return answerOf(403, signatureMismatch(bucket() + QLatin1Char('.') + endpoint(), grant.accessKeyId,
                                               auth.captured(2), textToSign));
    // Checked last, so a correct signature for another object gets AccessDenied and not a
    // signature error.
    if (key != grant.objectKey)
        return error("AccessDenied", "<Message>The credentials do not cover this object.</Message>");
    return std::nullopt;
}

// Builds the text both sides have to sign alike: method, MD5, type and date, a line each, then the
// x-oss- headers, then the resource. An absent header still leaves its empty line.
QString DevObjectStorage::canonicalText(const DevStorageExchange &x, const QString &key) const
{
    QByteArray text = x.method + '\n' + x.header("content-md5") + '\n' + x.header("content-type") + '\n'
                      + x.header("date") + '\n';
    QList<QByteArray> names;
    for (auto it = x.headers.cbegin(); it != x.headers.cend(); ++it)
        if (it.key().startsWith("x-oss-"))
            names.append(it.key());
    // Sorted because a hash has no fixed order and the client signs the headers in order of name.
    std::sort(names.begin(), names.end());
    for (const QByteArray &name : std::as_const(names))
        text += name + ':' + x.headers.value(name) + '\n';

    QList<QPair<QString, QString>> subResources;
    // Takes the decoded values, as the key is decoded too. Query items outside the signed list are
    // left out, so they do not affect the signature.
    for (const auto &[name, value] : QUrlQuery(x.query.mid(1)).queryItems(QUrl::FullyDecoded))
        if (signedSubResources.contains(name))
            subResources.append({name, value});
    std::sort(subResources.begin(), subResources.end());
    QString resource = QLatin1Char('/') + bucket() + QLatin1Char('/') + key;
    // The query "?uploadId=AB&partNumber=2" ends up as "?partNumber=2&uploadId=AB"; an item
    // without a value, such as "?uploads", gets no "=".
    for (qsizetype i = 0; i < subResources.size(); ++i) {
        resource += QLatin1Char(i == 0 ? '?' : '&') + subResources[i].first;
        if (!subResources[i].second.isEmpty())
            resource += QLatin1Char('=') + subResources[i].second;
    }
    return QString::fromUtf8(text) + resource;
}

// Handles the three steps of an upload: starting it gives an id, each PUT records a part under
// that id, and a final POST names the parts and closes it. The signature was already checked in
// onHead().
DevObjectStorage::Answer DevObjectStorage::multipart(DevStorageExchange &x, const QString &key)
{
    const auto xml = [](int status, const QByteArray &body) {
        return answerOf(status, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + body);
    };
    // Has to be the whole query, because a start has no upload id yet and would otherwise fail the
    // lookup below.
    if (x.method == "POST" && x.query == QLatin1String("?uploads")) {
        if (m_initiateFailure)
            return answerOf(500, errorXml("InternalError", "We encountered an internal error. Please try again."));
        if (m_initiateWithoutUploadId)
            return xml(200, "<InitiateMultipartUploadResult><Bucket>" + xmlText(bucket()) + "</Bucket><Key>"
                                + xmlText(key) + "</Key></InitiateMultipartUploadResult>");
        const QString id = randomHex(16);
        m_uploads.insert(id, Upload{key, {}});
        return xml(200, "<InitiateMultipartUploadResult><Bucket>" + xmlText(bucket()) + "</Bucket><Key>" + xmlText(key)
                            + "</Key><UploadId>" + id.toLatin1() + "</UploadId></InitiateMultipartUploadResult>");
    }
    const QString id = x.queryValue(QStringLiteral("uploadId"));
    const auto upload = m_uploads.find(id);
    // An id counts only together with the key it was started for.
    if (upload == m_uploads.end() || upload->key != key) {
        if (x.file)
            QFile::remove(x.file->fileName());
        return xml(404, "<Error><Code>NoSuchUpload</Code><Message>The specified upload does not exist.</Message></Error>");
    }
    if (x.method == "PUT") {
        bool ok = false;
        const int number = x.queryValue(QStringLiteral("partNumber")).toInt(&ok);
        // Also catches a PUT without a part number, since the conversion then fails.
        if (!ok || number < 1 || number > 10000)
            return xml(400, "<Error><Code>InvalidArgument</Code><Message>Part number must be an integer between 1 "
                            "and 10000.</Message></Error>");
        const QByteArray etag = x.md5.result().toHex().toUpper();
        // Sending the same part number again replaces the earlier part. The tag is stored without
        // quotes, while the header below adds them.
        upload->parts.insert(number, Part{x.counted, etag});
        Answer a{200, QByteArray()};
        a.headers.append(headerOf("ETag", m_etagEchoesToken ? x.header("x-oss-security-token") : '"' + etag + '"'));
        return a;
    }
    if (x.method == "POST") {
        if (x.tooLarge)
            return xml(400, "<Error><Code>MalformedXML</Code></Error>");
        static const QRegularExpression part(
            QStringLiteral("<Part>\\s*<PartNumber>(\\d+)</PartNumber>\\s*<ETag>\"?([^<\"]*)\"?</ETag>\\s*</Part>"));
        // Collected on the side: a refusal below leaves the upload and its parts in place, so the
        // client can send a corrected list.
        Media media;
        int last = 0;
        for (const QRegularExpressionMatch &m : part.globalMatch(QString::fromUtf8(x.body))) {
            const int number = m.captured(1).toInt();
            // Numbers have to rise but may leave gaps: 1, 3, 7 passes, 1, 3, 3 is refused.
            // Starting from 0 also rules out a part 0.
            if (number <= last)
                return xml(400, "<Error><Code>InvalidPartOrder</Code><Message>The list of parts was not in "
                                "ascending order.</Message></Error>");
            last = number;
            const auto stored = upload->parts.constFind(number);
            // The client's tag is raised to upper case first, so lower-case hex matches as well.
            if (stored == upload->parts.constEnd() || stored->etag != m.captured(2).toLatin1().toUpper())
                return xml(400, "<Error><Code>InvalidPart</Code><Message>One or more of the specified parts could "
                                "not be found or the specified entity tag might not have matched the part's entity "
                                "tag.</Message><PartNumber>" + QByteArray::number(number) + "</PartNumber></Error>");
            media.partLengths.append(stored->length);
            media.etags.append(stored->etag);
            media.size += stored->length;
        }
        if (!x.body.contains("<CompleteMultipartUpload>"))
            return xml(400, "<Error><Code>MalformedXML</Code></Error>");
        QCryptographicHash whole(QCryptographicHash::Md5);
        // The tag of the whole is the MD5 of the parts' raw digests, not of the data: three parts
        // give 3 × 16 = 48 bytes to hash and the ending "-3".
        for (const QByteArray &etag : std::as_const(media.etags))
            whole.addData(QByteArray::fromHex(etag));
        media.etag = whole.result().toHex().toUpper() + '-' + QByteArray::number(media.etags.size());
        media.completedAtMs = QDateTime::currentMSecsSinceEpoch();
        // Ends the upload, so a second completion with the same id gets NoSuchUpload. The
        // iterator, and the parts reached through it, must not be used after this.
        m_uploads.erase(upload);
        // Copied because the next line moves media away.
        const QByteArray etag = media.etag;
        m_media.insert(key, std::move(media));
        return xml(200, "<CompleteMultipartUploadResult><Bucket>" + xmlText(bucket()) + "</Bucket><Key>" + xmlText(key)
                            + "</Key><ETag>\"" + etag + "\"</ETag></CompleteMultipartUploadResult>");
    }
    return xml(405, "<Error><Code>MethodNotAllowed</Code></Error>");
}

DevObjectStorage::Answer DevObjectStorage::get(const DevStorageExchange &x, const QString &key)
{
    if (!m_objects.contains(key))
        return answerOf(404, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Error><Code>NoSuchKey</Code><Message>The "
                           "specified key does not exist.</Message></Error>");
    const QString file = m_objects.value(key);
    const qint64 size = QFileInfo(file).size();
    Answer a;
    a.file = file;
    // Judged by the extension of the key, as the stored file has a made-up name without one.
    a.contentType = QMimeDatabase().mimeTypeForFile(key, QMimeDatabase::MatchExtension).name().toLatin1();
    a.length = size;
    a.headers.append(headerOf("Accept-Ranges", "bytes"));
    static const QRegularExpression range(QStringLiteral("^bytes=(\\d*)-(\\d*)$"));
    const QRegularExpressionMatch m = range.match(QString::fromLatin1(x.header("range")));
    if (!x.header("range").isEmpty()) {
        // For 1000 bytes: "bytes=0-99" gives 0 to 99, "bytes=-200" the last 200 from 800,
        // "bytes=900-" 900 to 999, and "bytes=900-5000" is cut to 999. "bytes=1000-", a lone "-"
        // and lists of ranges get 416.
        qint64 from = 0, to = size - 1;
        const bool valid = m.hasMatch() && !(m.captured(1).isEmpty() && m.captured(2).isEmpty());
        if (valid && m.captured(1).isEmpty()) {
            from = std::max<qint64>(0, size - m.captured(2).toLongLong());
        } else if (valid) {
            from = m.captured(1).toLongLong();
            if (!m.captured(2).isEmpty())
                to = std::min(size - 1, m.captured(2).toLongLong());
        }
        // An empty object ends here for any range, because to is then -1.
        if (!valid || from > to || from >= size) {
            Answer bad{416, QByteArray()};
            bad.headers.append(headerOf("Content-Range", "bytes */" + QByteArray::number(size)));
            return bad;
        }
        a.status = 206;
        a.from = from;
        // Both ends are included, hence the 1: from 0 to 99 is 100 bytes.
        a.length = to - from + 1;
        a.headers.append(headerOf("Content-Range", "bytes " + QByteArray::number(from) + '-' + QByteArray::number(to) + '/'
                                               + QByteArray::number(size)));
    }
    return a;
}

void DevObjectStorage::send(QTcpSocket *socket, Answer answer, bool close)
{
    // Has to match what is really sent, since on a connection that stays open it is how the client
    // finds the end of the answer.
    const qint64 length = answer.file.isEmpty() ? answer.body.size() : answer.length;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' '
                      + (answer.reason.isEmpty() ? reason(answer.status) : answer.reason)
                      + "\r\nServer: AliyunOSS\r\nContent-Length: " + QByteArray::number(length);
    if (length > 0 || !answer.file.isEmpty())
        head += "\r\nContent-Type: " + answer.contentType;
    for (const auto &[name, value] : answer.headers)
        head += "\r\n" + name + ": " + value;
    if (close)
        head += "\r\nConnection: close";
    socket->write(head + "\r\n\r\n");
    if (answer.file.isEmpty()) {
        socket->write(answer.body);
        // Closes only after the bytes already written have gone out.
        if (close)
            socket->disconnectFromHost();
        return;
    }
    // A stored object goes out a chunk at a time as the socket drains.
    auto file = std::make_shared<QFile>(answer.file);
    // The head, with its length, has been queued by now, so a proper error can no longer be sent
    // and the connection is cut.
    if (!file->open(QIODevice::ReadOnly) || !file->seek(answer.from)) {
        socket->abort();
        return;
    }
    // Shared because the lambda goes on running after send() has returned. The link is shared too,
    // as the connection it names is made only after the lambda that ends it.
    auto left = std::make_shared<qint64>(answer.length);
    auto link = std::make_shared<QMetaObject::Connection>();
    const auto more = [socket, file, left, link, close] {
        // Adds a chunk only while less than 512 KiB wait, so at most just under 768 KiB of a large
        // object are in memory.
        while (*left > 0 && socket->bytesToWrite() < 2 * chunkBytes) {
            const QByteArray chunk = file->read(std::min(*left, chunkBytes));
            // The file ended early or could not be read; cutting the connection tells the client
            // that the promised length will not come.
            if (chunk.isEmpty()) {
                socket->abort();
                return;
            }
            *left -= chunk.size();
            socket->write(chunk);
        }
        if (*left == 0) {
            // Ends the handler with this answer; it would otherwise run again when later answers
            // on the same socket are written.
            QObject::disconnect(*link);
            if (close)
                socket->disconnectFromHost();
        }
    };
    *link = connect(socket, &QTcpSocket::bytesWritten, socket, more);
    // Writes the first chunks; bytesWritten carries on from there. For an empty object this call
    // already finishes the answer.
    more();
}
