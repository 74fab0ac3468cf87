/*
 * Writes and reads the framed line protocol between the app and the math worker. encode() and
 * readyFrame() build a header of space-separated words ending in the body's byte length, followed
 * by the body. Reader collects raw bytes through feed() and cuts whole frames with next(), turning
 * broken for good on any bound or format violation. request(), reply() and isReady() turn a
 * Frame's header words and body into typed values, and return nothing when any word fails the
 * strict number checks below.
 */
#include "MathProtocol.h"

#include <QList>

#include <cmath>

namespace MathProtocol {
namespace {

// Bounds width, height and depth in reply(); depth is read within [-1e6, 1e6].
constexpr double maxLength = 1e6; // pixels; far beyond any picture within the pixel budget

QByteArray number(double value)
{
    // Always three decimals and never an exponent, e.g. 1.5 gives "1.500", which realWord()
    // accepts.
    return QByteArray::number(value, 'f', 3);
}

QByteArray frame(const QByteArray &header, const QByteArray &body)
{
    // E.g. frame("ready", {}) gives "ready 0\n"; the length counts bytes of the body as given.
    return header + ' ' + QByteArray::number(body.size()) + '\n' + body;
}

// A decimal of plain digits (no sign, no blanks, no leading zero), at most `digits` long.
std::optional<quint64> unsignedWord(const QByteArray &word, int digits)
{
    // "0" alone passes but "07" does not; the digit limit keeps the value small, e.g. 9 digits
    // stay below 1e9.
    if (word.isEmpty() || word.size() > digits || (word.size() > 1 && word.at(0) == '0'))
        return std::nullopt;
    for (const char c : word)
        if (c < '0' || c > '9')
            return std::nullopt;
    return word.toULongLong();
}

// A finite decimal fraction as number() writes it, within [low, high].
std::optional<double> realWord(const QByteArray &word, double low, double high)
{
    if (word.isEmpty() || word.size() > 16)
        return std::nullopt;
    for (qsizetype i = 0; i < word.size(); ++i) {
        const char c = word.at(i);
        if (!((c >= '0' && c <= '9') || c == '.' || (c == '-' && i == 0)))
            return std::nullopt;
    }
    bool ok = false;
    const double value = word.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < low || value > high)
        return std::nullopt;
    return value;
}

std::optional<quint32> idWord(const QByteArray &word)
{
    const std::optional<quint64> id = unsignedWord(word, 10);
    // Ten digits reach 9,999,999,999, past quint32's 4,294,967,295.
    if (!id || *id > 0xFFFFFFFFu)
        return std::nullopt;
    return quint32(*id);
}

QList<QByteArray> words(const Frame &frame)
{
    // Splitting on single spaces turns two adjacent spaces into an empty word, which every number
    // reader rejects.
    return frame.header.split(' ');
}

} // namespace

QByteArray encode(const Request &request)
{
    // E.g. id 7, inline, scale 2 gives "tex 7 i 2.000 <n>\n", where n is the TeX's UTF-8 byte
    // count.
    return frame(QByteArrayLiteral("tex ") + QByteArray::number(request.id)
            + (request.display ? " d " : " i ") + number(request.scale),
        request.tex.toUtf8());
}

QByteArray encode(const Reply &reply)
{
    // A non-empty error selects an err frame, and the picture fields are not sent.
    if (!reply.error.isEmpty())
        return frame(QByteArrayLiteral("err ") + QByteArray::number(reply.id), reply.error.toUtf8());
    return frame(QByteArrayLiteral("pic ") + QByteArray::number(reply.id) + ' ' + number(reply.width) + ' '
            + number(reply.height) + ' ' + number(reply.depth),
        reply.png);
}

QByteArray readyFrame()
{
    return frame(QByteArrayLiteral("ready"), {});
}

void Reader::feed(QByteArrayView bytes)
{
    // Bytes after a break are discarded, so the buffer stops growing.
    if (!m_broken)
        m_buffer.append(bytes.data(), bytes.size());
}

std::optional<Frame> Reader::next()
{
    if (m_broken)
        return std::nullopt;
    const qsizetype end = m_buffer.indexOf('\n');
    // Without a line feed it waits, unless more than maxHeaderLength bytes have already come with
    // none, e.g. 121 bytes and no '\n' break the stream.
    if (end < 0 || end > maxHeaderLength) {
        m_broken = end > maxHeaderLength || m_buffer.size() > maxHeaderLength;
        return std::nullopt;
    }
    const QByteArray header = m_buffer.left(end);
    // Only printable ASCII is allowed; the flag set here is acted on with the checks below.
    for (const char c : header)
        if (c < ' ' || c > '~')
            m_broken = true;
    // The last word is the length. A header with no space (-1) or only a leading one (0) fails
    // space <= 0.
    const qsizetype space = header.lastIndexOf(' ');
    const std::optional<quint64> length = unsignedWord(header.mid(space + 1), 9);
    // m_maxBody comes from the constructor, so each side sets its own body bound.
    if (m_broken || space <= 0 || !length || qsizetype(*length) > m_maxBody) {
        m_broken = true;
        return std::nullopt;
    }
    // The body is incomplete: nothing is consumed, and the header is read again on the next call.
    if (m_buffer.size() < end + 1 + qsizetype(*length))
        return std::nullopt;
    Frame frame { header.left(space), m_buffer.mid(end + 1, qsizetype(*length)) };
    // Header, line feed and body are removed; any bytes left begin the next frame.
    m_buffer.remove(0, end + 1 + qsizetype(*length));
    return frame;
}

std::optional<Request> request(const Frame &frame)
{
    const QList<QByteArray> word = words(frame);
    if (word.size() != 4 || word.at(0) != "tex" || (word.at(2) != "d" && word.at(2) != "i")
        || frame.body.size() > maxRequestBody)
        return std::nullopt;
    const std::optional<quint32> id = idWord(word.at(1));
    // Scale is accepted from 0.001 up to maxScale, i.e. 8.
    const std::optional<double> scale = realWord(word.at(3), 0.001, maxScale);
    if (!id || !scale)
        return std::nullopt;
    return Request { *id, word.at(2) == "d", *scale, QString::fromUtf8(frame.body) };
}

std::optional<Reply> reply(const Frame &frame)
{
    const QList<QByteArray> word = words(frame);
    // An err frame needs a reason, since an empty error would read as a picture in Reply.
    if (word.size() == 2 && word.at(0) == "err") {
        const std::optional<quint32> id = idWord(word.at(1));
        const QString why = QString::fromUtf8(frame.body);
        if (!id || why.isEmpty())
            return std::nullopt;
        Reply answer;
        answer.id = *id;
        answer.error = why;
        return answer;
    }
    if (word.size() != 5 || word.at(0) != "pic" || frame.body.isEmpty())
        return std::nullopt;
    const std::optional<quint32> id = idWord(word.at(1));
    const std::optional<double> width = realWord(word.at(2), 0, maxLength);
    const std::optional<double> height = realWord(word.at(3), 0, maxLength);
    // Only depth may be negative, for a formula reaching below the baseline.
    const std::optional<double> depth = realWord(word.at(4), -maxLength, maxLength);
    if (!id || !width || !height || !depth)
        return std::nullopt;
    Reply answer;
    answer.id = *id;
    answer.width = *width;
    answer.height = *height;
    answer.depth = *depth;
    answer.png = frame.body;
    return answer;
}

bool isReady(const Frame &frame)
{
    // Exactly the frame readyFrame() writes: header "ready" with a zero-length body.
    return frame.header == "ready" && frame.body.isEmpty();
}

} // namespace MathProtocol
