#pragma once
#include <QObject>
#include <QQuickTextDocument>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The formulas of the tutor chat as QML sees them. Taking this singleton installs the
// "image://math/..." pictures on the QML engine, so a bubble reads it before it shows
// rich text; copySelection() gives a selection back with its formulas as TeX.
class TutorMath : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Always true: a binding reads it to make sure the pictures are installed first.
    Q_PROPERTY(bool installed READ installed CONSTANT)
public:
    static TutorMath *create(QQmlEngine *engine, QJSEngine *);
    static void install(QQmlEngine *engine);

    bool installed() const { return true; }

    // Puts the text between two positions of a bubble on the clipboard, each formula as
    // "$TeX$" ("$$TeX$$" for display math); returns that text.
    Q_INVOKABLE QString copySelection(QQuickTextDocument *document, int start, int end) const;
    // The same text, for the accessible name of a bubble.
    Q_INVOKABLE QString sourceText(QQuickTextDocument *document, int start, int end) const;

private:
    // Private (an inherited constructor would be public): QML takes the object from create().
    TutorMath() = default;
};
