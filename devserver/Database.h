#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QVariantList>
#include <functional>
#include <mutex>

struct sqlite3;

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

    QJsonArray query(const char *sql, const QVariantList &params = {});
    // First row of the query, or an empty object when there is none.
    QJsonObject queryOne(const char *sql, const QVariantList &params = {});
    // Runs a statement; returns the last inserted row id, or -1 on failure.
    qint64 exec(const char *sql, const QVariantList &params = {});
    // Runs several statements without parameters (the schema).
    bool execScript(const char *sql);
    // Runs the work in one transaction, rolled back when it returns false.
    bool transaction(const std::function<bool()> &work);

private:
    sqlite3 *m_db = nullptr;
    std::recursive_mutex m_lock;
};
