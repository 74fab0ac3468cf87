#pragma once
#include "Library/JsonRecord.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The step between a tutorial (or podcast episode) and its exam: shows the exam's
// parameters from the record, holds the chosen exam type for the life of the screen, and
// asks the school for a new exam on every start.
class StartYourExamState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(JsonRecord tutorial READ tutorial WRITE setTutorial NOTIFY tutorialChanged)
    Q_PROPERTY(QString examType READ examType WRITE setExamType NOTIFY examTypeChanged)
    Q_PROPERTY(QStringList examTypes READ examTypes CONSTANT)
    Q_PROPERTY(int examTypeIndex READ examTypeIndex NOTIFY examTypeChanged)
    Q_PROPERTY(QString subjectName READ subjectName NOTIFY tutorialChanged)
    Q_PROPERTY(QString allowedTime READ allowedTime NOTIFY tutorialChanged)
    Q_PROPERTY(QString questionCount READ questionCount NOTIFY tutorialChanged)
    Q_PROPERTY(QString totalMarks READ totalMarks NOTIFY tutorialChanged)
    Q_PROPERTY(bool creating READ creating NOTIFY creatingChanged)
public:
    using QObject::QObject;

    // The tutorial or episode record, as the school sent it.
    JsonRecord tutorial() const { return m_tutorial; }
    void setTutorial(const JsonRecord &tutorial);
    QString examType() const { return m_examType; }
    void setExamType(const QString &examType);
    // In the order of the selection sheet; the first is the default.
    static QStringList examTypes();
    // What the student reads for an exam type; the type itself goes to the server as it is.
    Q_INVOKABLE static QString examTypeName(const QString &examType);
    int examTypeIndex() const { return int(examTypes().indexOf(m_examType)); }

    // Text forms of the record's values ("null" when absent); the heading in capitals.
    QString subjectName() const;
    QString allowedTime() const;
    QString questionCount() const;
    // The record's pass mark: the panel has no separate total.
    QString totalMarks() const;
    bool creating() const { return m_creating; }

    // The start button's action.
    Q_INVOKABLE void createExam();

    // Asks for a new exam under the loader overlay and, when the school made one, opens
    // the exam screen above this one with the exam and this screen's record. A refusal or
    // no answer leaves the screen as it was, with a notice. Completes with whether the
    // exam screen was opened. A second start while one runs does nothing.
    QCoro::Task<bool> create();

signals:
    void tutorialChanged();
    void examTypeChanged();
    void creatingChanged();

private:
    QString field(const char *key) const;
    void setCreating(bool creating);

    JsonRecord m_tutorial;
    QString m_examType = examTypes().constFirst();
    bool m_creating = false;
};
