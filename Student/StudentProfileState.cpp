/*
 * Turns the profile answer into cards for QML. load() takes a ticket on m_profile, awaits the
 * profile request, and finishes with sectionsOf()'s result or fails with fixed text. sectionsOf()
 * reads only the first record of `data` and maps it through the fixed `sections` table, so
 * headings, labels and row order come from the table and not from the answer.
 */
#include "StudentProfileState.h"

#include "Library/JsonText.h"
#include "Library/RestClient.h"

#include <QPointer>

namespace {

// `label` is the text shown; `key` is looked up in the received record.
struct Row {
    const char *label;
    const char *key;
};

struct Section {
    const char *heading;
    std::initializer_list<Row> rows;
};

// The student's id appears twice: as the user in the first card and as the login in the last.
const Section sections[] = {
    { "Student Information",
        { { "User ID", "user_id" }, { "First Name", "first_name" }, { "Last Name", "last_name" },
            { "Gender", "gender" }, { "Address", "address" }, { "City", "city" } } },
    { "Parent Information",
        { { "First Name", "parent_first_name" }, { "Last Name", "parent_last" },
            { "Gender", "parent_gender" }, { "Address", "parent_address" }, { "City", "parent_city" } } },
    { "Enrolment Information",
        { { "Login ID", "user_id" }, { "Grade", "grade_name" }, { "Start Date", "start_date" },
            { "End Date", "end_date" } } },
};

} // namespace

StudentProfileState::StudentProfileState(QObject *parent) : QObject(parent), m_profile(new Fetch(this))
{
}

void StudentProfileState::load()
{
    [](QPointer<Fetch> fetch) -> QCoro::Task<void> {
        // The ticket is taken before the request, so a reload started during the wait supersedes
        // this answer.
        const int ticket = fetch->start();
        const RestClient client;
        const QVariant answer = co_await client.authGet(QStringLiteral("/student/my-profile"));
        // The Fetch is deleted with its owner; nothing else is touched after that.
        if (!fetch)
            co_return;
        if (const auto shown = sectionsOf(answer))
            fetch->finish(ticket, *shown);
        else
            fetch->fail(ticket, QStringLiteral("Unable to load profile"));
    }(m_profile);
}

std::optional<QVariantList> StudentProfileState::sectionsOf(const QVariant &answer)
{
    const QVariantMap envelope = answer.toMap();
    const QVariant status = envelope.value(QStringLiteral("status"));
    const QVariant data = envelope.value(QStringLiteral("data"));
    // Fails unless the status is exactly "success" and `data` is a non-empty list whose first
    // element is an object; a non-map answer gives an empty envelope and fails here.
    if (status.typeId() != QMetaType::QString || status.toString() != QStringLiteral("success")
        || data.typeId() != QMetaType::QVariantList || data.toList().isEmpty()
        || data.toList().constFirst().typeId() != QMetaType::QVariantMap)
        return std::nullopt;

    // Any records after the first are ignored.
    const QVariantMap record = data.toList().constFirst().toMap();
    QVariantList result;
    for (const Section &section : sections) {
        QVariantList rows;
        for (const Row &row : section.rows) {
            const QString key = QString::fromLatin1(row.key);
            // Shown as received; a missing key leaves the value empty.
            const QString value = record.contains(key) ? JsonText::of(record.value(key)) : QString();
            rows << QVariantMap { { QStringLiteral("label"), QString::fromLatin1(row.label) },
                { QStringLiteral("value"), value } };
        }
        // Each card is a map with a heading and a list of label/value maps: six rows for the
        // student, five for the parent, four for enrolment.
        result << QVariantMap { { QStringLiteral("heading"), QString::fromLatin1(section.heading) },
            { QStringLiteral("rows"), rows } };
    }
    return result;
}
