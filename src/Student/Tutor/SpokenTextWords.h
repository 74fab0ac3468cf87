#pragma once
#include <QChar>
#include <QHash>
#include <QString>

// The words the spoken form says for TeX commands and symbols.
namespace SpokenTextWords {
// Command name (without its backslash) to words: Greek letters, operators, functions.
const QHash<QString, QString> &commands();
// A symbol of a formula to words; an empty word says nothing.
const QHash<QChar, QString> &symbols();
// Commands whose argument is read as it stands: text inside math, or a font change.
bool isTextCommand(const QString &name);
// Spacing and sizing commands that say nothing.
bool isSilentCommand(const QString &name);
} // namespace SpokenTextWords
