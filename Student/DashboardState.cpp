/*
 * Loads the student's subject list into a Fetch for QML and drives a delayed banner.
 * startAnimation() starts a single-shot timer. When it fires, the banner becomes fully opaque and
 * loadSubjects() runs. loadSubjects() takes a ticket on m_subjects, awaits getSubjectList(), and
 * finishes the ticket with the courses as variants. getSubjectList() reports each failure through
 * RestClient::error and returns an empty list, so the Fetch ends finished rather than failed.
 * courseFrom() throws on a malformed record, and getSubjectList() catches that, so one bad record
 * empties the whole list.
 */
#include "DashboardState.h"

#include "Library/Console.h"
#include "Library/JsonText.h"
#include "Library/RestClient.h"

#include <QPointer>

#include <stdexcept>

namespace {

// A count or id: 0 when missing or null; any other non-integer fails the whole list.
qint64 integerField(const QVariantMap &record, const QString &key)
{
    const QVariant value = record.value(key);
    // A missing key and a JSON null both give 0.
    if (!value.isValid() || value.isNull())
        return 0;
    // The error names the key and its value; getSubjectList() catches it.
    if (!JsonText::isInteger(value))
        throw std::runtime_error(
            QStringLiteral("\"%1\" is not an integer: %2").arg(key, JsonText::of(value)).toStdString());
    return value.toLongLong();
}

QString nameField(const QVariantMap &record)
{
    const QVariant value = record.value(QStringLiteral("name"));
    if (!value.isValid() || value.isNull())
        return QStringLiteral("Unknown Course");
    // A numeric name is not converted to text; it fails the list like any other non-string value.
    if (value.typeId() != QMetaType::QString)
        throw std::runtime_error(
            QStringLiteral("\"name\" is not text: %1").arg(JsonText::of(value)).toStdString());
    return value.toString();
}

QVariantList variantList(const QList<Course> &courses)
{
    QVariantList list;
    list.reserve(courses.size());
    for (const Course &course : courses)
        list << QVariant::fromValue(course);
    return list;
}

} // namespace

// The Fetch is a child of this object and is deleted with it.
DashboardState::DashboardState(QObject *parent) : QObject(parent), m_subjects(new Fetch(this))
{
    // Single-shot, so each startAnimation() triggers one reload; calling it again before the delay
    // ends restarts the countdown.
    m_bannerTimer.setSingleShot(true);
    m_bannerTimer.setInterval(bannerDelayMs);
    connect(&m_bannerTimer, &QTimer::timeout, this, [this] {
        m_bannerOpacity = 1.0;
        emit bannerOpacityChanged();
        // The screen is drawn anew with the banner, and that drawing fetches again.
        loadSubjects();
    });
}

void DashboardState::startAnimation()
{
    m_bannerTimer.start();
}

void DashboardState::loadSubjects()
{
    // The coroutine keeps only a QPointer copy, not `this`, and checks it after the await, because
    // the Fetch can be deleted with its owner in the meantime.
    [](QPointer<Fetch> fetch) -> QCoro::Task<void> {
        // A later loadSubjects() takes a newer ticket, so this finish is ignored if it arrives
        // after that one.
        const int ticket = fetch->start();
        const QList<Course> courses = co_await getSubjectList();
        if (fetch)
            fetch->finish(ticket, variantList(courses));
    }(m_subjects);
}

Course DashboardState::courseFrom(const QVariant &record)
{
    if (record.typeId() != QMetaType::QVariantMap)
        throw std::runtime_error(
            QStringLiteral("a subject is not an object: %1").arg(JsonText::of(record)).toStdString());
    const QVariantMap map = record.toMap();
    const qint64 id = integerField(map, QStringLiteral("id"));
    const QString name = nameField(map);
    const qint64 tutorials = integerField(map, QStringLiteral("tutorial_count"));
    const qint64 exams = integerField(map, QStringLiteral("exam_count"));
    // Truncated towards zero and not capped: 15 exams over 10 tutorials are 150 %.
    const int progress = tutorials == 0 ? 0 : int(exams * 100 / tutorials);
    const QString subtitle = QStringLiteral("Tutorial %1 | Exam %2").arg(tutorials).arg(exams);
    return Course(name, subtitle, progress, id);
}

QCoro::Task<QList<Course>> DashboardState::getSubjectList()
{
    try {
        const RestClient client;
        const QVariant answer = co_await client.authGet(QStringLiteral("/student/subject-list"));
        // The full answer is logged before any of the checks below.
        Console::line(QStringLiteral("API Response: ") + JsonText::of(answer));
        // An invalid or null answer is treated as a failed connection.
        if (!answer.isValid() || answer.isNull()) {
            RestClient::error(
                QStringLiteral("Unable to connect to server. Please check your internet connection."));
            co_return {};
        }
        // toMap() on a non-map gives an empty map, so the type test in the next condition also
        // covers that case.
        const QVariantMap envelope = answer.toMap();
        if (answer.typeId() != QMetaType::QVariantMap || !envelope.contains(QStringLiteral("status"))) {
            RestClient::error(QStringLiteral("Invalid response format received from server"));
            co_return {};
        }
        const QVariant status = envelope.value(QStringLiteral("status"));
        // Non-success answers show the `data` text; a missing or null `data` gives the generic
        // message.
        if (status.typeId() != QMetaType::QString || status.toString() != QStringLiteral("success")) {
            const QVariant data = envelope.value(QStringLiteral("data"));
            RestClient::error(data.isNull() ? QStringLiteral("Unknown error occurred") : JsonText::of(data));
            co_return {};
        }
        QList<Course> courses;
        const QVariant data = envelope.value(QStringLiteral("data"));
        // A `data` value that is not a list yields an empty list with no error shown.
        if (data.typeId() == QMetaType::QVariantList) {
            for (const QVariant &record : data.toList())
                courses << courseFrom(record);
        }
        co_return courses;
    } catch (const std::exception &error) {
        // The cause goes only to the console; the user sees the generic text.
        Console::line(QStringLiteral("Error in getSubjectList: ") + QString::fromUtf8(error.what()));
        RestClient::error(QStringLiteral("Failed to load subjects. Please try again."));
        co_return {};
    }
}
