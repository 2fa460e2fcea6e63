#pragma once

#include "core/session/OperatorInfo.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class AppContext;
class SocketService;
class StorageService;

// The back-office operator's session. Restored from "admin_info" at creation;
// the server confirms it later through the operator re-login. While no
// back-office shell holds the socket service's onAdminSessionLost hook, the
// session's own handler signs the operator out when the server refuses the
// stored token.
class OperatorSession : public QObject {
    Q_OBJECT
public:
    explicit OperatorSession(AppContext &context);

    const std::optional<OperatorInfo> &operatorInfo() const { return m_operator; }
    bool credentialExpired() const { return m_credentialExpired; }
    // An operator is held and the credential has not expired.
    bool isSignedIn() const { return m_operator && !m_credentialExpired; }

    // Signs in with account, password and captcha answer (connecting first);
    // fails with the text to show, leaving the session as it was.
    QCoro::Task<> login(QString account, QString password, QString captcha);

    void signIn(const OperatorInfo &info);
    void signOut();
    // The server refused the stored session.
    void expire();

    // The shell's handler becomes the onAdminSessionLost hook. Releasing gives
    // the hook back to the session's own handler, but only while the owner's
    // handler is still the one installed (a newer shell may have taken it).
    void takeSessionLost(const QObject *owner, std::function<void()> handler);
    void releaseSessionLost(const QObject *owner);

signals:
    void changed();

private:
    void restore();
    void replace(std::optional<OperatorInfo> info, bool expired);
    void installOwnSessionLost();

    SocketService &m_socket;
    StorageService &m_storage;
    const QObject *m_sessionLostOwner = nullptr;
    std::optional<OperatorInfo> m_operator;
    bool m_credentialExpired = false;
};
