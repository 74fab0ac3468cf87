#pragma once
#include "Library/Fetch.h"
#include "Parent/ParentRecords.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// A child's exam log, read only: one row per exam with its pass, fail or warning picture.
class ExamLogState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString studentId READ studentId WRITE setStudentId NOTIFY studentIdChanged)
    Q_PROPERTY(Fetch *exams READ exams CONSTANT)
    Q_PROPERTY(Body body READ body NOTIFY bodyChanged)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY bodyChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY bodyChanged)
public:
    enum Body { Loading, Failed, NoData, Rows };
    Q_ENUM(Body)

    explicit ExamLogState(QObject *parent = nullptr);

    QString studentId() const { return m_studentId; }
    void setStudentId(const QString &studentId);
    Fetch *exams() const { return m_exams; }
    Body body() const;
    // The rows (ChildExam values) while the body shows them.
    QVariantList rows() const;
    QString errorText() const;

    // Runs getExamList for the child into `exams`.
    Q_INVOKABLE void load();
    // The asset path of the picture for an exam's status.
    Q_INVOKABLE static QString statusImage(const QVariant &status) { return ChildExam::statusImage(status); }

    // The child's exams as rows. A refusal is printed and gives none; no answer at all
    // fails (RestError).

signals:
    void studentIdChanged();
    void bodyChanged();

private:
    QString m_studentId;
    Fetch *m_exams;
};
