#pragma once

#include "core/base/SharedResult.h"

#include <QByteArray>
#include <QCache>
#include <QCoroTask>
#include <QHash>
#include <QImage>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSize>
#include <deque>
#include <functional>
#include <memory>

class AppContext;

// How a picture meets the size it is shown at.
enum class ImageFit {
    contain, // whole picture inside the size
    cover,   // the size filled, the overflow cropped evenly
};

// The one loader of remote pictures (thumbnails, viewers, galleries). Only
// absolute http(s) addresses load; each address is downloaded once at a time
// and its bytes kept in a small cache; pictures are decoded off the UI
// thread at the size they are shown at (device pixels), never larger than
// they are; decoded pictures live in a bounded cache. A body past 32 MiB or
// a picture the reader will not allocate fails like a broken one.
class ImageLoader : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 maxDownloadBytes = qint64(32) << 20;

    ImageLoader();
    explicit ImageLoader(AppContext &) : ImageLoader() {}
    ~ImageLoader() override;

    // The picture decoded for that size; throws AppError ("图片加载失败") when
    // it cannot be shown. An empty size decodes at the picture's own size.
    QCoro::Task<QImage> load(QString address, QSize deviceSize, ImageFit fit);

    // Bounds of the caches, in bytes.
    void setCacheLimits(qint64 decodedBytes, qint64 encodedBytes);
    // How many downloads were started so far (one per address at a time).
    int downloadsStarted() const { return m_downloadsStarted; }

    // Decodes the bytes for that size on the calling thread (a worker's).
    static QImage decode(const QByteArray &bytes, QSize deviceSize, ImageFit fit);

private:
    QCoro::Task<QByteArray> bytesOf(QString address);
    QCoro::Task<QByteArray> download(QString address);
    // Waits for a free slot: downloads and decodes are bounded together, so
    // that bodies do not pile up in memory ahead of their decodes.
    QCoro::Task<> acquireSlot();
    void releaseSlot();

    QNetworkAccessManager m_network;
    QCache<QString, QImage> m_decoded;
    QCache<QString, QByteArray> m_encoded;
    QHash<QString, std::shared_ptr<SharedResult<QByteArray>>> m_inFlight;
    int m_freeSlots;
    std::deque<std::function<void()>> m_waiting;
    int m_downloadsStarted = 0;
};
