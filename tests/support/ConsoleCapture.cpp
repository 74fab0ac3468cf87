/*
 * For as long as the object lives, Console's observer is a lambda that appends each line to
 * m_lines; the destructor resets the observer, and startingWith filters the lines by prefix.
 */
#include "ConsoleCapture.h"

#include "Library/Console.h"

ConsoleCapture::ConsoleCapture()
{
    Console::setObserver([this](const QString &line) { m_lines << line; });
}

ConsoleCapture::~ConsoleCapture()
{
    Console::setObserver({});
}

QStringList ConsoleCapture::startingWith(const QString &prefix) const
{
    QStringList matching;
    for (const QString &line : m_lines)
        if (line.startsWith(prefix))
            matching << line;
    return matching;
}
