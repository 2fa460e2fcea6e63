/*
 * Measures the time, UI-thread work and memory it takes to show a message thread full of large
 * pictures. A storage server on a thread of its own holds a few generated JPEGs under many
 * addresses, and the image host prefix in Settings points to it. main() times the decoder alone,
 * warms up one bubble, takes the memory baseline and only then builds the thread and waits for its
 * thumbnails. The exit code is 1 if any thumbnail is not shown at the end.
 */
#include "bench/BenchFigures.h"
#include "bench/BenchMemory.h"
#include "core/app/AppContext.h"
#include "core/base/Settings.h"
#include "core/images/ImageLoader.h"
#include "core/images/RemoteImage.h"
#include "devserver/DevObjectStorage.h"
#include "screens/messages/MessageBubble.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QThread>
#include <QTimer>
#include <QEventLoop>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>

namespace {
constexpr int bubbles = 100;
constexpr int perBubble = 3;
// Few files keep the preparation short: 300 addresses share these 12, 25 to each.
constexpr int distinctPictures = 12;

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// A 4000 × 3000 photo-like JPEG: gradients, lines and noise, so that it does not shrink to nothing.
QByteArray photo(int seed)
{
    // Decoded, one such picture takes 4000 x 3000 x 4 bytes, about 46 MiB, which is why the size
    // it is decoded to matters so much here.
    QImage image(4000, 3000, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 4000, 3000);
    // The remainder keeps the hue within 0 to 359: seed 11 gives 319, and the second colour 439 -
    // 360 = 79.
    sky.setColorAt(0, QColor::fromHsv((seed * 29) % 360, 160, 220));
    sky.setColorAt(1, QColor::fromHsv((seed * 29 + 120) % 360, 200, 60));
    p.fillRect(image.rect(), sky);
    p.setPen(QPen(Qt::white, 6));
    for (int i = 0; i < 400; ++i)
        p.drawLine((i * 97 + seed * 13) % 4000, (i * 57) % 3000, (i * 31 + seed) % 4000, (i * 71 + seed) % 3000);
    // Ends painting before the image is encoded.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 85);
    return bytes;
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    AppContext context;
    AppContext::setInstance(&context);
    // The stand-in serves from a thread of its own: its work is not the client's.
    QThread serving;
    // Has to run before the first blocking call below, which waits until this thread's event loop
    // has executed it.
    serving.start();
    // Does nothing itself: it lives on the serving thread and so gives invokeMethod() a place to
    // run functions there.
    QObject anchor;
    anchor.moveToThread(&serving);
    DevObjectStorage *storagePointer = nullptr;
    QMetaObject::invokeMethod(&anchor, [&] {
        storagePointer = new DevObjectStorage;
        storagePointer->listen();
    }, Qt::BlockingQueuedConnection);
    DevObjectStorage &storage = *storagePointer;
    if (!storage.isListening())
        return 1;
    Settings::current().imageHostPrefix = storage.url();
    // Blocks until the work is done, so lambdas may capture locals by reference. Called from the
    // serving thread itself it would wait for ever.
    const auto inStorageThread = [&](const std::function<void()> &work) {
        QMetaObject::invokeMethod(&anchor, work, Qt::BlockingQueuedConnection);
    };

    QList<QByteArray> photos;
    for (int i = 0; i < distinctPictures; ++i) {
        photos.append(photo(i));
        inStorageThread([&] { storage.putObject(QStringLiteral("photos/%1.jpg").arg(i), photos.last()); });
    }
    // Every thumbnail its own address.
    inStorageThread([&] {
        // Address 13, for example, leads to photo 13 % 12 = 1.
        for (int i = 0; i < bubbles * perBubble; ++i)
            storage.aliasObject(QStringLiteral("thread/%1.jpg").arg(i), QStringLiteral("photos/%1.jpg").arg(i % distinctPictures));
    });

    double encodedMiB = 0;
    for (const QByteArray &p : photos)
        encodedMiB += p.size() / 1048576.0 / photos.size();
    const double decodeMs = medianMs(
        [&] { ImageLoader::decode(photos[0], QSize(MessageBubble::thumbnailSize, MessageBubble::thumbnailSize), ImageFit::cover); },
        5);
    // An empty target size stands for the full picture. One call in each of 3 runs is enough, as
    // it is slow.
    const double fullDecodeMs = medianMs([&] { ImageLoader::decode(photos[0], QSize(), ImageFit::contain); }, 1, {}, 3);
    // Frees the encoded pictures of this list before the memory baseline is read.
    photos.clear();
    {
        // Fonts and styles load once for any screen: not part of the figure.
        MessageBubble warm(MessageReply{0, QStringLiteral("预热 warm-up"), QDateTime::currentDateTime(), true, QString()}, {});
        warm.resize(400, 100);
        QImage canvas(400, 100, QImage::Format_ARGB32_Premultiplied);
        warm.render(&canvas);
    }

    // Read after the warm-up bubble is gone and before the first widget of the thread exists, so
    // the growth covers the whole thread.
    const double base = benchMemory::residentMiB();
    benchMemory::restartPeak();
    const double cpuBefore = threadCpuMs();
    QElapsedTimer wall;
    wall.start();

    QScrollArea area;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    QList<MessageBubble *> thread;
    for (int b = 0; b < bubbles; ++b) {
        MessageReply reply;
        reply.fromOperator = b % 2 == 1;
        reply.content = QStringLiteral("第%1条留言，附三张截图。").arg(b + 1);
        reply.replyDate = QDateTime::currentDateTime();
        QStringList imgs;
        // Continues the numbering across bubbles, matching the aliases above: bubble 33 asks for
        // 99, 100 and 101, and the last one ends at 299.
        for (int k = 0; k < perBubble; ++k)
            imgs.append(QStringLiteral("/thread/%1.jpg").arg(b * perBubble + k));
        reply.imgs = imgs.join(QLatin1Char(','));
        auto *bubble = new MessageBubble(reply, {}, content);
        bubble->setMaxBubbleWidth(345);
        column->addWidget(bubble);
        thread.append(bubble);
    }
    // The scroll area takes ownership of content, which in turn is the parent of the bubbles, so
    // none of them is deleted by hand.
    area.setWidget(content);
    area.setWidgetResizable(true);
    area.resize(480, 900);
    area.show();

    // A picture that failed counts as finished here, so it cannot hold up the wait; it is counted
    // separately below.
    const auto allShown = [&] {
        for (MessageBubble *bubble : thread)
            for (RemoteImage *thumb : bubble->thumbnails())
                if (thumb->state() == RemoteImage::State::loading || thumb->state() == RemoteImage::State::empty)
                    return false;
        return true;
    };
    // Waits in the event loop (a spinning wait would count as UI-thread work).
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        // Checked every 20 ms, so the wall time can be that much too long. After two minutes the
        // wait ends anyway.
        if (allShown() || wall.elapsed() > 120000)
            loop.quit();
    });
    check.start(20);
    loop.exec();
    // Downloads and decoding on other threads are not in this figure, only what this thread did
    // itself.
    const double uiMs = threadCpuMs() - cpuBefore;
    int failed = 0;
    // Anything other than shown counts, including pictures still loading when the wait timed out.
    for (MessageBubble *bubble : thread)
        for (RemoteImage *thumb : bubble->thumbnails())
            failed += thumb->state() != RemoteImage::State::shown;

    std::printf("\nA thread of %d bubbles with %d pictures of 4000 x 3000 each (%d addresses, JPEG)\n", bubbles, perBubble,
                bubbles * perBubble);
    std::printf("pictures of %.1f MiB each on average\n", encodedMiB);
    std::printf("decode for a 100 x 100 thumbnail: %.1f ms (full size: %.0f ms)\n", decodeMs, fullDecodeMs);
    std::printf("all thumbnails shown after %lld ms wall, %.0f ms on the UI thread, %d failed, %d downloads\n",
                static_cast<long long>(wall.elapsed()), uiMs, failed, context.get<ImageLoader>().downloadsStarted());
    benchMemory::printGrowth("picture thread", base, 64);

    benchmark::Shutdown();
    AppContext::setInstance(nullptr);
    // Deleted on the thread it was created on, and before quit(): once that event loop has ended,
    // a blocking call would never return.
    inStorageThread([&] { delete storagePointer; });
    serving.quit();
    serving.wait();
    return failed == 0 ? 0 : 1;
}
