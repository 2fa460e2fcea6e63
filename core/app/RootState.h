#pragma once

#include "core/app/AppUpdateInfo.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;

// The root application's state: the dialogs through which the server can
// interrupt the user (a kick, an update, a protocol mismatch) and the root's
// snackbar. Dialogs open over the current context; without one, nothing shows.
class RootState : public QObject {
    Q_OBJECT
public:
    using ContextSource = std::function<QWidget *()>;

    explicit RootState(ContextSource currentContext, QObject *parent = nullptr);

    // The page that root dialogs and the snackbar are shown over; null when none.
    QWidget *currentContext() const;

    // The socket-service hooks.
    void onKicked();
    void onUpdateAvailable(const AppUpdateInfo &info);
    void onProtocolMismatch(const QString &clientVersion, const QString &serverVersion);

    // Shows the message for 3 s over the current context.
    void showSnackbar(const QString &text);

private:
    // Obtains the socket service, installs onKicked, onProtocolMismatch and
    // onUpdateAvailable, and starts the first connect (failure logged as
    // "[App] socket auto-connect failed: "). Wired once the socket service exists.
    void attachSocketService();
    // After the kick notice: the user-session logout.
    void logOutUser();
    // After the kick notice: navigation to "/login", wired with the router.
    void goToLogin();

    static void openDownloadLink(QPointer<RootState> state, QString link);

    ContextSource m_currentContext;
    // The update dialog while it is shown: a newer push takes its place.
    QPointer<class OverlayDialog> m_updateDialog;
};
