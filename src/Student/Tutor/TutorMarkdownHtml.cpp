/*
 * Turns the Markdown left after math extraction into Qt rich text. markdownHtml hands the UTF-8
 * source to md4c, whose block, span and text callbacks drive one Writer that appends tags to its
 * html string. The Writer keeps state across callbacks. The open heading level sets both the
 * closing tag and the font formulas are measured against. The depth inside a picture's description
 * suppresses all output. The start and content count of the current paragraph or heading let a
 * lone display formula be centred. Placeholders in normal text are swapped back for formula
 * pictures or TeX.
 */
#include "TutorMarkdownHtml.h"

#include <QCoreApplication>
#include <QFont>

#include <md4c.h>

namespace TutorMarkdown {
namespace {

const QString codeStyle = QStringLiteral("background-color:#f5f5f5; font-family:'monospace';");

QFont fontFor(int heading)
{
    QFont font(QStringLiteral("PT Sans"));
    // Headings 1 to 3 get 20, 18 and 16 pixels in bold, the sizes enterBlock gives their tags;
    // everything else is the plain 16-pixel body size.
    font.setPixelSize(heading >= 1 && heading <= 3 ? 22 - 2 * heading : 16);
    font.setBold(heading >= 1 && heading <= 3);
    return font;
}

class Writer {
public:
    explicit Writer(const HtmlMath &math) : m_math(math) { }

    QString html;

    int enterBlock(MD_BLOCKTYPE type, void *detail)
    {
        switch (type) {
        case MD_BLOCK_QUOTE:
            html += QStringLiteral("<blockquote>");
            break;
        case MD_BLOCK_UL:
            html += QStringLiteral("<ul>");
            break;
        case MD_BLOCK_OL:
            // The list keeps its first number, so a list written from "3." starts at 3.
            html += QStringLiteral("<ol start=\"%1\">").arg(static_cast<MD_BLOCK_OL_DETAIL *>(detail)->start);
            break;
        case MD_BLOCK_LI: {
            const auto *item = static_cast<MD_BLOCK_LI_DETAIL *>(detail);
            html += QStringLiteral("<li>");
            // A task item shows an empty box when its mark is a space and a ticked box for any
            // other mark.
            if (item->is_task)
                html += item->task_mark == ' ' ? QStringLiteral("\u2610 ") : QStringLiteral("\u2611 ");
            break;
        }
        case MD_BLOCK_HR:
            html += QStringLiteral("<hr/>");
            break;
        case MD_BLOCK_H:
            // The level is kept until leaveBlock so the same tag is closed and formulas inside are
            // measured against the heading's font.
            m_heading = int(static_cast<MD_BLOCK_H_DETAIL *>(detail)->level);
            startLeaf();
            html += m_heading <= 3
                ? QStringLiteral("<h%1 style=\"color:#1a73e8; font-weight:700; font-size:%2px; "
                                 "margin-top:0px; margin-bottom:8px;\">")
                      .arg(m_heading)
                      .arg(22 - 2 * m_heading)
                : QStringLiteral("<p style=\"font-weight:700; margin-top:0px; margin-bottom:8px;\">");
            break;
        case MD_BLOCK_CODE:
            html += QStringLiteral("<pre style=\"background-color:#f5f5f5;\">");
            break;
        case MD_BLOCK_P:
            startLeaf();
            html += QStringLiteral("<p style=\"margin-top:0px; margin-bottom:8px;\">");
            break;
        case MD_BLOCK_TABLE:
            html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">");
            break;
        case MD_BLOCK_TR:
            html += QStringLiteral("<tr>");
            break;
        case MD_BLOCK_TH:
        case MD_BLOCK_TD:
            html += type == MD_BLOCK_TH ? QStringLiteral("<th>") : QStringLiteral("<td>");
            break;
        default: // the document, a table's head and body, raw HTML (never: it is text here)
            break;
        }
        return 0;
    }

    int leaveBlock(MD_BLOCKTYPE type, void *)
    {
        switch (type) {
        case MD_BLOCK_QUOTE:
            html += QStringLiteral("</blockquote>");
            break;
        case MD_BLOCK_UL:
            html += QStringLiteral("</ul>");
            break;
        case MD_BLOCK_OL:
            html += QStringLiteral("</ol>");
            break;
        case MD_BLOCK_LI:
            html += QStringLiteral("</li>");
            break;
        case MD_BLOCK_H:
            endLeaf();
            html += m_heading <= 3 ? QStringLiteral("</h%1>").arg(m_heading) : QStringLiteral("</p>");
            m_heading = 0;
            break;
        case MD_BLOCK_CODE:
            html += QStringLiteral("</pre>");
            break;
        case MD_BLOCK_P:
            endLeaf();
            html += QStringLiteral("</p>");
            break;
        case MD_BLOCK_TABLE:
            html += QStringLiteral("</table>");
            break;
        case MD_BLOCK_TR:
            html += QStringLiteral("</tr>");
            break;
        case MD_BLOCK_TH:
        case MD_BLOCK_TD:
            html += type == MD_BLOCK_TH ? QStringLiteral("</th>") : QStringLiteral("</td>");
            break;
        default:
            break;
        }
        return 0;
    }

