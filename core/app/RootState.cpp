/*
 * Lets the server interrupt the user: socket hooks end here and open dialogs over the page that is
 * current at that moment. Construction installs the hooks before it starts the first connect, so
 * events of that connect already find them. Hooks, buttons and the download coroutine can run
 * after this object is gone, so they hold it through a QPointer. A kick ends in logout and the
 * login page, an update in the browser or the clipboard.
 */
#include "core/app/RootState.h"

#include "core/app/AppContext.h"
#include "core/base/Log.h"
#include "core/app/Router.h"
#include "core/link/SocketService.h"
#include "core/ui/OverlayDialog.h"
#include "core/base/Spawn.h"
#include "core/base/Timings.h"
#include "core/ui/Toast.h"
#include "core/app/UrlLauncher.h"
#include "core/session/UserSession.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {
const QString linkCopiedText = QStringLiteral("无法打开浏览器，下载链接已复制到剪贴板");
const QString linkMissingText = QStringLiteral("下载链接不可用，请联系客服");

// Both parameters are taken by value because the coroutine frame keeps them across the wait; a
// reference could dangle by then.
QCoro::Task<> launchOrCopy(QPointer<RootState> state, QString link)
{
    try {
        co_await launchUrl(link);
    } catch (const std::exception &) {
        // The link is copied even when the state is gone; only the notice needs a living state.
        QGuiApplication::clipboard()->setText(link);
        if (state)
            state->showSnackbar(linkCopiedText);
    }
}
} // namespace

RootState::RootState(ContextSource currentContext, QObject *parent)
    : QObject(parent), m_currentContext(std::move(currentContext))
{
    attachSocketService();
}

void RootState::attachSocketService()
{
    SocketService &socket = AppContext::instance().get<SocketService>();
    QPointer<RootState> self(this);
    socket.onKicked = [self] {
        if (self)
            self->onKicked();
    };
    socket.onProtocolMismatch = [self](const QString &client, const QString &server) {
        if (self)
            self->onProtocolMismatch(client, server);
    };
    socket.onUpdateAvailable = [self](const AppUpdateInfo &info) {
        if (self)
            self->onUpdateAvailable(info);
    };
    spawn(socket.ensureConnected(), QStringLiteral("[App] socket auto-connect failed: "));
}

void RootState::logOutUser()
{
    AppContext::instance().get<UserSession>().logout();
}

void RootState::goToLogin()
{
    AppContext::instance().get<Router>().resetTo(QStringLiteral("/login"));
}

// Asked anew at each call, since navigation changes the page; an empty source gives null.
QWidget *RootState::currentContext() const
{
    return m_currentContext ? m_currentContext() : nullptr;
}

void RootState::showSnackbar(const QString &text)
{
    ::showSnackbar(currentContext(), text, Timings::current().toastMedium);
}

void RootState::onKicked()
{
    QWidget *context = currentContext();
    if (!context) {
        logLine(QStringLiteral("[app] onTwoLogin: navigatorKey.currentContext is null"));
        return;
    }
    auto *dialog = new OverlayDialog(context, QStringLiteral("账号提醒"),
                                     QStringLiteral("您的账户在另一台设备登录，当前已自动退出"), false);
    dialog->addButton(QStringLiteral("我知道了"), [self = QPointer<RootState>(this)] {
        if (!self)
            return;
        // Logout has to come first: Router::guard sends a user who is still logged in from
        // "/login" to "/".
        self->logOutUser();
        self->goToLogin();
    });
    dialog->open();
}

void RootState::onUpdateAvailable(const AppUpdateInfo &info)
{
    QWidget *context = currentContext();
    if (!context)
        return;
    const QString title = info.force ? QStringLiteral("版本过低，需要更新") : QStringLiteral("发现新版本");
    // Without a message, version "2.1" gives "最新版本: 2.1". A message sent as empty text is kept and
    // does not fall back to the version.
    const QString text = info.updateMessage.value_or(QStringLiteral("最新版本: ") + info.appVersion.value_or(QString()));
    // Every GetVersion push says it again: one dialog, with the newest record.
    if (m_updateDialog)
        m_updateDialog->dismiss();
    auto *dialog = new OverlayDialog(context, title, text, !info.force);
    // Held weakly: once a closed dialog has been deleted this reads as null, and the next push
    // does not touch it.
    m_updateDialog = dialog;
    // A forced update offers no way to put it off, only the update button.
    if (!info.force)
        dialog->addButton(QStringLiteral("下次再说"));
    // The link is worked out now and stored in the button, because info may not outlive this call.
    dialog->addButton(QStringLiteral("立即更新"), [self = QPointer<RootState>(this), link = info.downloadLink()] {
        openDownloadLink(self, link);
    });
    dialog->open();
}

// Static, with the state passed in, so the button still opens the link after the state has gone;
// only the snackbars are dropped then.
void RootState::openDownloadLink(QPointer<RootState> state, QString link)
{
    // Only web addresses are handed to the browser; anything else is as good as no link.
    if (!isWebUrl(link)) {
        if (state)
            state->showSnackbar(linkMissingText);
        return;
    }
    spawn(launchOrCopy(state, link), QStringLiteral("[App] open download link failed: "));
}

void RootState::onProtocolMismatch(const QString &clientVersion, const QString &serverVersion)
{
    // Client "3" and server "5" give "当前协议版本[3]过低，服务端要求[5]，请更新到最新版本".
    const QString text = QStringLiteral("当前协议版本[") + clientVersion + QStringLiteral("]过低，服务端要求[")
                         + serverVersion + QStringLiteral("]，请更新到最新版本");
    QWidget *context = currentContext();
    if (!context)
        return;
    auto *dialog = new OverlayDialog(context, QStringLiteral("版本过低"), text, true);
    dialog->addButton(QStringLiteral("确定"));
    dialog->open();
}
