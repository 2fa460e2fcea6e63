/*
 * Prepares the shared timings, settings, preferences channel and context instance, then
 * initialises storage, so a test can start with socket() at once. storeToken and pushOf supply the
 * token and the messages a test needs. The destructor drops the context first, while the server
 * and the channel still exist.
 */
#pragma once

// A socket service in a context of its own, with a devserver and a storage
// service over the real preferences plug-in and an in-memory secret store.

#include "core/app/AppContext.h"
#include "core/storage/PlatformChannels.h"
#include "core/base/Settings.h"
#include "core/link/SocketService.h"
#include "core/storage/StorageService.h"
#include "core/base/Timings.h"
#include "devserver/DevServer.h"
#include "host/MemorySecretStore.h"
#include "host/PreferencesPlugin.h"

#include <QCoroTask>
#include <QTemporaryDir>
#include <memory>

using namespace std::chrono_literals;

struct SocketFixture {
    // Declared first and so destroyed last: the directory holding prefs.json outlives the server
    // and the context.
    QTemporaryDir dir;
    std::unique_ptr<DevServer> server = std::make_unique<DevServer>();
    std::unique_ptr<AppContext> context = std::make_unique<AppContext>();

    SocketFixture()
    {
        Timings::current() = Timings();
        Timings::current().openFallback = 60s; // no automatic re-login during a test
        server->listen();
        Settings::current().serverUrl = server->url().toString();
        PlatformChannels::instance().registerChannel(
            channels::preferences,
            PreferencesPlugin::handler(std::make_shared<PreferencesPlugin>(dir.filePath(QStringLiteral("prefs.json")),
                                                                           std::make_shared<MemorySecretStore>())));
        AppContext::setInstance(context.get());
        // Blocks, running an event loop, until init has finished. The preferences channel has to
        // be registered by then, since storage works through it.
        QCoro::waitFor(storage().init());
    }

    ~SocketFixture()
    {
        context.reset();
        server.reset();
        PlatformChannels::instance().unregisterChannel(channels::preferences);
        Timings::current() = Timings();
    }

    SocketService &socket() { return context->get<SocketService>(); }
    StorageService &storage() { return context->get<StorageService>(); }
    void storeToken(const QString &token) { QCoro::waitFor(storage().set(QStringLiteral("token"), QVariant(token))); }
};

// Leaving out code keeps Code at nullopt, which differs from an empty string.
inline NetSocketMessage pushOf(const QString &action, const QJsonValue &body, std::optional<QString> code = std::nullopt)
{
    NetSocketMessage m;
    m.DoAction = action;
    m.Body = body;
    m.Code = std::move(code);
    return m;
}
