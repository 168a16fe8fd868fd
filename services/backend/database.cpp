/*
 * Wraps an SQLite connection, its prepared statements and its transactions, turning SQLite error
 * codes into DatabaseError. Opening a file configures the connection and then applies the schema
 * migrations it lacks, before any caller gets the Database. Statements are prepared on that
 * connection, bound, then stepped, and they take part in whichever Transaction is open on it.
 */
#include "services/backend/database.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include "engine/base/log.h"
#include "services/backend/schema.h"

namespace services {
namespace {

constexpr int kBusyTimeout = 5000;  // milliseconds

[[noreturn]] void Fail(sqlite3* database, std::string_view what) {
    throw DatabaseError(fmt::format("{}: {}", what, sqlite3_errmsg(database)));
}

}  // namespace

Statement::Statement(sqlite3* database, std::string_view sql) : database(database) {
    // On failure SQLite leaves the statement null, so nothing leaks although a throwing
    // constructor skips the destructor.
    if (sqlite3_prepare_v2(database, sql.data(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK) {
        Fail(database, "preparing a statement");
    }
}

Statement::~Statement() { sqlite3_finalize(statement); }

Statement& Statement::Bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(statement, index, value) != SQLITE_OK) Fail(database, "binding a number");
    return *this;
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, so the view may point to a temporary.
Statement& Statement::Bind(int index, std::string_view text) {
    // An empty view may have no data, which SQLite would store as NULL.
    if (sqlite3_bind_text(statement, index, text.data() ? text.data() : "", static_cast<int>(text.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK) {
        Fail(database, "binding a text");
    }
    return *this;
}

bool Statement::Step() {
    int result = sqlite3_step(statement);
    if (result == SQLITE_ROW) return true;
    if (result != SQLITE_DONE) Fail(database, "running a statement");
    return false;
}

void Statement::Run() {
    while (Step()) {
    }
}

std::int64_t Statement::Int(int column) const { return sqlite3_column_int64(statement, column); }

// A NULL column reads as an empty string; the explicit byte count keeps zero bytes inside the
// text.
std::string Statement::Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, sqlite3_column_bytes(statement, column)) : std::string();
}

std::unique_ptr<Database> Database::Open(const std::filesystem::path& file) {
    sqlite3* connection = nullptr;
    int result = sqlite3_open_v2(file.c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Takes ownership before the result is checked, because SQLite usually hands out a connection
    // even when opening fails, and that one must be closed too.
    std::unique_ptr<Database> database(new Database(connection));
    if (result != SQLITE_OK) {
        engine::LogError("backend: cannot open {}: {}", file.string(), sqlite3_errmsg(connection));
        return nullptr;
    }
    try {
        sqlite3_busy_timeout(connection, kBusyTimeout);
        // Foreign keys are a setting of the connection, not of the file, and SQLite ignores a
        // change to it inside a transaction, so it precedes Migrate.
        database->Execute("PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;");
        database->Migrate();
    } catch (const DatabaseError& error) {
        engine::LogError("backend: {}: {}", file.string(), error.what());
        return nullptr;
    }
    return database;
}

Database::~Database() { sqlite3_close_v2(connection); }

void Database::Execute(std::string_view sql) {
    // sqlite3_exec needs a terminating zero, which a view does not promise.
    std::string text(sql);
    if (sqlite3_exec(connection, text.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) Fail(connection, "executing");
}

std::int64_t Database::LastInsertedRow() const { return sqlite3_last_insert_rowid(connection); }

int Database::schemaVersion() {
    Statement query = Prepare("SELECT version FROM schema_version");
    return query.Step() ? static_cast<int>(query.Int(0)) : 0;
}

int Database::LatestSchemaVersion() { return static_cast<int>(SchemaMigrations().size()); }

void Database::Migrate() {
    Execute("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    int version = schemaVersion();
    if (version > LatestSchemaVersion()) {
        throw DatabaseError(
            fmt::format("schema version {} is newer than this program's {}", version, LatestSchemaVersion()));
    }
    // The version counts the migrations applied: at version 2 of 4, entries 2 and 3 run and record
    // 3, then 4. Each commits together with its number, so a failure keeps the earlier steps and
    // the next opening resumes there.
    for (; version < LatestSchemaVersion(); ++version) {
        Transaction transaction(*this);
        Execute(SchemaMigrations()[version]);
        Execute("DELETE FROM schema_version");
        Prepare("INSERT INTO schema_version (version) VALUES (?)").Bind(1, version + 1).Run();
        transaction.Commit();
    }
}

// IMMEDIATE takes the write lock at the start, so a read followed by a write cannot fail halfway
// for want of it. SQLite does not nest BEGIN, so a second Transaction on the same connection
// throws.
Transaction::Transaction(Database& database) : database(database) { database.Execute("BEGIN IMMEDIATE"); }

Transaction::~Transaction() {
    if (!open) return;
    // An exception leaving a destructor would end the program, so a failed rollback is only
    // logged.
    try {
        database.Execute("ROLLBACK");
    } catch (const DatabaseError& error) {
        engine::LogError("backend: {}", error.what());
    }
}

void Transaction::Commit() {
    database.Execute("COMMIT");
    // Reached only when COMMIT succeeded; otherwise the destructor still rolls back.
    open = false;
}

}  // namespace services
