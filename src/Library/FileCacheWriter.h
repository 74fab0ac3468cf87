#pragma once
#include <QFuture>
#include <QThread>

#include <functional>
#include <memory>

class FileCacheIndex;

// Where the file cache's writes happen: one after another in the order they were asked
// for, on a thread of their own with an index connection of their own (an SQLite
// connection belongs to the thread that opened it), so that neither a commit nor a file's
// sync to the disk holds up a frame. An index that cannot have a second connection (one
// kept in memory) gets its writes run at once on the caller's thread instead.
class FileCacheWriter {
public:
    using Job = std::function<void(FileCacheIndex &)>;

    // Writes go to a second connection to `index` when it can have one, else to `index`.
    explicit FileCacheWriter(FileCacheIndex &index);
    // Waits for every job asked for so far.
    ~FileCacheWriter();
    FileCacheWriter(const FileCacheWriter &) = delete;
    FileCacheWriter &operator=(const FileCacheWriter &) = delete;

    // Runs `job` after every job asked for before; the future holds what it threw.
    QFuture<void> enqueue(Job job);
    // The same, waiting for it to finish; rethrows what it threw.
    void run(Job job);

private:
    FileCacheIndex &m_callerIndex;
    QThread m_thread;
    // Both live on m_thread while it runs.
    std::unique_ptr<QObject> m_worker;
    std::unique_ptr<FileCacheIndex> m_index;
};
