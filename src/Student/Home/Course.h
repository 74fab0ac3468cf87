#pragma once
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The record behind one subject card, made by the subject lists and handed on to the
// screens they open. Immutable once made.
class Course {
    Q_GADGET
    QML_VALUE_TYPE(course)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle CONSTANT)
    Q_PROPERTY(int progress READ progress CONSTANT)
    Q_PROPERTY(qint64 id READ id CONSTANT)
public:
    Course() = default;
    Course(QString title, QString subtitle, int progress, qint64 id)
        : m_title(std::move(title)), m_subtitle(std::move(subtitle)), m_progress(progress), m_id(id)
    {
    }

    // A subject record of "/student/subject-list" as a card: a missing name reads
    // "Unknown Course", missing counts read 0. Throws std::runtime_error on a value of the
    // wrong type, which fails the whole list.
    static Course fromSubjectRecord(const QVariant &record);
    // exams * 100 / tutorials truncated towards zero, 0 for no tutorials, within int.
    static int progressOf(qint64 exams, qint64 tutorials);

    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }
    // Completion percentage; not capped at 100.
    int progress() const { return m_progress; }
    qint64 id() const { return m_id; }

    bool operator==(const Course &) const = default;

private:
    QString m_title;
    QString m_subtitle;
    int m_progress = 0;
    qint64 m_id = 0;
};
