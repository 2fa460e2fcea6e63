// The packet codec and the envelope reader: one input is a sequence of
// frames, each one binary message on one channel's codec. Every envelope that
// comes out is read as callers read it and must survive the way back out.
#include "core/link/NetSocketMessage.h"
#include "core/link/PacketCodec.h"
#include "devserver/PacketWriter.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzSupport.h"

using fuzzSupport::require;

namespace {

void readAsCallersDo(const NetSocketMessage &message)
{
    (void)message.toString();
    (void)replyErrorText(message);
    if (message.Body)
        (void)decodeBody(*message.Body);

    // What the client would send with the same fields reads back the same.
    NetSocketMessage out;
    out.DoAction = message.DoAction;
    out.Code = message.Code;
    out.Body = message.Body;
    out.ClientRequestID = message.ClientRequestID;
    PacketCodec codec;
    QList<NetSocketMessage> back;
    for (const QByteArray &packet : PacketWriter::split(7, encodeOutgoing(out), 4096))
        back += codec.decodePacket(packet);
    require(back.size() == 1, "an envelope the client writes decodes again");
    const NetSocketMessage &again = back.first();
    require(again.DoAction == out.DoAction, "DoAction survives the way out");
    require(again.Code == out.Code, "Code survives the way out");
    require(again.ClientRequestID == out.ClientRequestID, "ClientRequestID survives the way out");
    // A null Body is written as null and reads back as absent.
    const bool bodyPresent = out.Body && !out.Body->isNull();
    require(bool(again.Body) == bodyPresent, "Body presence survives the way out");
    if (bodyPresent)
        require(*again.Body == *out.Body, "Body survives the way out");
    require(codec.pendingCount() == 0, "a complete message leaves nothing waiting");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzSupport::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in(data, size);
    PacketCodec codec;
    while (!in.atEnd()) {
        const QByteArrayView frame = in.frame();
        for (const NetSocketMessage &message : codec.decodePacket(frame.toByteArray()))
            readAsCallersDo(message);
    }
    return 0;
}
