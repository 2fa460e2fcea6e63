/*
 * Answers questions about the machine, the application and its screens from Qt, and keeps a flag
 * for keep-awake. The functions at the end hand out handlers that forward to the coroutines above
 * them. Those compare the method name and throw unknownMethod when it is not theirs; as they are
 * coroutines, the error reaches the caller when the task is awaited, not at the call.
 */
#include "host/InfoPlugins.h"

#include "host/PluginSupport.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QSysInfo>

namespace {

// Sizes are in device-independent pixels: a screen 3840 physical pixels wide with a ratio of 2
// gives width 1920 and scaleFactor 2. The visible size leaves out areas the window system
// reserves, such as panels.
QVariantMap describe(const QScreen *screen)
{
    // Qt has no primary screen when no display is connected; the answer is then an empty map.
    if (!screen)
        return {};
    return {
        {QStringLiteral("name"), screen->name()},
        {QStringLiteral("width"), screen->geometry().width()},
        {QStringLiteral("height"), screen->geometry().height()},
        {QStringLiteral("visibleWidth"), screen->availableGeometry().width()},
        {QStringLiteral("visibleHeight"), screen->availableGeometry().height()},
        {QStringLiteral("scaleFactor"), screen->devicePixelRatio()},
    };
}

QCoro::Task<QVariant> deviceInfoCall(QString method, QVariantMap)
{
    if (method != QLatin1String("deviceInfo"))
        throw unknownMethod(channels::deviceInfo, method);
    co_return QVariantMap{
        {QStringLiteral("computerName"), QSysInfo::machineHostName()},
        {QStringLiteral("prettyName"), QSysInfo::prettyProductName()},
        {QStringLiteral("kernelVersion"), QSysInfo::kernelVersion()},
        {QStringLiteral("productType"), QSysInfo::productType()},
        {QStringLiteral("cpuArchitecture"), QSysInfo::currentCpuArchitecture()},
    };
}

QCoro::Task<QVariant> packageInfoCall(QString method, QVariantMap)
{
    if (method != QLatin1String("getAll"))
        throw unknownMethod(channels::packageInfo, method);
    co_return QVariantMap{
        {QStringLiteral("appName"), QStringLiteral("Lumeron")},
        {QStringLiteral("packageName"), QStringLiteral("tarvoli2")},
        {QStringLiteral("version"), QStringLiteral(LUMERON_VERSION)},
        {QStringLiteral("buildNumber"), QString()},
    };
}

QCoro::Task<QVariant> screenInfoCall(QString method, QVariantMap)
{
    if (method == QLatin1String("getPrimaryDisplay"))
        co_return describe(QGuiApplication::primaryScreen());
    if (method == QLatin1String("getAllDisplays")) {
        QVariantList displays;
        for (const QScreen *screen : QGuiApplication::screens())
            displays.append(describe(screen));
        co_return displays;
    }
    throw unknownMethod(channels::screenInfo, method);
}

// Taking the shared pointer by value gives the coroutine its own share of the flag while it runs.
// A "toggle" without "enable" reads as false and clears the flag.
QCoro::Task<QVariant> keepAwakeCall(std::shared_ptr<bool> enabled, QString method, QVariantMap args)
{
    if (method == QLatin1String("toggle")) {
        *enabled = args.value(QStringLiteral("enable")).toBool();
        co_return QVariant();
    }
    if (method == QLatin1String("enabled"))
        co_return *enabled;
    throw unknownMethod(channels::keepAwake, method);
}

} // namespace

namespace infoPlugins {

PlatformChannels::Handler deviceInfo() { return deviceInfoCall; }
PlatformChannels::Handler packageInfo() { return packageInfoCall; }
PlatformChannels::Handler screenInfo() { return screenInfoCall; }

PlatformChannels::Handler keepAwake()
{
    // Made once per handler: copies of one handler share the flag, while another call of
    // keepAwake() starts a separate one at false.
    auto enabled = std::make_shared<bool>(false);
    return [enabled](QString method, QVariantMap args) { return keepAwakeCall(enabled, std::move(method), std::move(args)); };
}

} // namespace infoPlugins
