#pragma once
#include "Library/FormFields.h"

#include <QCoroTask>
#include <QString>

#include <chrono>

// The activity log: one record per student action, posted to the school's server with
// who the user is. Holds nothing; make one per event.
class Analytics {
public:
    Analytics() = default;
    // Events whose post fails like a transport error when not answered within `deadline`.
    explicit Analytics(std::chrono::milliseconds deadline) : m_deadline(deadline) { }

    // Posts the caller's fields followed by "email", "user_role", "user_id" (the stored
    // values, "N/A" when absent) and "key" to "/student/activity/add". Completes once the
    // server has answered, whatever the status; throws RestError on a transport failure.
    QCoro::Task<void> logEvent(QString key, FormFields payload = {});

    // logEvent for the events nobody waits for: runs on its own, and a transport failure
    // is printed on the console.
    static void send(QString key, FormFields payload = {});

private:
    std::chrono::milliseconds m_deadline { 0 };
};
