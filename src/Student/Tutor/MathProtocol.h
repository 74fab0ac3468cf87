#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// The frames between the app and its math worker (the kestrune-math program) on the
// worker's standard input and output. A frame is one header line of ASCII words, the last
// of which is the length of the body that follows the line feed:
//   app to worker:  "tex <id> <d|i> <scale> <length>\n" + the TeX in UTF-8
//   worker to app:  "ready <length>\n" + nothing, once the engine has loaded
//                   "pic <id> <width> <height> <depth> <length>\n" + the picture as PNG
//                   "err <id> <length>\n" + why, in UTF-8
// Lengths in pixels for a 16 px font; the picture is drawn at `scale` device pixels a pixel.
// Both sides hold the other to the bounds below: a header or body past them, or a header
// that does not read, breaks the stream, and the reader stops for good.
namespace MathProtocol {

constexpr qsizetype maxHeaderLength = 120;
// TeX of up to 5,000 characters in UTF-8, with room to spare.
constexpr qsizetype maxRequestBody = 64 * 1024;
// A picture of 4 megapixels as PNG, with room for an incompressible one.
constexpr qsizetype maxReplyBody = 24 * 1024 * 1024;
constexpr double maxScale = 8;

struct Request {
    quint32 id = 0;
    bool display = false;
    double scale = 1;
    QString tex;
};

struct Reply {
    quint32 id = 0;
    QString error; // empty for a picture
    double width = 0;
    double height = 0;
    double depth = 0;
    QByteArray png;
};

QByteArray encode(const Request &request);
QByteArray encode(const Reply &reply);
QByteArray readyFrame();

struct Frame {
    QByteArray header; // without its line feed
    QByteArray body;
};

// Splits a byte stream into frames, whatever pieces it arrives in.
class Reader {
public:
    explicit Reader(qsizetype maxBody) : m_maxBody(maxBody) { }
    void feed(QByteArrayView bytes);
    // The next whole frame, if one has arrived.
    std::optional<Frame> next();
    // The stream broke a bound or a rule; nothing more is read from it.
    bool broken() const { return m_broken; }

private:
    qsizetype m_maxBody;
    QByteArray m_buffer;
    bool m_broken = false;
};

// A frame's meaning; nothing when it is not such a frame or does not read.
std::optional<Request> request(const Frame &frame);
std::optional<Reply> reply(const Frame &frame);
bool isReady(const Frame &frame);

} // namespace MathProtocol
