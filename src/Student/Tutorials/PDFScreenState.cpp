#include "PDFScreenState.h"

#include "PdfPageProvider.h"

#include "Library/Console.h"

#include <QPainter>
#include <QQmlEngine>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

// The last holder may be a painter thread; the document belongs to this one.
void deleteOnItsThread(QPdfDocument *document)
{
    if (document->thread() == QThread::currentThread())
        delete document;
    else
        document->deleteLater();
}

} // namespace

PDFScreenState::PDFScreenState(QObject *parent)
    : QObject(parent), m_document(new QPdfDocument, deleteOnItsThread)
{
    m_published = PdfPageProvider::publish(m_document);
    connect(m_document.get(), &QPdfDocument::statusChanged, this, &PDFScreenState::update);
}

PDFScreenState::~PDFScreenState()
{
    PdfPageProvider::withdraw(m_published);
}

void PDFScreenState::componentComplete()
{
    PdfPageProvider::install(qmlEngine(this));
}

void PDFScreenState::setPath(const QString &path)
{
    if (path == m_path && m_view != NoFile)
        return;
    m_path = path;
    emit pathChanged();
    Console::line(QStringLiteral("========== PDFScreen initState =========="));
    Console::line(QStringLiteral("PDF Path: ") + path);
    Console::line(QStringLiteral("Platform: windows"));
    if (path.isEmpty()) {
        m_view = NoFile;
        emit viewChanged();
        return;
    }
    m_passwordTried = false;
    load();
}

void PDFScreenState::load()
{
    m_view = Loading;
    emit viewChanged();
    // Loaded once the screen is drawn, so its loading view shows first.
    QTimer::singleShot(0, this, [this] {
        m_document->load(m_path);
        update();
    });
}

void PDFScreenState::openWithPassword(const QString &password)
{
    if (m_view != Password)
        return;
    m_passwordTried = true;
    m_document->setPassword(password);
    load();
}

QUrl PDFScreenState::fileUrl() const
{
    return m_path.isEmpty() ? QUrl() : QUrl::fromLocalFile(m_path);
}

QSizeF PDFScreenState::pageSize(int page) const
{
    if (page < 0 || page >= pageCount())
        return {};
    return m_document->pagePointSize(page);
}

QSize PDFScreenState::pictureSize(const QSizeF &points, int width)
{
    if (!std::isfinite(points.width()) || !std::isfinite(points.height()) || points.isEmpty() || width < 1)
        return {};
    // Past these shapes one side is a single pixel anyway.
    const double aspect
        = std::clamp(points.height() / points.width(), 1.0 / maxPictureSide, double(maxPictureSide));
    double wide = std::min(width, maxPictureWidth);
    double high = wide * aspect;
    // Shrunk to the budget, keeping the page's shape as far as one pixel allows.
    const double shrink
        = std::min({ 1.0, std::sqrt(maxPicturePixels / (wide * high)), maxPictureSide / high });
    wide *= shrink;
    high *= shrink;
    return { std::clamp(qRound(wide), 1, maxPictureWidth), std::clamp(qRound(high), 1, maxPictureSide) };
}

QUrl PDFScreenState::pageSource(int page) const
{
    if (page < 0 || page >= pageCount())
        return {};
    return QUrl(
        QStringLiteral("image://%1/%2/%3").arg(QLatin1String(PdfPageProvider::id), m_published).arg(page));
}

QImage PDFScreenState::picture(QPdfDocument &document, int page, int width)
{
    if (page < 0 || page >= document.pageCount())
        return {};
    const QSize pixels = pictureSize(document.pagePointSize(page), width);
    if (pixels.isEmpty())
        return {};
    // Pages are drawn on a transparent ground; a page is white paper.
    QImage picture(pixels, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.drawImage(0, 0, document.render(page, pixels));
    painter.end();
    return picture;
}

QString PDFScreenState::describe(QPdfDocument::Error error)
{
    switch (error) {
    case QPdfDocument::Error::None:
        return {};
    case QPdfDocument::Error::FileNotFound:
        return tr("file not found");
    case QPdfDocument::Error::InvalidFileFormat:
        return tr("invalid file format");
    case QPdfDocument::Error::IncorrectPassword:
        return tr("incorrect password");
    case QPdfDocument::Error::UnsupportedSecurityScheme:
        return tr("unsupported security scheme");
    case QPdfDocument::Error::DataNotYetAvailable:
        return tr("data not yet available");
    case QPdfDocument::Error::Unknown:
        break;
    }
    return tr("unknown error");
}

void PDFScreenState::update()
{
    if (m_path.isEmpty())
        return;
    View view = Loading;
    QString reason;
    switch (m_document->status()) {
    case QPdfDocument::Status::Ready:
        // A damaged file may open without a single page.
        view = m_document->pageCount() > 0 ? Ready : Failed;
        reason = QStringLiteral("no pages");
        break;
    case QPdfDocument::Status::Error:
        view = m_document->error() == QPdfDocument::Error::IncorrectPassword ? Password : Failed;
        reason = describe(m_document->error());
        if (reason.isEmpty())
            reason = QStringLiteral("no reason given");
        break;
    default:
        view = Loading;
        break;
    }
    if (view == m_view)
        return;
    if (view == Failed) {
        m_failure = tr("This document could not be opened.");
        Console::line(QStringLiteral("PDF failed to load: ") + reason);
    } else if (view == Password) {
        Console::line(QStringLiteral("PDF needs a password: ") + reason);
    }
    m_view = view;
    emit viewChanged();
}
