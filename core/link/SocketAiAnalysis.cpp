// The AI analysis request of the socket service. The reply only says that the
// analysis started; the result comes later as an "AIAnalysisResult" push.

#include "core/link/SocketService.h"

#include "core/base/AppError.h"
#include "core/base/Log.h"
#include "core/base/StockCode.h"
#include "core/base/Timings.h"

QCoro::Task<NetSocketMessage> SocketService::requestAIAnalysis(QString code)
{
    if (!m_connected)
        throw AppError(QStringLiteral("未连接服务器"));
    const QString serverCode = toServerCode(code);
    logLine(QStringLiteral("[socket] requestAIAnalysis: ") + serverCode);
    NetSocketMessage request;
    request.DoAction = QStringLiteral("RequestAIAnalysis");
    request.Code = serverCode;
    const NetSocketMessage reply =
        co_await sendRequest(std::move(request), int(Timings::current().aiAnalysisRequestTimeout.count()));
    // A refused start would otherwise leave the page waiting for a push that never comes.
    if (reply.Success == false)
        throw replyRefusal(reply, QStringLiteral("分析请求失败"));
    co_return reply;
}
