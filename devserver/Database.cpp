/*
 * Wraps one SQLite connection behind a recursive mutex so that request threads take turns on it.
 * Every parameterised statement goes through prepare, which compiles it, applies the fault switch
 * and binds the values. query and exec then step it and finalize it. Any failure goes through
 * fail, which logs and throws DatabaseError. execScript runs raw multi-statement text. transaction
 * wraps it around BEGIN and COMMIT or ROLLBACK while holding the same lock, so the work's own
 * statements re-enter it on the same thread.
 */
#include "Database.h"

#include <cstdio>
#include <sqlite3.h>
#include <string>

namespace {

// Binds values to 1-based positions: null or invalid to NULL, integers and bool to int64, double
// to real, anything else as text via toString; QVariant(true) binds 1. Stops at the first bind
// SQLite rejects.
bool bindAll(sqlite3_stmt *stmt, const QVariantList &params)
{
    for (int i = 0; i < params.size(); ++i) {
        const QVariant &value = params.at(i);
        const int index = i + 1;
        int rc = SQLITE_OK;
        switch (value.typeId()) {
        // An empty QVariant(), as passed for an absent optional id, lands here and binds SQL NULL.
        case QMetaType::UnknownType:
        case QMetaType::Nullptr:
            rc = sqlite3_bind_null(stmt, index);
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(stmt, index, value.toLongLong());
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(stmt, index, value.toDouble());
            break;
        default: {
            const QByteArray text = value.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because text is
            // destroyed at the end of this block, before the statement is stepped.
            rc = sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        }
        if (rc != SQLITE_OK)
            return false;
    }
    return true;
}

// Chooses by the value's storage type in the current row, not the declared column type, so one
// column can give a number in one row and null in the next; blobs fall to the text branch.
QJsonValue columnValue(sqlite3_stmt *stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return QJsonValue(qint64(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, column);
    case SQLITE_NULL:
        return QJsonValue::Null;
    default:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column)),
            sqlite3_column_bytes(stmt, column));
    }
}

} // namespace

Database::~Database()
{
    // sqlite3_close accepts a null handle, so destroying a Database that was never opened does
    // nothing.
    sqlite3_close(m_db);
}

bool Database::open(const QString &path, QString *error)
{
    // sqlite3_open normally hands back a handle even when it fails, which is what lets
    // sqlite3_errmsg read the reason; error must not be null.
    if (sqlite3_open(path.toUtf8().constData(), &m_db) != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(m_db));
        return false;
    }
    // A lock held by another connection makes statements retry for up to 2000 ms before failing as
    // busy.
    sqlite3_busy_timeout(m_db, 2000);
    // foreign_keys is a per-connection setting, so it has to be set on every open; WAL lets
    // readers run while a write is in progress.
    return execScript("PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL;");
}

void Database::fail(const char *sql, const char *reason)
{
    // Callers pass the reason they captured before finalizing, because finalize can replace the
    // connection's last error message.
    const char *why = reason ? reason : sqlite3_errmsg(m_db);
    std::fprintf(stderr, "SQL error: %s in: %s\n", why, sql);
    throw DatabaseError(why);
}

sqlite3_stmt *Database::prepare(const char *sql, const QVariantList &params)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        fail(sql);
    }
    // The atomic is read once, so both tests below see the same setting.
    const Fault fault = m_fault;
    // sqlite3_stmt_readonly separates SELECTs from writes, so under Writes reads still work.
    // BEGIN, COMMIT and ROLLBACK go through execScript rather than prepare, so the switch never
    // blocks transaction control itself.
    if (fault == Fault::All || (fault == Fault::Writes && !sqlite3_stmt_readonly(stmt))) {
        sqlite3_finalize(stmt);
        fail(sql, "the database fault switch is on");
    }
    if (!bindAll(stmt, params)) {
        sqlite3_finalize(stmt);
        fail(sql);
    }
    return stmt;
}

QJsonArray Database::query(const char *sql, const QVariantList &params)
{
    // The mutex is recursive so a transaction's work, already holding it, can call query on the
    // same thread.
    std::lock_guard guard(m_lock);
    QJsonArray rows;
    sqlite3_stmt *stmt = prepare(sql, params);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        QJsonObject row;
        // Keys are the column names or aliases; a later column with the same name overwrites the
        // earlier one in the object.
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            row.insert(QString::fromUtf8(sqlite3_column_name(stmt, c)), columnValue(stmt, c));
        rows.append(row);
    }
    // Any step result other than a row or done throws, and the rows read so far are dropped rather
    // than returned.
    if (rc != SQLITE_DONE) {
        // Copied into a std::string because the message can change once the statement is
        // finalized.
        const std::string reason = sqlite3_errmsg(m_db);
        sqlite3_finalize(stmt);
        fail(sql, reason.c_str());
    }
    sqlite3_finalize(stmt);
    return rows;
}

QJsonObject Database::queryOne(const char *sql, const QVariantList &params)
{
    const QJsonArray rows = query(sql, params);
    // The empty object is how callers tell "no row" apart.
    return rows.isEmpty() ? QJsonObject() : rows.first().toObject();
}

qint64 Database::exec(const char *sql, const QVariantList &params)
{
    std::lock_guard guard(m_lock);
    sqlite3_stmt *stmt = prepare(sql, params);
    if (sqlite3_step(stmt) != SQLITE_DONE) {
        const std::string reason = sqlite3_errmsg(m_db);
        sqlite3_finalize(stmt);
        fail(sql, reason.c_str());
    }
    sqlite3_finalize(stmt);
    // The rowid is connection-wide: after an UPDATE it is still the id of the last INSERT on this
    // connection; the lock keeps other threads' inserts out between step and here.
    return sqlite3_last_insert_rowid(m_db);
}

bool Database::execScript(const char *sql)
{
    std::lock_guard guard(m_lock);
    char *message = nullptr;
    // sqlite3_exec runs the statements in turn and stops at the first error; the ones before it
    // stay applied.
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::fprintf(stderr, "SQL error: %s\n", message ? message : "unknown");
        sqlite3_free(message);
        return false;
    }
    return true;
}

bool Database::transaction(const std::function<bool()> &work)
{
    // The lock is held across the whole work, so no other thread's statement falls inside this
    // transaction.
    std::lock_guard guard(m_lock);
    // IMMEDIATE takes the write lock at once, so a read-then-write inside the work cannot be
    // overtaken by another writer.
    if (!execScript("BEGIN IMMEDIATE"))
        throw DatabaseError("the transaction could not begin");
    bool done = false;
    try {
        done = work();
    } catch (...) {
        execScript("ROLLBACK");
        throw;
    }
    // A failed COMMIT is reported as false, like a rollback.
    if (done)
        return execScript("COMMIT");
    execScript("ROLLBACK");
    return false;
}
