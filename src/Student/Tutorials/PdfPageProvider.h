#pragma once
#include <QQuickAsyncImageProvider>
#include <QString>
#include <QThreadPool>

#include <memory>

class QPdfDocument;
class QQmlEngine;

// Pictures of PDF pages for "image://pdfpage/<document>/<page>", drawn on a thread of
// their own at the size the Image asks for (its sourceSize, in device pixels), so that
// neither opening, scrolling nor zooming a document waits for a page. Qt's pixmap cache
// keeps each picture by its address and size, that is per page and width.
class PdfPageProvider : public QQuickAsyncImageProvider {
public:
    static constexpr const char *id = "pdfpage";
    // Adds the provider to `engine` unless it has it already.
    static void install(QQmlEngine *engine);

    // Makes `document` reachable under the returned name until it is withdrawn or gone: a
    // picture under way holds it, so a screen may close at any time.
    static QString publish(const std::shared_ptr<QPdfDocument> &document);
    static void withdraw(const QString &name);

    QQuickImageResponse *requestImageResponse(const QString &address, const QSize &requestedSize) override;

private:
    QThreadPool m_painters;
};
