#pragma once

#include <QString>
#include <QStringList>

// Writes a one-page A4 PDF with a heading and lines of plain text in Helvetica.
// Enough for the tutorials' sample documents, without a GUI toolkit on the server.
bool writeSimplePdf(const QString &path, const QString &heading, const QStringList &lines);
