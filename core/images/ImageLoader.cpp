/*
 * Fetches, decodes and caches remote pictures for the widgets. A load first looks in the decoded
 * cache, then waits for one of a few slots, gets the bytes from the encoded cache, a running
 * download or a new one, and decodes them on a pool thread. The slot is held from before the bytes
 * are fetched until the load ends. Members are touched only on the loader's own thread, and the
 * coroutines check a QPointer after waiting because the loader may be gone by then.
 */
#include "core/images/ImageLoader.h"

#include "core/app/UrlLauncher.h"
#include "core/base/AppError.h"
#include "core/base/Timings.h"
#include "core/link/ReplyTimeouts.h"

#include <QBuffer>
#include <QPointer>
#include <QCoroFuture>
#include <QCoroNetworkReply>
#include <QImageReader>
#include <QNetworkReply>
#include <QThread>
#include <QtConcurrent>

namespace {
// Lets unique_ptr own a reply without deleting it on the spot, which Qt forbids while one of the
// reply's own signals is being delivered.
struct DeleteLater {
    void operator()(QObject *o) const { o->deleteLater(); }
};

const QString failedText = QStringLiteral("图片加载失败");

qint64 imageCost(const QImage &image)
{
    return std::max<qint64>(1, image.sizeInBytes());
}

// Hands the slot back however the load ends.
class SlotGuard {
public:
    explicit SlotGuard(std::function<void()> release) : m_release(std::move(release)) {}
    ~SlotGuard() { m_release(); }
    SlotGuard(const SlotGuard &) = delete;
    SlotGuard &operator=(const SlotGuard &) = delete;

private:
    std::function<void()> m_release;
};
} // namespace

// Two slots on a single-core machine, three from three cores up.
ImageLoader::ImageLoader() : m_freeSlots(std::clamp(QThread::idealThreadCount(), 2, 3))
{
    // 32 MiB of decoded pictures and 16 MiB of downloaded bytes. bytesOf() keeps a body only up to
    // a sixteenth of the latter, here 1 MiB.
    setCacheLimits(qint64(32) << 20, qint64(16) << 20);
}

ImageLoader::~ImageLoader() = default;

void ImageLoader::setCacheLimits(qint64 decodedBytes, qint64 encodedBytes)
{
    m_decoded.setMaxCost(decodedBytes);
    m_encoded.setMaxCost(encodedBytes);
}

QCoro::Task<> ImageLoader::acquireSlot()
{
    if (m_freeSlots > 0) {
        --m_freeSlots;
        co_return;
    }
    SharedDone handed;
    // The slot passes straight from the releasing load to this one, so m_freeSlots is not changed
    // on either side; counting it down after the wait would lose a slot.
    m_waiting.push_back([handed]() mutable { handed.setValue(Done{}); });
    co_await handed.wait();
}

void ImageLoader::releaseSlot()
{
    if (m_waiting.empty()) {
        ++m_freeSlots;
        return;
    }
    // Oldest waiter first. It resumes from the event loop, not inside this call.
    const std::function<void()> next = std::move(m_waiting.front());
    m_waiting.pop_front();
    next();
}

QCoro::Task<QImage> ImageLoader::load(QString address, QSize deviceSize, ImageFit fit)
{
    if (!isWebUrl(address))
        throw AppError(failedText);
    // The four texts go in with one arg() call, so a "%2" inside an address is not taken for a
    // place marker. The same picture at another size or fit is a separate entry.
    const QString key = QStringLiteral("%1|%2x%3|%4")
                            .arg(address, QString::number(deviceSize.width()), QString::number(deviceSize.height()),
                                 fit == ImageFit::cover ? QStringLiteral("c") : QStringLiteral("f"));
    if (const QImage *hit = m_decoded.object(key))
        co_return *hit;

    // A slot handed over as the loader goes away (the program or a test
    // ending) resumes this after it: nothing of it may be touched then.
    QPointer<ImageLoader> self(this);
    co_await acquireSlot();
    if (!self)
        throw AppError(failedText);
    SlotGuard slot([self] {
        if (self)
            self->releaseSlot();
    });
    // Another load of the same key may have finished while this one waited for its slot.
    if (const QImage *hit = m_decoded.object(key))
        co_return *hit;
    const QByteArray bytes = co_await bytesOf(address);
    // decode() is static and gets copies of its arguments, so the worker needs nothing of the
    // loader.
    const QImage image = co_await QtConcurrent::run(&ImageLoader::decode, bytes, deviceSize, fit);
    if (!self || image.isNull())
        throw AppError(failedText);
    // The cache owns the new object and deletes it at once if it costs more than the whole cache,
    // so the result is returned from the local image.
    m_decoded.insert(key, new QImage(image), imageCost(image));
    co_return image;
}

