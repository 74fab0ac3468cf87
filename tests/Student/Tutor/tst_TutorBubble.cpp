/*
 * Loads a TutorBubble in a QML window, using HTML from TutorMarkdown::toHtml whose formulas are
 * drawn synchronously through MathRenderer::renderNow. It finds the bubble's text item by object
 * name and waits until its text document holds both formula images. It then selects all and sends
 * the copy shortcut, expecting the clipboard to carry the original Markdown with its
 * dollar-delimited TeX.
 */
#include "TestQml.h"

#include "Student/Tutor/MathRenderer.h"
#include "Student/Tutor/TutorMarkdown.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QQuickWindow>
#include <QtTest>

// A tutor bubble with drawn formulas: the pictures load from our provider, and Ctrl+C on
// a selection puts the TeX on the clipboard.
class TestTutorBubble : public QObject {
    Q_OBJECT
private slots:
    void formulasDrawnAndCopiedAsTex()
    {
        const auto drawn = [](const QString &tex, bool display) {
            // renderNow waits for each formula, so toHtml gets pictures rather than code
            // fallbacks; the result is wrapped in an optional to fit the renderer callback.
            return std::optional(MathRenderer::instance()->renderNow(tex, display));
        };
        const QString html = TutorMarkdown::toHtml(QStringLiteral("So $x^2$ and $$y = 1$$."), drawn);

        QQmlApplicationEngine engine;
        TestQml::prepare(engine);
        // The required html property must be set before loadData so that it is filled when the
        // Window is created.
        engine.setInitialProperties({ { QStringLiteral("html"), html } });
        engine.loadData("import QtQuick\n"
                        "import Kestrune\n"
                        "Window {\n"
                        "    id: root\n"
                        "    required property string html\n"
                        "    width: 500; height: 200; visible: true\n"
                        "    TutorBubble {\n"
                        "        isUser: false; hasText: true; html: root.html\n"
                        "        hasImage: false; imageSource: \"\"; maxWidth: 480\n"
                        "    }\n"
                        "}\n");
        QCOMPARE(engine.rootObjects().size(), 1);
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        QVERIFY(window);
        QQuickItem *body = named(window->contentItem(), QStringLiteral("messageText"));
        QVERIFY(body);
        // The bubble's text item exposes its QTextDocument, and the formula pictures load into
        // that document as image resources.
        QTextDocument *document
            = body->property("textDocument").value<QQuickTextDocument *>()->textDocument();

        // Both pictures come from the provider.
        const auto pictures = [&] {
            int loaded = 0;
            for (const QString &name : { imageName(html, 0), imageName(html, 1) }) {
                const QVariant picture = document->resource(QTextDocument::ImageResource, QUrl(name));
                // A resource counts only when it is a non-null image, and QTRY retries the count
                // until both pictures are in.
                loaded += picture.canConvert<QImage>() && !picture.value<QImage>().isNull();
            }
            return loaded;
        };
        QTRY_COMPARE(pictures(), 2);

        body->forceActiveFocus();
        QMetaObject::invokeMethod(body, "selectAll");
        // Copy goes through the window's key handling, as a user's shortcut would, and the
        // expected text is exactly the toHtml input, dollars included.
        QTest::keySequence(window, QKeySequence::Copy);
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("So $x^2$ and $$y = 1$$."));
    }

private:
    static QQuickItem *named(QQuickItem *item, const QString &name)
    {
        // Depth-first search that returns the first item, the start item included, whose
        // objectName matches, or null when none does.
        if (item->objectName() == name)
            return item;
        for (QQuickItem *child : item->childItems())
            if (QQuickItem *found = named(child, name))
                return found;
        return nullptr;
    }

    static QString imageName(const QString &html, int n)
    {
        static const QRegularExpression img(QStringLiteral("<img[^>]*src=\"([^\"]*)\""));
        auto it = img.globalMatch(html);
        // Skips n matches and returns the src of the next one. With n = 1 and two images this is
        // the second picture's name; with fewer than n + 1 images it is an empty string.
        for (int i = 0; i < n && it.hasNext(); ++i)
            it.next();
        return it.hasNext() ? it.next().captured(1) : QString();
    }
};

QTEST_MAIN(TestTutorBubble)
#include "tst_TutorBubble.moc"
