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

QUrl PDFScreenState::pageImage(int page, int width)
{
    const QSizeF points = pageSize(page);
    if (points.isEmpty() || width < 1 || !m_pictures.isValid())
        return {};
    // A bound on each side of the picture: a page of absurd proportions must neither overflow
    // the height's arithmetic nor ask for a picture of gigabytes.
    constexpr int maxSide = 4000;
    width = std::min(width, maxSide);
    const QString path = m_pictures.filePath(QStringLiteral("page-%1-%2.png").arg(page).arg(width));
    if (!QFile::exists(path)) {
        const double height = std::clamp(width * points.height() / points.width(), 1.0, double(maxSide));
        const QSize pixels(width, int(std::lround(height)));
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
        return QStringLiteral("file not found");
    case QPdfDocument::Error::InvalidFileFormat:
        return QStringLiteral("invalid file format");
    case QPdfDocument::Error::IncorrectPassword:
        return QStringLiteral("incorrect password");
    case QPdfDocument::Error::UnsupportedSecurityScheme:
        return QStringLiteral("unsupported security scheme");
    case QPdfDocument::Error::DataNotYetAvailable:
        return QStringLiteral("data not yet available");
    case QPdfDocument::Error::Unknown:
        break;
    }
    return QStringLiteral("unknown error");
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
