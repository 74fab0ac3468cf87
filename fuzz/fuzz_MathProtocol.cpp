// The frames between the app and its math worker, read by both sides. Whatever the bytes
// and however they are split, the reader keeps within its bounds, stops for good once
// broken, and every frame it gives is one that encodes back to the same bytes.
#include "FuzzInput.h"
#include "Student/Tutor/MathProtocol.h"

namespace {

// The frame as it stood in the stream.
QByteArray written(const MathProtocol::Frame &frame)
{
    return frame.header + ' ' + QByteArray::number(frame.body.size()) + '\n' + frame.body;
}

void checkFrame(const MathProtocol::Frame &frame)
{
    if (const auto request = MathProtocol::request(frame)) {
        const QByteArray again = MathProtocol::encode(*request);
        MathProtocol::Reader reader(MathProtocol::maxRequestBody);
        reader.feed(again);
        const auto back = reader.next();
        FuzzInput::require(back && MathProtocol::request(*back), "request reads back");
        FuzzInput::require(
            MathProtocol::encode(*MathProtocol::request(*back)) == again, "request round trip");
    }
    if (const auto reply = MathProtocol::reply(frame)) {
        FuzzInput::require(reply->error.isEmpty() != reply->png.isEmpty(), "a picture or an error");
        const QByteArray again = MathProtocol::encode(*reply);
        MathProtocol::Reader reader(MathProtocol::maxReplyBody);
        reader.feed(again);
        const auto back = reader.next();
        FuzzInput::require(back && MathProtocol::reply(*back), "reply reads back");
        FuzzInput::require(MathProtocol::encode(*MathProtocol::reply(*back)) == again, "reply round trip");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input = FuzzInput::bytes(data, size);
    // The first byte picks where the stream is cut into pieces; a small body bound makes
    // the bound reachable.
    const qsizetype piece = input.isEmpty() ? 1 : 1 + quint8(input.at(0)) % 64;
    MathProtocol::Reader reader(4096);
    QByteArray given;
    QByteArray read;
    for (qsizetype at = 1; at < input.size(); at += piece) {
        const QByteArray chunk = input.mid(at, piece);
        reader.feed(chunk);
        given += chunk;
        while (const auto frame = reader.next()) {
            FuzzInput::require(frame->header.size() <= MathProtocol::maxHeaderLength, "header bound");
            FuzzInput::require(frame->body.size() <= 4096, "body bound");
            read += written(*frame);
            checkFrame(*frame);
        }
        if (reader.broken())
            break;
    }
    // The frames read are the stream's beginning, byte for byte.
    FuzzInput::require(given.startsWith(read), "frames are the stream", QString::fromLatin1(read.toHex()));
    if (reader.broken()) {
        reader.feed(QByteArrayLiteral("ready 0\n"));
        FuzzInput::require(!reader.next(), "broken for good");
    }
    return 0;
}
