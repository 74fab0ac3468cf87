// The school's answers, decoded from any JSON text, through the envelope reader and every
// record mapping: the answer itself, each element of its `data` list and its `data` object
// are read as each kind of record. A record of the wrong shape may be refused (an exception
// the calls turn into a failure); nothing else may go wrong.
#include "FuzzInput.h"
#include "Library/JsonText.h"
#include "Library/OrderedJson.h"
#include "Parent/ParentRecords.h"
#include "Service/Envelope.h"
#include "Student/Exams/ExamHistoryRecord.h"
#include "Student/Exams/ExamRecords.h"
#include "Student/Home/Course.h"
#include "Student/Podcasts/PodcastApi.h"
#include "Student/Tutorials/TutorialApi.h"

#include <stdexcept>

namespace {

template<typename Mapping> void refusable(Mapping &&mapping)
{
    try {
        mapping();
    } catch (const std::runtime_error &) {
        // A refused record.
    }
}

void readAsRecords(const QVariant &value)
{
    refusable([&] { Course::fromSubjectRecord(value); });
    refusable([&] { PodcastApi::courseOf(value); });
    ChildExam::statusImage(value);
    if (value.typeId() != QMetaType::QVariantMap)
        return;
    const QVariantMap record = value.toMap();

    const ExamHistoryRecord exam = ExamHistoryRecord::fromJson(record);
    exam.score();
    exam.statusText();
    exam.passed();
    exam.failed();
    SubjectAverage::fromJson(record);
    Subscription::fromRecord(record);
    ChildExam::fromRecord(record);
    TutorialApi::hasExam(record);
    TutorialApi::isCurrent(record, TutorialApi::idText(record));

    const ExamRecord generated(record);
    for (const QVariantMap &question : generated.questions())
        for (int choice = 1; choice <= 5; ++choice)
            OrderedJson::write(QVariant::fromValue(generated.answerFor(question, choice)));
    ExamResult(record).value(QStringLiteral("score"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QVariant answer;
    QString error;
    if (!JsonText::decode(FuzzInput::bytes(data, size), answer, error))
        return 0;
    const Envelope envelope = Envelope::read(answer);
    envelope.dataText(QStringLiteral("none"));
    envelope.messageText(QStringLiteral("none"));
    readAsRecords(answer);
    if (const auto list = envelope.dataList())
        for (const QVariant &item : *list)
            readAsRecords(item);
    if (const auto object = envelope.dataObject())
        readAsRecords(*object);
    return 0;
}
