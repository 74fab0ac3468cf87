#pragma once
#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// WebUrl::fromRecord for QML: the one check that every address from a server record (a
// cover picture, an episode's audio) passes before an Image or a player sees it.
class RecordAddress : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit RecordAddress(QObject *parent = nullptr) : QObject(parent) { }
    // The checked URL of a record's value; an empty URL for anything but such an address
    // (Image then shows nothing).
    Q_INVOKABLE static QUrl web(const QVariant &value);
};
