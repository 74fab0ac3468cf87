#pragma once
#include "AudioBackend.h"
#include "AudioPlayerInterface.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class QJSEngine;
class QQmlEngine;

// Makes the audio players of the screens and owns them. One is made at start-up, beside
// the QML engine and outliving it, and handed to QML as the singleton AudioPlayerFactory:
// players still alive when it goes are deleted with it, so every Qt Multimedia pipeline is
// gone before the application object. Tests make their own with a fake back end.
class AudioPlayerFactory : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using BackendMaker = std::function<std::unique_ptr<AudioBackend>()>;

    // Players over `makeBackend`'s back ends (qtMultimedia in the app). The newest living
    // factory is the one QML gets. Not default-constructible, so that QML never makes one
    // of its own.
    explicit AudioPlayerFactory(BackendMaker makeBackend, QObject *parent = nullptr);
    ~AudioPlayerFactory() override;

    // A new, independent player with a back end of its own, owned by this factory until
    // its user deletes it (after dispose()).
    AudioPlayerInterface *createAudioPlayer();

    // The app's back end: Qt Multimedia.
    static std::unique_ptr<AudioBackend> qtMultimedia();

    // The factory made at start-up (the newest living one); nullptr when there is none.
    static AudioPlayerFactory *current();
    static AudioPlayerFactory *create(QQmlEngine *, QJSEngine *);

private:
    BackendMaker m_makeBackend;
    AudioPlayerFactory *m_previous;
};
