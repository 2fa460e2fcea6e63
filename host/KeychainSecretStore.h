#pragma once

#include "host/SecretStore.h"

namespace QKeychain {
class Job;
}

// The system's secret service through QtKeychain. Its jobs may hang (a prompt,
// a frozen daemon): use it inside a SerialSecretStore, which orders them and
// bounds each caller's wait.
class KeychainSecretStore : public SecretStore {
public:
    // A connected session bus, "org.freedesktop.secrets" registered and its
    // default collection present and unlocked; each D-Bus call bounded by
    // Timings::secretStoreCheckTimeout. Starts nothing: no bus address, no check.
    static bool isUsable(QString *reason);

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

private:
    // Runs the job and answers its text (nothing when the entry does not exist).
    static QCoro::Task<std::optional<QString>> run(QKeychain::Job *job);
};
