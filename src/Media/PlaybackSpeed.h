#pragma once
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The playback speed of one kind of player, remembered in the settings file's [playback]
// group under the kind's key, so that the next video or episode of that kind plays at the
// same speed. Only the offered steps are taken: a value in the file that is none of them
// reads as 1× with a console line.
class PlaybackSpeed : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Belongs to a player screen")
    Q_PROPERTY(qreal rate READ rate WRITE setRate NOTIFY rateChanged)
    // "1.5×"
    Q_PROPERTY(QString label READ label NOTIFY rateChanged)
    // "Playback speed 1.5×"
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY rateChanged)
    Q_PROPERTY(QList<qreal> steps READ steps CONSTANT)
public:
    static const QString tutorialsKey;
    static const QString podcastsKey;

    // Reads the speed remembered under `key` ("tutorialSpeed", "podcastSpeed").
    explicit PlaybackSpeed(const QString &key, QObject *parent = nullptr);

    static QList<qreal> steps();
    qreal rate() const { return m_rate; }
    // A rate that is no step is refused; a new one is written to the settings file.
    void setRate(qreal rate);
    QString label() const { return labelOf(m_rate); }
    QString accessibleName() const;

    // The next step up or down; nothing past 2× or below 0.75×.
    Q_INVOKABLE void faster();
    Q_INVOKABLE void slower();

    Q_INVOKABLE static QString labelOf(qreal rate);
    // The settings file's value under `key`, 1 when there is none or it is no step.
    static qreal remembered(const QString &key);

signals:
    void rateChanged();

private:
    void step(int by);

    QString m_key;
    qreal m_rate;
};
