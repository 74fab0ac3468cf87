/*
 * Builds a minimal PDF by hand: six numbered objects (catalog, page tree, page, content stream and
 * two fonts), a cross-reference table of their byte offsets, and a trailer pointing at the
 * catalog. The file is written through QSaveFile, so the target is replaced only when every byte
 * was written and commit succeeds.
 */
#include "PdfWriter.h"

#include <QSaveFile>

namespace {

// PDF literal strings escape backslash and parentheses; Helvetica's standard
// encoding covers Latin-1, which is all the sample texts need.
QByteArray pdfString(const QString &text)
{
    QByteArray out = "(";
    for (const char c : text.toLatin1()) {
        // For example, a(b becomes (a\(b). Characters outside Latin-1 are already replaced by
        // toLatin1.
        if (c == '(' || c == ')' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + ')';
}

QByteArray pageContent(const QString &heading, const QStringList &lines)
{
    QByteArray content = "BT /F2 20 Tf 72 770 Td " + pdfString(heading) + " Tj ET\n";
    int y = 730;
    for (const QString &line : lines) {
        content += "BT /F1 12 Tf 72 " + QByteArray::number(y) + " Td " + pdfString(line) + " Tj ET\n";
        // The heading sits at y 770 and the lines start at 730, 18 points apart, with no wrapping
        // and no second page. The 42nd line would fall at −8, below the page.
        y -= 18;
    }
    return content;
}

} // namespace

bool writeSimplePdf(const QString &path, const QString &heading, const QStringList &lines)
{
    const QByteArray content = pageContent(heading, lines);
    const QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R"
        " /Resources << /Font << /F1 5 0 R /F2 6 0 R >> >> >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>",
    };

    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        offsets.append(pdf.size());
        // Object numbers come from list positions, so reordering the list breaks the "N 0 R"
        // references in the objects above.
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // Each xref entry must be exactly 20 bytes, hence the 10-digit zero-padded offsets.
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";

    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size() && file.commit();
}
