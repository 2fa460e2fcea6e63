/*
 * Turns a video id into an open player page in one coroutine: an empty id ends it with a toast,
 * otherwise the address is awaited from ApiService and, if there is one, handed to
 * openVideoPlayer.
 */
#include "core/video/PlayVideo.h"

#include "core/api/ApiService.h"
#include "core/app/AppContext.h"
#include "core/app/Router.h"
#include "core/base/AppError.h"
#include "core/ui/Toast.h"
#include "core/video/VideoPlayerScreen.h"

#include <QPointer>

QCoro::Task<> playVideoById(QWidget *screen, QString videoId, QString title)
{
    // The page may be destroyed during the co_await, so what follows it goes through this guarded
    // pointer instead of screen.
    QPointer<QWidget> self(screen);
    if (videoId.isEmpty()) {
        showLongToast(screen, QStringLiteral("该视频没有VideoId"));
        co_return;
    }
    showLongToast(screen, QStringLiteral("正在获取视频..."));
    try {
        const std::optional<QString> url = co_await AppContext::instance().get<ApiService>().getVideoUrl(videoId);
        if (!self)
            co_return;
        if (!url || url->isEmpty()) {
            showLongToast(self, QStringLiteral("获取视频地址失败"));
            co_return;
        }
        openVideoPlayer(AppContext::instance().get<Router>(), *url, title);
    } catch (const std::exception &e) {
        QString text = errorText(e);
        if (text.startsWith(QLatin1String("Exception: ")))
            text.remove(0, 11);
        if (self)
            showLongToast(self, QStringLiteral("视频加载失败: ") + text);
    }
}