QCoro::Task<QByteArray> ImageLoader::bytesOf(QString address)
{
    if (const QByteArray *hit = m_encoded.object(address))
        co_return *hit;
    // The load that started this download already holds a slot, so waiting here while holding
    // another cannot block it.
    if (const auto pending = m_inFlight.value(address))
        co_return co_await pending->wait();
    auto shared = std::make_shared<SharedResult<QByteArray>>();
    // Registered before the first wait, so a second caller for the address joins this download
    // instead of starting its own.
    m_inFlight.insert(address, shared);
    QPointer<ImageLoader> self(this);
    try {
        const QByteArray bytes = co_await download(address);
        if (!self)
            throw AppError(failedText);
        m_inFlight.remove(address);
        // Small pictures only: large ones would crowd the cache for one more decode each.
        if (bytes.size() <= m_encoded.maxCost() / 16)
            m_encoded.insert(address, new QByteArray(bytes), std::max<qint64>(1, bytes.size()));
        shared->setValue(bytes);
        co_return bytes;
    } catch (...) {
        // A failure is not remembered: the waiters get this error, but the next load tries again.
        if (self)
            m_inFlight.remove(address);
        shared->setError(std::current_exception());
        throw;
    }
}

QCoro::Task<QByteArray> ImageLoader::download(QString address)
{
    ++m_downloadsStarted;
    std::unique_ptr<QNetworkReply, DeleteLater> reply(m_network.get(QNetworkRequest(QUrl(address))));
    auto tooLarge = std::make_shared<bool>(false);
    // The body is taken as it arrives into one buffer of its announced size;
    // the reply's own buffer stays small.
    auto body = std::make_shared<QByteArray>();
    QNetworkReply *raw = reply.get();
    // With a bounded buffer the reply stops reading from the network once it is full, so readyRead
    // must keep emptying it.
    raw->setReadBufferSize(256 * 1024);
    connect(raw, &QNetworkReply::downloadProgress, raw, [raw, tooLarge, body](qint64 received, qint64 total) {
        // The total is -1 while the length is unknown; the received count then enforces the limit.
        if (received > maxDownloadBytes || total > maxDownloadBytes) {
            *tooLarge = true;
            // abort() finishes the reply, so the flag has to be set before it.
            raw->abort();
            return;
        }
        if (total > 0 && body->capacity() < total)
            body->reserve(total);
    });
    connect(raw, &QNetworkReply::readyRead, raw, [raw, body, tooLarge] {
        if (!*tooLarge)
            body->append(raw->readAll());
    });
    const Timings &t = Timings::current();
    ReplyTimeouts::watch(raw, t.imageConnectTimeout, t.imageReceiveTimeout);
    co_await raw;
    // A reply without an HTTP status gives 0 here and fails the range check.
    const int status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (*tooLarge || raw->error() != QNetworkReply::NoError || status < 200 || status > 299)
        throw AppError(failedText);
    body->append(raw->readAll());
    co_return std::move(*body);
}

// Lets the reader scale while decoding where it can, scales afterwards where it could not, then
// crops for cover.
QImage ImageLoader::decode(const QByteArray &bytes, QSize deviceSize, ImageFit fit)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    QSize original = reader.size();
    // size() is the stored size, before rotation. The bit is set for 270 degrees too. A stored
    // 4000x3000 counts as 3000x4000; contained in 300x300 it becomes 225x300, and the reader,
    // which scales before it rotates, is given 300x225.
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        original.transpose();
    const bool sized = deviceSize.width() > 0 && deviceSize.height() > 0;
    const auto fitted = [&](QSize size) {
        const QSize target = size.scaled(deviceSize, fit == ImageFit::cover ? Qt::KeepAspectRatioByExpanding
                                                                            : Qt::KeepAspectRatio);
        // Never enlarges, and keeps a very thin picture at least one pixel thick: 5000x1 in
        // 100x100 gives 100x1, not 100x0.
        return target.boundedTo(size).expandedTo(QSize(1, 1));
    };
    if (sized && original.isValid()) {
        QSize target = fitted(original);
        if (target != original) {
            if (reader.transformation() & QImageIOHandler::TransformationRotate90)
                target.transpose();
            reader.setScaledSize(target);
        }
    }
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // Some readers cannot tell the size before decoding (a top-down BMP
    // reports a negative height): scale what they gave.
    if (sized && fitted(image.size()) != image.size())
        image = image.scaled(fitted(image.size()), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (sized && fit == ImageFit::cover) {
        // A 4000x3000 picture covering 200x200 was scaled to 266x200; the middle 200 columns, from
        // x = 33, are kept.
        const QSize crop = image.size().boundedTo(deviceSize);
        if (crop != image.size())
            image = image.copy(QRect(QPoint((image.width() - crop.width()) / 2, (image.height() - crop.height()) / 2), crop));
    }
    // The format QPainter draws fastest, converted here so that the cost falls on the worker.
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
