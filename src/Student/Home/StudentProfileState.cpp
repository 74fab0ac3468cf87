#include "StudentProfileState.h"

#include "Library/JsonText.h"
#include "Student/Home/StudentApi.h"

namespace {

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
    m_profile->run(StudentApi::myProfile(), [](const QVariantMap &record) { return sectionsOf(record); });
}

QVariantList StudentProfileState::sectionsOf(const QVariantMap &record)
{
    QVariantList result;
    for (const Section &section : sections) {
        QVariantList rows;
        for (const Row &row : section.rows) {
            const QVariant value = record.value(QString::fromLatin1(row.key));
            // Shown as received; a missing key or a null value leaves the row empty.
            const QString shown = value.isValid() && !value.isNull() ? JsonText::of(value) : QString();
            rows << QVariantMap { { QStringLiteral("label"), QString::fromLatin1(row.label) },
                { QStringLiteral("value"), shown } };
        }
        result << QVariantMap { { QStringLiteral("heading"), QString::fromLatin1(section.heading) },
            { QStringLiteral("rows"), rows } };
    }
    return result;
}
