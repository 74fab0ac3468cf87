#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QVariantList>
#include <atomic>
#include <functional>
#include <mutex>
#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;

// A statement that SQLite could not prepare or run. Thrown through the route handlers,
// it becomes an HTTP 500 answer with status "error" (see main.cpp): a failed insert never
// passes for a success and a failed read never for an empty list.
class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One SQLite connection shared by the server's worker threads. Every statement is
// parameterised; a recursive lock lets a transaction run further statements.
//
// Rows come back as JSON objects keyed by column name with the column's own type
// (integer, real, text, null), so a query's column aliases are the answer's keys.
class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    bool open(const QString &path, QString *error);

    // Throws DatabaseError on failure.
    QJsonArray query(const char *sql, const QVariantList &params = {});
    // First row of the query, or an empty object when there is none. Throws DatabaseError on failure.
    QJsonObject queryOne(const char *sql, const QVariantList &params = {});
    // Runs a statement; returns the last inserted row id. Throws DatabaseError on failure.
    qint64 exec(const char *sql, const QVariantList &params = {});
    // Runs several statements without parameters (the schema).
    bool execScript(const char *sql);
    // Runs the work in one transaction, rolled back when it returns false or throws
    // (the exception goes on).
    bool transaction(const std::function<bool()> &work);

    // A switch for showing the failure path: statements that write, or all of them, fail
    // as a broken or full disk would make them.
    enum class Fault { None, Writes, All };
    void setFault(Fault fault) { m_fault = fault; }
    Fault fault() const { return m_fault; }

private:
    // Prepares a statement and binds its parameters; throws DatabaseError on failure.
    sqlite3_stmt *prepare(const char *sql, const QVariantList &params);
    [[noreturn]] void fail(const char *sql, const char *reason = nullptr);

    sqlite3 *m_db = nullptr;
    std::recursive_mutex m_lock;
    std::atomic<Fault> m_fault { Fault::None };
};
