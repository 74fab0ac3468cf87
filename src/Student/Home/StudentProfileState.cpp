/*
 * Turns the profile record into the screen's cards. load runs StudentApi::myProfile into the
 * Fetch, and the Fetch calls load again through reloadWhenBack. sectionsOf maps the record through
 * a fixed table of headings and keyed labels. The result is a list of {heading, rows} maps, each
 * row a {label, value} map.
 */
#include "StudentProfileState.h"

#include "Library/JsonText.h"
#include "Student/Home/StudentApi.h"

#include <QCoreApplication>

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
    { QT_TRANSLATE_NOOP("StudentProfileState", "Student Information"),
        { { QT_TRANSLATE_NOOP("StudentProfileState", "User ID"), "user_id" },
            { QT_TRANSLATE_NOOP("StudentProfileState", "First Name"), "first_name" },
            { QT_TRANSLATE_NOOP("StudentProfileState", "Last Name"), "last_name" },
            { QT_TRANSLATE_NOOP("StudentProfileState", "Gender"), "gender" },
            { QT_TRANSLATE_NOOP("StudentProfileState", "Address"), "address" },
            { QT_TRANSLATE_NOOP("StudentProfileState", "City"), "city" } } },
    { QT_TRANSLATE_NOOP("StudentProfileState", "Parent Information"),
        { { QT_TRANSLATE_NOOP("StudentProfileState", "First Name"), "parent_first_name" },
            { QT_TRANSLATE_NOOP("StudentProfileState", "Last Name"), "parent_last" },
            { QT_TRANSLATE_NOOP("StudentProfileState", "Gender"), "parent_gender" },
            { QT_TRANSLATE_NOOP("StudentProfileState", "Address"), "parent_address" },
            { QT_TRANSLATE_NOOP("StudentProfileState", "City"), "parent_city" } } },
    { QT_TRANSLATE_NOOP("StudentProfileState", "Enrolment Information"),
        { { QT_TRANSLATE_NOOP("StudentProfileState", "Login ID"), "user_id" },
            { QT_TRANSLATE_NOOP("StudentProfileState", "Grade"), "grade_name" },
            { QT_TRANSLATE_NOOP("StudentProfileState", "Start Date"), "start_date" },
            { QT_TRANSLATE_NOOP("StudentProfileState", "End Date"), "end_date" } } },
};

} // namespace

StudentProfileState::StudentProfileState(QObject *parent) : QObject(parent), m_profile(new Fetch(this))
{
    m_profile->reloadWhenBack([this] { load(); });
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
            // Keys are matched exactly; for example, a record without "parent_last" leaves the
            // parent's Last Name row empty.
            const QVariant value = record.value(QString::fromLatin1(row.key));
            // Shown as received; a missing key or a null value leaves the row empty.
            const QString shown = value.isValid() && !value.isNull() ? JsonText::of(value) : QString();
            // Labels and headings are translated here, under the same "StudentProfileState"
            // context as their marks, each time sectionsOf runs.
            rows << QVariantMap { { QStringLiteral("label"), tr(row.label) },
                { QStringLiteral("value"), shown } };
        }
        // For any record the result has three maps with six, five and four rows, in table order.
        result << QVariantMap { { QStringLiteral("heading"), tr(section.heading) },
            { QStringLiteral("rows"), rows } };
    }
    return result;
}
