#pragma once
#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The looks of a podcast subject card that come from its title: the base colour and the
// letter of the round subject icon.
class CourseCardPodcustState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QColor color READ color NOTIFY titleChanged)
    Q_PROPERTY(QString initial READ initial NOTIFY titleChanged)
public:
    using QObject::QObject;

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QColor color() const { return getColorFromTitle(m_title); }
    QString initial() const { return initialOf(m_title); }

    // The card colour of a title: purple for an empty one, otherwise the sum of its UTF-16
    // code units as given, modulo 9, picks one of nine colours (two of them alike). The
    // same title has the same colour everywhere and every time.
    static QColor getColorFromTitle(const QString &title);
    // The title's first character upper-cased (a whole surrogate pair); empty for "".
    static QString initialOf(const QString &title);

signals:
    void titleChanged();

private:
    QString m_title;
};
