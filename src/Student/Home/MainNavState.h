#pragma once
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The student shell: four tabs, of which only the selected index is kept. The tab's
// screen is built afresh on every switch, so it fetches its data again.
class MainNavState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(QString currentScreen READ currentScreen NOTIFY currentIndexChanged)
    Q_PROPERTY(QStringList labels READ labels CONSTANT)
    Q_PROPERTY(QStringList icons READ icons CONSTANT)
public:
    using QObject::QObject;

    int currentIndex() const { return m_currentIndex; }
    void setCurrentIndex(int index);

    // The screen (navigator name) shown for the selected tab.
    QString currentScreen() const { return screenFor(m_currentIndex); }
    static QString screenFor(int index);
    // The tab that shows `screen`; the first tab when none does.
    static int indexOf(const QString &screen);

    QStringList labels() const;
    QStringList icons() const;

signals:
    void currentIndexChanged();

private:
    int m_currentIndex = 0;
};