    int enterSpan(MD_SPANTYPE type, void *detail)
    {
        // endLeaf centres only when the count is exactly 1, so adding two for any span rules
        // centring out.
        m_leafPieces += 2; // a span makes the paragraph more than its formula
        // Inside an image's description only nested images change the depth, so the matching
        // leaveSpan brings it back to zero; nothing is written meanwhile.
        if (m_picture > 0) {
            m_picture += type == MD_SPAN_IMG;
            return 0;
        }
        switch (type) {
        case MD_SPAN_EM:
            html += QStringLiteral("<i>");
            break;
        case MD_SPAN_STRONG:
            html += QStringLiteral("<b>");
            break;
        case MD_SPAN_A:
            html += QStringLiteral("<a href=\"%1\">")
                        .arg(attribute(static_cast<MD_SPAN_A_DETAIL *>(detail)->href));
            break;
        case MD_SPAN_IMG:
            // Never loaded: its address is shown, its description left out.
            ++m_picture;
            // The picture's escaped address is shown as text; its description is swallowed by the
            // m_picture check in text.
            html += QCoreApplication::translate("TutorMarkdown", "[image: %1]")
                        .arg(attribute(static_cast<MD_SPAN_IMG_DETAIL *>(detail)->src));
            break;
        case MD_SPAN_CODE:
            html += QStringLiteral("<code style=\"%1\">").arg(codeStyle);
            break;
        case MD_SPAN_DEL:
            html += QStringLiteral("<s>");
            break;
        case MD_SPAN_U:
            html += QStringLiteral("<u>");
            break;
        default:
            break;
        }
        return 0;
    }

    int leaveSpan(MD_SPANTYPE type, void *)
    {
        if (m_picture > 0) {
            m_picture -= type == MD_SPAN_IMG;
            return 0;
        }
        switch (type) {
        case MD_SPAN_EM:
            html += QStringLiteral("</i>");
            break;
        case MD_SPAN_STRONG:
            html += QStringLiteral("</b>");
            break;
        case MD_SPAN_A:
            html += QStringLiteral("</a>");
            break;
        case MD_SPAN_CODE:
            html += QStringLiteral("</code>");
            break;
        case MD_SPAN_DEL:
            html += QStringLiteral("</s>");
            break;
        case MD_SPAN_U:
            html += QStringLiteral("</u>");
            break;
        default:
            break;
        }
        return 0;
    }

    int text(MD_TEXTTYPE type, const MD_CHAR *text, MD_SIZE size)
    {
        if (m_picture > 0)
            return 0;
        // md4c works on the UTF-8 made in markdownHtml, so each piece is decoded back from UTF-8.
        const QString piece = QString::fromUtf8(text, qsizetype(size));
        switch (type) {
        case MD_TEXT_NULLCHAR:
            html += QChar::ReplacementCharacter;
            break;
        case MD_TEXT_BR:
            html += QStringLiteral("<br/>");
            break;
        case MD_TEXT_SOFTBR:
            html += u' ';
            break;
        case MD_TEXT_ENTITY: // checked by md4c: "&name;" or "&#digits;"
            // An entity is written raw for the viewer to decode, and counts as content.
            html += piece;
            ++m_leafPieces;
            break;
        case MD_TEXT_NORMAL:
            normalText(piece);
            break;
        default: // code, and raw HTML shown as text
            html += piece.toHtmlEscaped();
            m_leafPieces += !piece.trimmed().isEmpty();
            break;
        }
        return 0;
    }

private:
    QString attribute(const MD_ATTRIBUTE &attribute) const
    {
        // Escaping keeps a quote in a link or image address from ending the attribute it is
        // written into.
        return QString::fromUtf8(attribute.text, qsizetype(attribute.size)).toHtmlEscaped();
    }

    void startLeaf()
    {
        // Called before the opening tag is appended, so m_leafStart is the index of its '<'.
        m_leafStart = html.size();
        m_leafPieces = 0;
        m_leafDisplay = false;
    }

    // Display math alone in its paragraph is centred.
    void endLeaf()
    {
        // The attribute goes right after the tag name: two characters past '<' for "<p", three for
        // "<h1" to "<h3", giving <p align="center" style=...>. leaveBlock calls this before
        // resetting m_heading, which that offset needs.
        if (m_leafPieces == 1 && m_leafDisplay && m_leafStart >= 0)
            html.insert(
                m_leafStart + 2 + (m_heading > 0 && m_heading <= 3), QStringLiteral(" align=\"center\""));
        m_leafStart = -1;
    }

