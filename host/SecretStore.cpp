/*
 * Picks the store for the session keys, trying the environment setting first and the keychain
 * second. The keychain is wrapped in a SerialSecretStore because its jobs can hang; callers must
 * be ready for null.
 */
#include "host/SecretStore.h"

#include "core/base/Log.h"
#include "host/KeychainSecretStore.h"
#include "host/MemorySecretStore.h"
#include "host/SerialSecretStore.h"

std::shared_ptr<SecretStore> chooseSecretStore()
{
    if (qEnvironmentVariable("LUMERON_SECRET_STORE") == QLatin1String("memory"))
        return std::make_shared<MemorySecretStore>();
    QString reason;
    if (KeychainSecretStore::isUsable(&reason))
        return std::make_shared<SerialSecretStore>(std::make_shared<KeychainSecretStore>());
    logLine(QStringLiteral("[preferences] no usable secret service (%1); session keys are kept in the preferences file (mode 0600)")
                .arg(reason));
    return nullptr;
}
