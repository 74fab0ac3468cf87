#include "PDFScreenState.h"

#include "Library/Console.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cmath>

PDFScreenState::PDFScreenState(QObject *parent) : QObject(parent)
{
    connect(&m_document, &QPdfDocument::statusChanged, this, &PDFScreenState::update);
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
    m_view = Loading;
    emit viewChanged();
    // Loaded once the screen is drawn, so its loading view shows first.
    QTimer::singleShot(0, this, [this] {
        m_document.load(m_path);
        update();
    });
}

QUrl PDFScreenState::fileUrl() const
{
    return m_path.isEmpty() ? QUrl() : QUrl::fromLocalFile(m_path);
}

QSizeF PDFScreenState::pageSize(int page) const
{
    if (page < 0 || page >= pageCount())
        return {};
    return m_document.pagePointSize(page);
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

QUrl PDFScreenState::pageImage(int page, int width)
{
    const QSize pixels = pictureSize(pageSize(page), width);
    if (pixels.isEmpty() || !m_pictures.isValid())
        return {};
    const QString path = m_pictures.filePath(
        QStringLiteral("page-%1-%2x%3.png").arg(page).arg(pixels.width()).arg(pixels.height()));
    if (!QFile::exists(path)) {
        QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.drawImage(0, 0, m_document.render(page, pixels));
        painter.end();
        if (!picture.save(path))
            return {};
    }
    return QUrl::fromLocalFile(path);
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
    switch (m_document.status()) {
    case QPdfDocument::Status::Ready:
        view = Ready;
        break;
    case QPdfDocument::Status::Error:
        view = Failed;
        m_failure = describe(m_document.error());
        Console::line(QStringLiteral("PDF failed to load: ") + m_failure);
        break;
    default:
        view = Loading;
        break;
    }
    if (view != m_view) {
        m_view = view;
        emit viewChanged();
    }
}
