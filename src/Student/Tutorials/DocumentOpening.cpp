#include "DocumentOpening.h"

#include "DocumentFiles.h"

#include "Library/Console.h"
#include "Library/Navigator.h"
#include "Library/RestClient.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace DocumentOpening {

QCoro::Task<void> open(QString url, bool guide, std::function<bool()> stillShown)
{
    const DocumentFiles::RowTexts texts = DocumentFiles::rowTexts(guide);
    QString failure;
    try {
        const QString path = co_await DocumentFiles::createFileOfPdfUrl(url);
        const QFileInfo file(path);
        Console::line(texts.created + path);
        Console::line(QStringLiteral("File exists: ")
            + (file.exists() ? QStringLiteral("true") : QStringLiteral("false")));
        Console::line(
            QStringLiteral("File size: ") + QString::number(file.size()) + QStringLiteral(" bytes"));
        if (!stillShown()) {
            // The student has moved on: the viewer would cover another screen.
            RestClient::success(
                QCoreApplication::translate("SubjectState", "%1 saved: %2").arg(texts.title, path));
            co_return;
        }
        Console::line(QStringLiteral("viewPDF called with URL: ") + path);
        Navigator::instance()->push(QStringLiteral("PDFScreen"), { { QStringLiteral("path"), path } });
        co_return;
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    Console::line(texts.failure + failure);
    RestClient::error(QCoreApplication::translate("SubjectState", "Error loading document: %1").arg(failure));
}

} // namespace DocumentOpening
