#pragma once
#include "Library/Fetch.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The signed-in student's record as the school keeps it, read-only. `profile` holds the
// latest request; its value is the list of sections shown as cards, each a map with
// "heading" and "rows" (maps with "label" and "value").
class StudentProfileState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Fetch *profile READ profile CONSTANT)
public:
    explicit StudentProfileState(QObject *parent = nullptr);

    Fetch *profile() const { return m_profile; }

    // Requests "/student/my-profile" (the cached answer when offline).
    Q_INVOKABLE void load();

    // The three cards of a profile record.
    static QVariantList sectionsOf(const QVariantMap &record);

private:
    Fetch *m_profile;
};
