#pragma once

#include "core/session/OperatorInfo.h"

#include <QObject>
#include <optional>

class AppContext;
class StorageService;

// The back-office operator's session. Restored from "admin_info" at creation;
// the server confirms it later through the operator re-login.
class OperatorSession : public QObject {
    Q_OBJECT
public:
    explicit OperatorSession(AppContext &context);

    const std::optional<OperatorInfo> &operatorInfo() const { return m_operator; }
    bool credentialExpired() const { return m_credentialExpired; }
    // An operator is held and the credential has not expired.
    bool isSignedIn() const { return m_operator && !m_credentialExpired; }

    void signIn(const OperatorInfo &info);
    void signOut();
    // The server refused the stored session.
    void expire();

signals:
    void changed();

private:
    void restore();
    void replace(std::optional<OperatorInfo> info, bool expired);

    StorageService &m_storage;
    std::optional<OperatorInfo> m_operator;
    bool m_credentialExpired = false;
};
