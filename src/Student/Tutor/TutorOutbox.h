#pragma once
#include <QList>
#include <QString>

#include <memory>
#include <variant>

// One question waiting in the tutor's outbox.
struct TutorOutboxEntry {
    int id = 0;
    QString text;
    // Its request went out and no answer was taken (lost, or the app was stopped while it
    // was out): it goes again only when the student says so.
    bool unconfirmed = false;
};

// Tutor questions that could not go out for want of a connection, oldest first, kept in a
// small JSON file per account in the app's data folder so that they outlive a restart.
// The file is read on every call, so that two screens (one closing, one opening) see the
// same outbox. A question holds text only: a photo is never kept.
class TutorOutbox {
public:
    static constexpr int maxQuestions = 50;
    static constexpr qsizetype maxTextBytes = 8 * 1024;
    // The most of the file read: the full outbox with room for its JSON.
    static constexpr qint64 maxFileBytes = 2 * maxQuestions * maxTextBytes;

    enum class Refusal { Full, TooLong, DiskFull, NotSaved };

    // The signed-in account's outbox (ResponseCache::currentAccount()); a file of its own
    // for nobody signed in.
    static std::shared_ptr<TutorOutbox> forCurrentAccount();
    explicit TutorOutbox(QString filePath);

    QString filePath() const { return m_filePath; }
    // Oldest first. An unreadable file, or a question in it that breaks a bound, is
    // skipped with a console line.
    QList<TutorOutboxEntry> entries() const;
    bool isEmpty() const { return entries().isEmpty(); }
    bool contains(int id) const;
    // Adds `text` at the end and gives its id, or says why it was not kept.
    std::variant<int, Refusal> add(const QString &text);
    // Whether it was there and is gone now.
    bool remove(int id);
    // Marks the question as on its way (before its request goes out) or as waiting again;
    // whether it was there and the outbox says so now.
    bool setUnconfirmed(int id, bool unconfirmed);

private:
    struct Contents {
        int nextId = 1;
        QList<TutorOutboxEntry> entries;
    };
    enum class WriteResult { Written, DiskFull, Failed };
    // The empty file beside the outbox that marks question `id` as unconfirmed.
    QString markPath(int id) const;
    Contents read() const;
    // A failed write keeps the file as it was.
    WriteResult write(const Contents &contents) const;

    QString m_filePath;
};
