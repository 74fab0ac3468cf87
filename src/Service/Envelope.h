#pragma once
#include <QString>
#include <QVariant>

// One answer of the school's API, read the one way every caller reads it: an object with
// `status` ("success" or anything else), `data` (the payload, or a failure text) and
// `message` (a failure text). A null answer (no 200, nothing cached) and an answer of any
// other shape are told apart, since screens word them differently.
struct Envelope {
    enum class Kind {
        // No decoded answer at all: a non-200 status, or nothing cached while offline.
        NoAnswer,
        // JSON, but not an object with a `status`.
        Malformed,
        // An envelope whose status is not "success".
        Refused,
        Succeeded,
    };

    static Envelope read(const QVariant &answer);

    bool succeeded() const { return kind == Kind::Succeeded; }
    // The text form of `data`, or `fallback` when `data` is absent or null.
    QString dataText(const QString &fallback) const;
    // The text form of `message`, or `fallback` when it is absent or null.
    QString messageText(const QString &fallback) const;
    // `data` as a list, or nullopt when it is not one.
    std::optional<QVariantList> dataList() const;
    // `data` as an object, or nullopt when it is not one.
    std::optional<QVariantMap> dataObject() const;

    Kind kind = Kind::NoAnswer;
    QVariant data;
    QVariant message;
};
