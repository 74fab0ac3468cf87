#pragma once
#include "TutorMarkdown.h"

#include <QString>

// The Markdown step of TutorMarkdown::toHtml: md4c reads the message (its math already
// replaced by tokens) in one pass, in time linear in its length, and the rich text is written
// as it goes. Raw HTML is text, a picture the message names becomes its address as text,
// and each token becomes its formula's picture or its TeX.
namespace TutorMarkdown {

struct HtmlMath {
    QString token;
    const QList<Math> *math = nullptr;
    MathLookup lookup;
    bool *waiting = nullptr;
    double pixelRatio = 1;
};

// The body of the bubble's rich text (Qt's HTML subset).
QString markdownHtml(const QString &prepared, const HtmlMath &math);

} // namespace TutorMarkdown
