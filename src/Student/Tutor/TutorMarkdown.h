#pragma once
#include "Student/Tutor/MathRenderer.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QFont;
class QTextDocument;

// Turns a chat message (Markdown with TeX math: $...$ inline, $$...$$ display) into the
// rich text of a message bubble, in time linear in its length (md4c) and on any thread.
// Raw HTML in the message is shown as text, pictures named by the message are not loaded
// (their address is shown instead), and math is kept apart from the Markdown step so that
// its backslashes and underscores survive.
namespace TutorMarkdown {

// The longest answer shown or read aloud, in characters; the rest of a longer one is cut,
// and the note says so.
constexpr qsizetype maxAnswerLength = 64 * 1024;
QString shortenedNote();
struct Shortened {
    QString text;
    bool cut = false;
};
Shortened shortened(const QString &markdown);

// The formulas of one message drawn as pictures; those after them are shown as TeX.
constexpr qsizetype maxPictures = 1000;

struct Math {
    QString tex;
    bool display = false;
};

// The message with every math span replaced by `token` + its index + "e"; the spans in
// order. Code spans and escaped dollars are left alone.
QString extractMath(const QString &markdown, const QString &token, QList<Math> &math);

// Where a formula's picture comes from: the rendered formula, or nothing yet.
using MathLookup = std::function<std::optional<MathRenderer::Formula>(const QString &tex, bool display)>;

// Rich text (Qt's HTML subset) for a QML text view in RichText format. Each formula that
// `lookup` has is an "image://math/..." picture; one it has not (yet), or one that is not
// valid TeX, is shown as its TeX in code style. `waiting` tells whether any formula was
// not available yet (a later call may draw it). A message longer than maxAnswerLength is
// cut, with shortenedNote under it.
// `pixelRatio` is the screen's (the app's own when not given): a formula picture too large
// for it is shown as TeX.
QString toHtml(
    const QString &markdown, const MathLookup &lookup = {}, bool *waiting = nullptr, double pixelRatio = 0);

// How a formula sits in a line of text set in `font`: its picture is `height` pixels tall
// with the formula drawn `top` pixels from its top, so that the formula's baseline meets
// the text's when the picture is aligned to the middle.
struct Placement {
    int width = 0;
    int height = 0;
    double top = 0;
};
Placement placement(const MathRenderer::Formula &formula, const QFont &font);

// The picture name of a formula ("image://math/<i|d>/<height>/<top>/<TeX in base64url>") and
// back; no name but ours gives a formula.
QString imageName(const Math &math, const Placement &placement);
struct MathImage {
    Math math;
    int height = 0;
    double top = 0;
};
std::optional<MathImage> parseImageName(const QString &name);

// The text between two positions of a rendered message, each formula picture given back as
// its TeX between dollars: what a copy of that selection puts on the clipboard.
QString sourceOf(const QTextDocument &document, int start, int end);

} // namespace TutorMarkdown
