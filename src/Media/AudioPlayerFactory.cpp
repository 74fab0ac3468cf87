#include "AudioPlayerFactory.h"

#include "QtAudioBackend.h"
#include "WindowsAudioPlayer.h"

#include <QJSEngine>

namespace {
// Not owned: each factory belongs to whoever made it (main, or a test).
AudioPlayerFactory *newest = nullptr;
} // namespace

AudioPlayerFactory::AudioPlayerFactory(BackendMaker makeBackend, QObject *parent)
    : QObject(parent), m_makeBackend(std::move(makeBackend)), m_previous(newest)
{
    if (!m_makeBackend)
        m_makeBackend = qtMultimedia;
    newest = this;
}

AudioPlayerFactory::~AudioPlayerFactory()
{
    if (newest == this)
        newest = m_previous;
    // The players (children) go now, each releasing its back end.
    qDeleteAll(findChildren<AudioPlayerInterface *>(Qt::FindDirectChildrenOnly));
}

AudioPlayerInterface *AudioPlayerFactory::createAudioPlayer()
{
    return new WindowsAudioPlayer(m_makeBackend(), this);
}

std::unique_ptr<AudioBackend> AudioPlayerFactory::qtMultimedia()
{
    return std::make_unique<QtAudioBackend>();
}

AudioPlayerFactory *AudioPlayerFactory::current()
{
    return newest;
}

AudioPlayerFactory *AudioPlayerFactory::create(QQmlEngine *, QJSEngine *)
{
    if (newest)
        QJSEngine::setObjectOwnership(newest, QJSEngine::CppOwnership);
    return newest;
}
