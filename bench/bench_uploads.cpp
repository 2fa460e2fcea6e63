/*
 * Measures upload speed and memory growth for a large video and a picture sent through the
 * client's own upload code. The server runs in the same process, so its memory is part of the
 * figures too. main() starts the server, points Settings at it, logs in, then sends small files as
 * a warm-up before the measured ones. Each measurement takes its own memory baseline and restarts
 * the peak first.
 */
#include "bench/BenchMemory.h"
#include "core/app/AppContext.h"
#include "core/base/Log.h"
#include "core/base/Settings.h"
#include "core/link/SocketService.h"
#include "core/storage/PlatformChannels.h"
#include "core/storage/StorageService.h"
#include "core/upload/ImageUpload.h"
#include "core/upload/VideoUpload.h"
#include "devserver/DevCaptcha.h"
#include "devserver/DevServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {
QCoro::Task<QVariant> emptyPreferences(QString method, QVariantMap)
{
    if (method == QLatin1String("getAll"))
        co_return QVariantMap();
    co_return QVariant();
}

// Turns this thread's event loop until the task ends, so sockets that belong to the thread go on
// being served, and then hands back the task's result.
template<typename T>
T run(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

// Sends a file of that size from disk; answers MiB/s.
double sendVideo(SocketService &socket, const QString &path, qint64 size)
{
    QElapsedTimer timer;
    timer.start();
    run(uploadVideo(socket, path, [](double) {}, [](const QString &) {}, QStringLiteral("bench")));
    // Bytes become MiB and nanoseconds become seconds: 1 GiB in 2 s gives 1024 / 2 = 512.
    return size / 1048576.0 / (timer.nsecsElapsed() / 1e9);
}

double sendPicture(SocketService &socket, const QString &path, qint64 size)
{
    PickedImage image;
    // The name is fixed whatever the path is; only the path and size come from the caller.
    image.name = QStringLiteral("big.png");
    image.path = path;
    image.size = size;
    QElapsedTimer timer;
    timer.start();
    run(uploadImageByPolicy(socket, image));
    return size / 1048576.0 / (timer.nsecsElapsed() / 1e9);
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    LogCapture quiet;
    QTemporaryDir dir;
    PlatformChannels::instance().registerChannel(channels::preferences, emptyPreferences);
    AppContext context;
    AppContext::setInstance(&context);
    DevServer server;
    server.installDefaultHandlers();
    if (!server.listen())
        return 1;
    // Both addresses are read after listen() has succeeded and set before the socket service is
    // first used.
    Settings::current().serverUrl = server.url().toString();
    Settings::current().storageRedirect = server.storage().url();
    QCoro::waitFor(StorageService::instance().init());
    SocketService &socket = context.get<SocketService>();
    // Each run() returns only when its request has been answered, so the operator login below is
    // sent after this one is complete.
    run(socket.login(QStringLiteral("13800000000"), QStringLiteral("123456"), devCaptchaAnswer));
    NetSocketMessage admin;
    admin.DoAction = QStringLiteral("AdminReLogin");
    admin.OrderedBody = OrderedJson().add(u"token", server.operators().issueToken(1));
    run(socket.sendRequest(admin));

    constexpr qint64 videoSize = qint64(1) << 30;
    // 32 << 20 is 33,554,432 bytes.
    constexpr qint64 pictureSize = qint64(32) << 20;
    QFile video(dir.filePath(QStringLiteral("sparse.mp4")));
    video.open(QIODevice::WriteOnly);
    video.resize(videoSize); // sparse: nothing to read from the disk
    // Closed before any upload opens it by its path.
    video.close();
    QFile picture(dir.filePath(QStringLiteral("big.png")));
    picture.open(QIODevice::WriteOnly);
    // Only the length is set and no data is written, as with the video.
    picture.resize(pictureSize);
    picture.close();

    // Warm up the connections and the code paths with small sends.
    QFile small(dir.filePath(QStringLiteral("small.mp4")));
    small.open(QIODevice::WriteOnly);
    small.write(QByteArray(2 << 20, 'v'));
    small.close();
    // The first transfers also pay for connecting and for first-time set-up; their rates are
    // thrown away.
    sendVideo(socket, small.fileName(), 2 << 20);
    // Sends the same 2 MiB file down the picture path, since only the route matters here.
    sendPicture(socket, small.fileName(), 2 << 20);

    std::printf("\nObject-storage uploads to the in-process stand-in (video parts counted, pictures streamed to its disk)\n");
    const double base = benchMemory::residentMiB();
    benchMemory::restartPeak();
    const double videoRate = sendVideo(socket, video.fileName(), videoSize);
    std::printf("video 1 GiB (sparse) in 1 MiB parts: %.0f MiB/s\n", videoRate);
    benchMemory::printGrowth("video 1 GiB", base, 64);

    // A new baseline, so memory still held after the video is not charged to the picture.
    const double base2 = benchMemory::residentMiB();
    benchMemory::restartPeak();
    const double pictureRate = sendPicture(socket, picture.fileName(), pictureSize);
    std::printf("picture 32 MiB form upload: %.0f MiB/s\n", pictureRate);
    benchMemory::printGrowth("picture 32 MiB", base2, 24);

    benchmark::Shutdown();
    // Cleared while the context still exists; it is a local and goes only when main() returns.
    AppContext::setInstance(nullptr);
    PlatformChannels::instance().unregisterChannel(channels::preferences);
    return 0;
}
