#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

// Where the session keys are kept, apart from the other preferences.
// Values are opaque texts; a failure is an AppError.
class SecretStore {
public:
    virtual ~SecretStore() = default;

    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    virtual QCoro::Task<> remove(QString key) = 0;
};

// Chosen once at start, without starting any service: the in-memory store
// when LUMERON_SECRET_STORE=memory, the system keychain when a usable secret
// service runs, else none (null): the preferences file keeps the session keys,
// said in one warning line.
std::shared_ptr<SecretStore> chooseSecretStore();
