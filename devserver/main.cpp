/*
 * Runs the channel server and the quote server in one process, on one event loop. Option values
 * are parsed and range-checked first, the channel server is configured next, and then both open
 * their ports, so no client meets a server that lacks its command-line settings. What a person or
 * script needs to connect goes to stdout: addresses, account lines and the captcha answer. A value
 * that fails its check ends the program with status 2, a port that cannot be opened with status 1.
 */
#include "devserver/DevCaptcha.h"
#include "devserver/DevServer.h"
#include "devserver/QuoteHttpServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <optional>

namespace {
// Gives the option's value when it is an unsigned number up to max; otherwise names it on stderr
// and returns nullopt. toUInt() refuses negative numbers, so an option that allows -1 cannot go
// through here.
std::optional<uint> number(const QCommandLineParser &parser, const QCommandLineOption &option, uint max)
{
    bool ok = false;
    const uint value = parser.value(option).toUInt(&ok);
    if (!ok || value > max) {
        std::fprintf(stderr, "invalid --%s: %s\n", qPrintable(option.names().first()), qPrintable(parser.value(option)));
        return std::nullopt;
    }
    return value;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Stand-in for the server's channels and the quote service."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port of the channels, 0 for any."),
                                        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption quotePortOption(QStringLiteral("quote-port"),
                                             QStringLiteral("Port of the quote service, 0 for any."),
                                             QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption tickOption(QStringLiteral("tick-ms"),
                                        QStringLiteral("Interval of live bar pushes for focused stocks, 0 for none."),
                                        QStringLiteral("MS"), QStringLiteral("1000"));
    const QCommandLineOption answerOption(QStringLiteral("answer-ms"),
                                          QStringLiteral("Delay of the operator's answer to a message, -1 for none."),
                                          QStringLiteral("MS"), QStringLiteral("3000"));
    parser.addOption(answerOption);
    const QCommandLineOption requireInviteOption(QStringLiteral("require-invite"),
                                                 QStringLiteral("Registration requires an invitation code."));
    const QCommandLineOption operatorTtlOption(QStringLiteral("operator-ttl"),
                                               QStringLiteral("Seconds an operator token restores a session."),
                                               QStringLiteral("S"), QStringLiteral("259200"));
    const QCommandLineOption transcodeOption(QStringLiteral("transcode-ms"),
                                             QStringLiteral("How long an uploaded video stays \"Transcoding\"."),
                                             QStringLiteral("MS"), QStringLiteral("10000"));
    parser.addOption(transcodeOption);
    parser.addOption(portOption);
    parser.addOption(requireInviteOption);
    parser.addOption(quotePortOption);
    parser.addOption(tickOption);
    parser.addOption(operatorTtlOption);
    parser.process(app);

    // Nothing returns before the joint check below, so one run reports every bad value at once.
    const auto port = number(parser, portOption, 65535);
    const auto quotePort = number(parser, quotePortOption, 65535);
    const auto tick = number(parser, tickOption, 3600000);
    bool answerOk = false;
    // Parsed as signed because -1 means no answer. The upper bound of 3600000 ms is one hour.
    const int answerMs = parser.value(answerOption).toInt(&answerOk);
    if (!answerOk || answerMs > 3600000)
        std::fprintf(stderr, "invalid --answer-ms: %s\n", qPrintable(parser.value(answerOption)));
    // Ten years of 365 days in seconds, 315360000, which fits a uint.
    const auto operatorTtl = number(parser, operatorTtlOption, 10u * 365 * 24 * 3600);
    const auto transcode = number(parser, transcodeOption, 3600000);
    // !port asks whether the optional is empty. A port of 0 is a value and passes.
    if (!port || !quotePort || !tick || !operatorTtl || !transcode || !answerOk || answerMs > 3600000)
        return 2;

    DevServer server;
    server.installDefaultHandlers();
    server.setOpenSuccessOnControl(true);
    server.setOpenSuccessOnData(true);
    server.sessions().setIncrementInterval(int(*tick));
    server.messages().setOperatorDelay(answerMs);
    server.registration().setRequireInviteCode(parser.isSet(requireInviteOption));
    server.registration().setVersionPush(true);
    // The SMS a real server would send: scripts/run shows these lines as they come.
    QObject::connect(&server.registration(), &DevRegistration::codeSent, [](const QString &phone, const QString &code) {
        std::printf("sms %s %s\n", qPrintable(phone), qPrintable(code));
        // Stdout into a pipe is block-buffered, so without the flush a waiting script would see
        // the code late.
        std::fflush(stdout);
    });
    server.uploads().setTranscodeTime(std::chrono::milliseconds(*transcode));
    server.operators().setTokenLifetime(std::chrono::seconds(*operatorTtl));
    // number() has kept the port within 65535, so the narrowing to quint16 loses nothing.
    if (!server.listen(quint16(*port))) {
        std::fprintf(stderr, "cannot listen on port %u\n", *port);
        return 1;
    }
    server.videos().storeClip();
    QuoteHttpServer quotes;
    if (!quotes.listen(quint16(*quotePort))) {
        std::fprintf(stderr, "cannot listen on quote port %u\n", *quotePort);
        return 1;
    }
    // With port 0 the system picks the number while listening, so the addresses can be printed no
    // earlier than here.
    std::printf("server %s\n", qPrintable(server.url().toString()));
    std::printf("quote %s\n", qPrintable(quotes.url()));
    std::printf("storage %s\n", qPrintable(server.storage().url()));
    for (const QString &line : server.sessions().accounts().describe())
        std::printf("%s\n", qPrintable(line));
    for (const QString &line : server.operators().describe())
        std::printf("%s\n", qPrintable(line));
    std::printf("captcha answer %s\n", qPrintable(devCaptchaAnswer));
    // exec() blocks from here on, so lines still in the buffer would not reach a reader.
    std::fflush(stdout);
    return app.exec();
}
