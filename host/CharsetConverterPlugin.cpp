/*
 * Decodes bytes of a named charset into text for one channel, in a coroutine that awaits nothing
 * and whose errors surface when its task is awaited.
 */
#include "host/CharsetConverterPlugin.h"

#include "host/PluginSupport.h"

#include <QStringDecoder>

PlatformChannels::Handler CharsetConverterPlugin::handler()
{
    return [](QString method, QVariantMap args) { return handle(std::move(method), std::move(args)); };
}

QCoro::Task<QVariant> CharsetConverterPlugin::handle(QString method, QVariantMap args)
{
    if (method != QLatin1String("decode"))
        throw unknownMethod(channels::charsetConverter, method);
    const QByteArray charset = args.value(QStringLiteral("charset")).toString().toLatin1();
    QStringDecoder decoder(charset.constData());
    if (!decoder.isValid())
        throw AppError(QStringLiteral("Unsupported charset ") + QString::fromLatin1(charset));
    // A missing bytes argument converts to an empty array and so gives empty text, not an error.
    const QString text = decoder.decode(args.value(QStringLiteral("bytes")).toByteArray());
    co_return text;
}
