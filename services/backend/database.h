#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

/// The backend's store: one SQLite file whose schema is brought up to date by ordered migrations, recorded in the
/// table `schema_version`. One connection, used by one request at a time.
namespace services {

/// Thrown by any statement that fails; the request that ran it is rolled back.
class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Statement {
public:
    Statement(sqlite3* database, std::string_view sql);
    Statement(const Statement&) = delete;
    ~Statement();

    // Parameters count from 1.
    Statement& Bind(int index, std::int64_t value);
    Statement& Bind(int index, std::string_view text);

    /// True while there is a row to read.
    bool Step();
    /// Runs a statement that gives no rows.
    void Run();

    // Columns count from 0.
    std::int64_t Int(int column) const;
    std::string Text(int column) const;

private:
    sqlite3* database;
    sqlite3_stmt* statement = nullptr;
};

class Database {
public:
    /// Creates the file when missing and migrates it to the newest schema. Nothing, with the fault logged, when it
    /// cannot be opened or migrated, or when it was written by a newer schema than this program knows.
    static std::unique_ptr<Database> Open(const std::filesystem::path& file);
    ~Database();

    Statement Prepare(std::string_view sql) { return Statement(connection, sql); }
    void Execute(std::string_view sql);
    std::int64_t LastInsertedRow() const;

    int schemaVersion();
    /// The newest schema that this program writes.
    static int LatestSchemaVersion();

private:
    explicit Database(sqlite3* connection) : connection(connection) {}
    void Migrate();

    sqlite3* connection;
};

/// Rolled back unless committed, so that an answer is given only for what was stored.
class Transaction {
public:
    explicit Transaction(Database& database);
    Transaction(const Transaction&) = delete;
    ~Transaction();

    void Commit();

private:
    Database& database;
    bool open = true;
};

}  // namespace services
