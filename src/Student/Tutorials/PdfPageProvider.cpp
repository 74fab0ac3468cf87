#include "PdfPageProvider.h"

#include "PDFScreenState.h"

#include <QHash>
#include <QMutex>
#include <QPdfDocument>
#include <QQmlEngine>
#include <QRunnable>

#include <atomic>

namespace {

struct Published {
    QMutex lock;
    QHash<QString, std::weak_ptr<QPdfDocument>> documents;
    quint64 lastName = 0;
};

Published &published()
{
    static Published registry;
    return registry;
}

std::shared_ptr<QPdfDocument> documentNamed(const QString &name)
{
    Published &registry = published();
    const QMutexLocker locker(&registry.lock);
    return registry.documents.value(name).lock();
}

// One picture: drawn by a painter thread, handed to the view by finished().
class PageResponse : public QQuickImageResponse, public QRunnable {
public:
    PageResponse(std::shared_ptr<QPdfDocument> document, int page, int width)
        : m_document(std::move(document)), m_page(page), m_width(width)
    {
        setAutoDelete(false);
    }

    void run() override
    {
        // A page scrolled away or zoomed past before its turn is not drawn at all.
        if (!m_cancelled && m_document)
            m_picture = PDFScreenState::picture(*m_document, m_page, m_width);
        m_document.reset();
        emit finished();
    }

    void cancel() override { m_cancelled = true; }

    QQuickTextureFactory *textureFactory() const override
    {
        return QQuickTextureFactory::textureFactoryForImage(m_picture);
    }

    QString errorString() const override
    {
        return m_picture.isNull() ? QStringLiteral("no picture of page %1").arg(m_page) : QString();
    }

private:
    std::shared_ptr<QPdfDocument> m_document;
    const int m_page;
    const int m_width;
    std::atomic_bool m_cancelled { false };
    QImage m_picture;
};

} // namespace

void PdfPageProvider::install(QQmlEngine *engine)
{
    if (engine && !engine->imageProvider(QLatin1String(id)))
        engine->addImageProvider(QLatin1String(id), new PdfPageProvider);
}

QString PdfPageProvider::publish(const std::shared_ptr<QPdfDocument> &document)
{
    Published &registry = published();
    const QMutexLocker locker(&registry.lock);
    const QString name = QString::number(++registry.lastName);
    registry.documents.insert(name, document);
    return name;
}

void PdfPageProvider::withdraw(const QString &name)
{
    Published &registry = published();
    const QMutexLocker locker(&registry.lock);
    registry.documents.remove(name);
}

QQuickImageResponse *PdfPageProvider::requestImageResponse(const QString &address, const QSize &requestedSize)
{
    // "<document>/<page>"; anything else draws nothing.
    const QStringList parts = address.split(QLatin1Char('/'));
    bool pageOk = false;
    const int page = parts.size() == 2 ? parts.at(1).toInt(&pageOk) : -1;
    auto *response = new PageResponse(
        pageOk ? documentNamed(parts.at(0)) : nullptr, page, std::max(requestedSize.width(), 1));
    m_painters.start(response);
    return response;
}
