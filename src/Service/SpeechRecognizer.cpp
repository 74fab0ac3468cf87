#include "SpeechRecognizer.h"

namespace {
// Not owned: the recogniser belongs to whoever made it (main, or a test).
SpeechRecognizer *newest = nullptr;
} // namespace

SpeechRecognizer::SpeechRecognizer(QObject *parent) : QObject(parent), m_previous(newest)
{
    newest = this;
}

SpeechRecognizer::~SpeechRecognizer()
{
    if (newest == this)
        newest = m_previous;
}

SpeechRecognizer *SpeechRecognizer::shared()
{
    return newest;
}