    // Text with the math tokens in it replaced by their formulas.
    void normalText(const QString &piece)
    {
        const QString &token = m_math.token;
        qsizetype from = 0;
        // Every occurrence of the token is examined; a match counts only with digits after it,
        // then an 'e', and an index below the span count. Anything else, such as the token
        // followed by "12x", stays text and the search resumes one character on.
        for (qsizetype at = token.isEmpty() ? -1 : piece.indexOf(token); at >= 0;
             at = piece.indexOf(token, at + 1)) {
            qsizetype end = at + token.size();
            while (end < piece.size() && piece.at(end) >= u'0' && piece.at(end) <= u'9')
                ++end;
            bool isNumber = false;
            const qsizetype index
                = QStringView(piece).mid(at + token.size(), end - at - token.size()).toLongLong(&isNumber);
            if (!isNumber || index >= m_math.math->size() || end >= piece.size() || piece.at(end) != u'e')
                continue;
            // Text before the placeholder is written, then the formula, and the search resumes
            // after the 'e': with token T, "a T3e b" writes "a ", formula 3 and " b".
            plainText(QStringView(piece).mid(from, at - from));
            formula(index);
            from = end + 1;
            at = end;
        }
        plainText(QStringView(piece).mid(from));
    }

    void plainText(QStringView text)
    {
        html += text.toString().toHtmlEscaped();
        // Blank text does not count, so spaces around a lone display formula do not stop it being
        // centred.
        m_leafPieces += !text.trimmed().isEmpty();
    }

    // A formula's picture when the lookup has it, else its TeX as code (a selection then
    // copies the TeX itself). Formulas past maxPictures in one message stay TeX.
    void formula(qsizetype index)
    {
        const Math &math = m_math.math->at(index);
        // Each formula is one piece; m_leafDisplay keeps the kind of the latest formula.
        ++m_leafPieces;
        m_leafDisplay = math.display;
        // The lookup is asked only for the first maxPictures formulas; a missing result sets
        // *waiting so a later call can draw it.
        const bool drawn = m_math.lookup && index < maxPictures;
        const std::optional<MathRenderer::Formula> found
            = drawn ? m_math.lookup(math.tex, math.display) : std::nullopt;
        if (drawn && !found && m_math.waiting)
            *m_math.waiting = true;
        // A formula that failed to render, or would be too large at this pixel ratio, falls back
        // to TeX.
        if (found && found->ok() && found->fits(m_math.pixelRatio)) {
            // Measured against the enclosing heading's font, or the body font, so the formula's
            // baseline meets the surrounding text.
            const Placement place = placement(*found, fontFor(m_heading));
            html += QStringLiteral(
                "<img src=\"%1\" width=\"%2\" height=\"%3\" style=\"vertical-align: middle;\" />")
                        .arg(imageName(math, place))
                        .arg(place.width)
                        .arg(place.height);
            return;
        }
        // The two-argument arg fills both placeholders in one pass, so a %1 inside the TeX is not
        // replaced again.
        html += QStringLiteral("<code style=\"%1\">%2</code>").arg(codeStyle, math.tex.toHtmlEscaped());
    }

    // Borrowed: the HtmlMath and the span list it points to must outlive the Writer, as they do in
    // markdownHtml.
    const HtmlMath &m_math;
    int m_heading = 0;
    int m_picture = 0; // inside a picture's description
    // -1 when no paragraph or heading is open; endLeaf then inserts nothing.
    qsizetype m_leafStart = -1;
    int m_leafPieces = 0;
    bool m_leafDisplay = false;
};

} // namespace

QString markdownHtml(const QString &prepared, const HtmlMath &math)
{
    Writer writer(math);
    writer.html.reserve(prepared.size() * 2);
    MD_PARSER parser {};
    parser.abi_version = 0;
    // The GitHub dialect adds tables, strikethrough and task lists; MD_FLAG_NOHTML makes raw HTML
    // arrive as text, which the Writer escapes.
    parser.flags = MD_DIALECT_GITHUB | MD_FLAG_NOHTML;
    // Captureless lambdas convert to the plain function pointers md4c takes, and the Writer comes
    // back through the user-data pointer; every callback returns 0, which lets parsing go on.
    parser.enter_block = [](MD_BLOCKTYPE type, void *detail, void *self) {
        return static_cast<Writer *>(self)->enterBlock(type, detail);
    };
    parser.leave_block = [](MD_BLOCKTYPE type, void *detail, void *self) {
        return static_cast<Writer *>(self)->leaveBlock(type, detail);
    };
    parser.enter_span = [](MD_SPANTYPE type, void *detail, void *self) {
        return static_cast<Writer *>(self)->enterSpan(type, detail);
    };
    parser.leave_span = [](MD_SPANTYPE type, void *detail, void *self) {
        return static_cast<Writer *>(self)->leaveSpan(type, detail);
    };
    parser.text = [](MD_TEXTTYPE type, const MD_CHAR *text, MD_SIZE size, void *self) {
        return static_cast<Writer *>(self)->text(type, text, size);
    };
    const QByteArray source = prepared.toUtf8();
    md_parse(source.constData(), MD_SIZE(source.size()), &parser, &writer);
    return writer.html;
}

} // namespace TutorMarkdown
