/*
 * Keeps secrets in the desktop's secret service. isUsable() probes the service over D-Bus with
 * blocking calls and gives a reason when it cannot be used. Reading, writing and removing each
 * build one QtKeychain job for the same service name and pass it to run(), which turns the job's
 * finished signal into a result the coroutine can await.
 */
#include "host/KeychainSecretStore.h"

#include "core/base/AppError.h"
#include "core/base/SharedResult.h"
#include "core/base/Timings.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <qt6keychain/keychain.h>

namespace {
const QString serviceName = QStringLiteral("Lumeron");
const QString secretsService = QStringLiteral("org.freedesktop.secrets");

// Blocks the calling thread until the reply or the timeout. A timeout comes back as an error
// message, so callers have to check for ReplyMessage before using the arguments.
QDBusMessage callWithTimeout(QDBusConnection &bus, const QDBusMessage &message)
{
    return bus.call(message, QDBus::Block, int(Timings::current().secretStoreCheckTimeout.count()));
}

// Returns an empty text when the service can be used, else the reason why not. The three calls run
// one after another, so a silent service can hold the caller for several timeouts.
QString checkSecretService(QDBusConnection &bus)
{
    if (!bus.isConnected())
        return QStringLiteral("session bus not reachable");

    // The bus itself is asked first, because a call addressed to the secret service could make the
    // bus start it.
    QDBusMessage hasOwner = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    hasOwner << secretsService;
    const QDBusMessage owned = callWithTimeout(bus, hasOwner);
    if (owned.type() != QDBusMessage::ReplyMessage || !owned.arguments().value(0).toBool())
        return QStringLiteral("no secret service running");

    QDBusMessage readAlias = QDBusMessage::createMethodCall(
        secretsService, QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("ReadAlias"));
    readAlias << QStringLiteral("default");
    const QDBusMessage alias = callWithTimeout(bus, readAlias);
    const QString collection = alias.type() == QDBusMessage::ReplyMessage
        ? qvariant_cast<QDBusObjectPath>(alias.arguments().value(0)).path()
        : QString();
    // The Secret Service answers "/" when no collection has the alias; a failed call has left the
    // path empty.
    if (collection.isEmpty() || collection == QLatin1String("/"))
        return QStringLiteral("no default collection");

    QDBusMessage getLocked = QDBusMessage::createMethodCall(
        secretsService, collection, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    getLocked << QStringLiteral("org.freedesktop.Secret.Collection") << QStringLiteral("Locked");
    const QDBusMessage locked = callWithTimeout(bus, getLocked);
    if (locked.type() != QDBusMessage::ReplyMessage)
        return QStringLiteral("default collection not readable");
    // Properties.Get wraps its answer in a D-Bus variant, which has to be unwrapped before the
    // boolean can be read.
    if (qvariant_cast<QDBusVariant>(locked.arguments().value(0)).variant().toBool())
        return QStringLiteral("default collection locked");
    return QString();
}
} // namespace

bool KeychainSecretStore::isUsable(QString *reason)
{
    // Without an address the bus library would launch a bus of its own.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        *reason = QStringLiteral("no session bus");
        return false;
    }
    // A connection under its own name can be closed after the check without touching the shared
    // session bus connection. The inner scope ends the QDBusConnection object before the name is
    // disconnected.
    const QString connectionName = QStringLiteral("lumeron-secret-service-check");
    {
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName);
        *reason = checkSecretService(bus);
    }
    QDBusConnection::disconnectFromBus(connectionName);
    return reason->isEmpty();
}

// Takes over a job made with new: it deletes itself after finishing, so callers must not use the
// pointer afterwards.
QCoro::Task<std::optional<QString>> KeychainSecretStore::run(QKeychain::Job *job)
{
    using Result = SharedResult<std::optional<QString>>;
    Result result;
    // Connected before start() so that the end of the job cannot be missed. The lambda holds its
    // own copy of the result, which shares its outcome with the one awaited below.
    QObject::connect(job, &QKeychain::Job::finished, [result](QKeychain::Job *finished) mutable {
        if (finished->error() == QKeychain::NoError) {
            auto *reading = qobject_cast<QKeychain::ReadPasswordJob *>(finished);
            // Only a read job has a text to give; a finished write or delete answers an empty
            // text, which write() and remove() ignore.
            result.setValue(reading ? std::optional<QString>(reading->textData()) : std::optional<QString>(QString()));
        } else if (finished->error() == QKeychain::EntryNotFound) {
            // A missing entry is no error: read() answers nothing, and remove() of an unknown key
            // succeeds.
            result.setValue(std::nullopt);
        } else {
            result.setError(std::make_exception_ptr(AppError(QStringLiteral("secret store: ") + finished->errorString())));
        }
    });
    job->setAutoDelete(true);
    job->start();
    co_return co_await result.wait();
}

QCoro::Task<std::optional<QString>> KeychainSecretStore::read(QString key)
{
    auto *job = new QKeychain::ReadPasswordJob(serviceName);
    job->setKey(key);
    co_return co_await run(job);
}

QCoro::Task<> KeychainSecretStore::write(QString key, QString value)
{
    auto *job = new QKeychain::WritePasswordJob(serviceName);
    job->setKey(key);
    job->setTextData(value);
    co_await run(job);
}

QCoro::Task<> KeychainSecretStore::remove(QString key)
{
    auto *job = new QKeychain::DeletePasswordJob(serviceName);
    job->setKey(key);
    co_await run(job);
}
