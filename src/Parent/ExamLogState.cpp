/*
 * Backs the read-only exam log screen. load asks ParentApi::childExams for the current studentId,
 * wraps the call in noticingRefusal, and runs it into the Fetch m_exams, with shown turning the
 * rows into QML values. Every Fetch change re-emits bodyChanged, so body, rows and errorText are
 * read again from the Fetch's status and value. setStudentId only stores the id, so load must be
 * called after the id is set.
 */
#include "ExamLogState.h"

#include "Library/RefusalNotice.h"
#include "Library/RestClient.h"
#include "Parent/ParentApi.h"

namespace {

// Wraps each ChildExam in a QVariant so QML can read its gadget properties, keeping the server's
// order.
QVariant shown(const QList<ChildExam> &rows)
{
    QVariantList list;
    list.reserve(rows.size());
    for (const ChildExam &row : rows)
        list << QVariant::fromValue(row);
    return list;
}

} // namespace

ExamLogState::ExamLogState(QObject *parent) : QObject(parent), m_exams(new Fetch(this))
{
    connect(m_exams, &Fetch::changed, this, &ExamLogState::bodyChanged);
    // The callback calls load, so a reload started by the Fetch reads the studentId current at
    // that moment.
    m_exams->reloadWhenBack([this] { load(); });
}

void ExamLogState::setStudentId(const QString &studentId)
{
    if (m_studentId == studentId)
        return;
    m_studentId = studentId;
    emit studentIdChanged();
}

ExamLogState::Body ExamLogState::body() const
{
    switch (m_exams->status()) {
    case Fetch::Idle:
    case Fetch::Pending:
        return Loading;
    case Fetch::Failed:
        return Failed;
    case Fetch::Finished:
        break;
    }
    // A finished fetch with an empty list, or with a value that is not a list, shows NoData.
    return m_exams->value().toList().isEmpty() ? NoData : Rows;
}

QVariantList ExamLogState::rows() const
{
    return body() == Rows ? m_exams->value().toList() : QVariantList();
}

QString ExamLogState::errorText() const
{
    return body() == Failed ? tr("Error: %1").arg(m_exams->error()) : QString();
}

void ExamLogState::load()
{
    m_exams->run(noticingRefusal(ParentApi::childExams(m_studentId)), shown);
}
