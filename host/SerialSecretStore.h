#pragma once

#include "core/base/SharedResult.h"
#include "host/SecretStore.h"

#include <QHash>

// Puts order and a watchdog around a secret store whose jobs may hang (the
// system keychain). The jobs of one key run one after another, each only once
// the one before has really ended, so a write that outlives its caller's
// watchdog still lands before a later removal of its key, which then undoes it.
// A caller waits at most Timings::secretStoreJobTimeout, queue included.
class SerialSecretStore : public SecretStore {
public:
    explicit SerialSecretStore(std::shared_ptr<SecretStore> inner);

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

private:
    enum class Op { Read, Write, Remove };
    struct State {
        std::shared_ptr<SecretStore> inner;
        QHash<QString, SharedDone> last; // per key: the end of the job issued last
    };
    using Result = SharedResult<std::optional<QString>>;

    QCoro::Task<std::optional<QString>> run(Op op, QString key, QString value);
    // Waits for the job before, runs this one on the inner store, then lets the next one go.
    static QCoro::Task<> drive(std::shared_ptr<State> state, SharedDone previous, SharedDone finished, Op op,
                               QString key, QString value, Result result);

    std::shared_ptr<State> m_state;
};
