#pragma once

#include "core/base/SharedResult.h"
#include "host/SecretStore.h"

namespace QKeychain {
class Job;
}

// The system's secret service through QtKeychain. Jobs run one after the
// other, so a removal issued after a write also lands after it; each job
// gives up after Timings::secretStoreJobTimeout.
class KeychainSecretStore : public SecretStore {
public:
    KeychainSecretStore();

    // A connected session bus, "org.freedesktop.secrets" registered and its
    // default collection present and unlocked; each D-Bus call bounded by
    // Timings::secretStoreCheckTimeout. Starts nothing: no bus address, no check.
    static bool isUsable(QString *reason);

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

private:
    // Waits for the jobs issued before, runs this one and answers its text
    // (nothing when the entry does not exist).
    QCoro::Task<std::optional<QString>> run(QKeychain::Job *job);

    SharedDone m_last;
};
