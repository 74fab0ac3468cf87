#pragma once
#include <QList>
#include <QString>

// Turns a chat message (Markdown with TeX math: $...$ inline, $$...$$ display) into the
// rich text of a message bubble. Raw HTML in the message is shown as text, pictures named
// by the message are not loaded (their address is shown instead), and math is kept apart
// from the Markdown step so that its backslashes and underscores survive.
namespace TutorMarkdown {

struct Math {
    QString tex;
    bool display = false;
};

// The message with every math span replaced by `token` + its index + "e"; the spans in
// order. Code spans and escaped dollars are left alone.
QString extractMath(const QString &markdown, const QString &token, QList<Math> &math);

// Rich text (Qt's HTML subset) for a QML text view in RichText format.
QString toHtml(const QString &markdown);

} // namespace TutorMarkdown
