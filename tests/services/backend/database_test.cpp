/*
 * Checks how a database file is opened, migrated and refused, and that a transaction takes effect
 * as a whole or not at all. The tests work on real files in a temporary folder, and close one
 * connection before opening the next on the same file. One of them builds an old file through the
 * plain SQLite interface, because opening it through the class would migrate it.
 */
#include "services/backend/database.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/base/files.h"
#include "services/backend/schema.h"

namespace services {
namespace {

TEST(DatabaseTest, AnEmptyFileIsMigratedAndReopenedAsItWas) {
    engine::TemporaryFolder folder;
    std::filesystem::path file = folder.path() / "backend.sqlite";
    // SQLite takes a file of zero bytes for a new database, so Open has to build the whole schema
    // here.
    ASSERT_TRUE(engine::WriteFile(file, ""));
    {
        std::unique_ptr<Database> database = Database::Open(file);
        ASSERT_TRUE(database);
        EXPECT_EQ(database->schemaVersion(), Database::LatestSchemaVersion());
        // The version equals the number of migration steps, so adding a step raises it by one.
        EXPECT_EQ(Database::LatestSchemaVersion(), static_cast<int>(SchemaMigrations().size()));
        database->Execute("INSERT INTO accounts (uid, secret_salt, secret_hash, registered) VALUES ('u', 's', 'h', 1)");
    }
    std::unique_ptr<Database> reopened = Database::Open(file);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->schemaVersion(), Database::LatestSchemaVersion());
    Statement query = reopened->Prepare("SELECT uid FROM accounts");
    ASSERT_TRUE(query.Step());
    EXPECT_EQ(query.Text(0), "u");
    // Exactly one row: opening the file again neither lost the account nor ran anything twice over
    // it.
    EXPECT_FALSE(query.Step());
}

TEST(DatabaseTest, AFileOfTheFirstSchemaKeepsItsPlayersThroughTheLaterMigrations) {
    engine::TemporaryFolder folder;
    std::filesystem::path file = folder.path() / "backend.sqlite";
    sqlite3* first = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &first), SQLITE_OK);
    // Only the first migration step is applied, and the version row says 1, so Open must run the
    // steps from the second on over a file that already holds a player.
    std::string build = std::string(SchemaMigrations()[0]) +
                        "CREATE TABLE schema_version (version INTEGER NOT NULL);"
                        "INSERT INTO schema_version VALUES (1);"
                        "INSERT INTO accounts (uid, secret_salt, secret_hash, registered) VALUES ('u', 's', 'h', 1);"
                        "INSERT INTO profiles (account_id, name, silver) VALUES (1, 'Old', 70);";
    ASSERT_EQ(sqlite3_exec(first, build.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    // Closed before Open, so that the migrations don't meet a second connection.
    sqlite3_close(first);

    std::unique_ptr<Database> database = Database::Open(file);
    ASSERT_TRUE(database);
    EXPECT_EQ(database->schemaVersion(), Database::LatestSchemaVersion());
    // The inserted profile gave no value for quick_slots and vip_end, so they must read as their
    // defaults, an empty text and 0, beside the kept name and silver.
    Statement query = database->Prepare("SELECT name, silver, quick_slots, vip_end FROM profiles WHERE account_id = 1");
    ASSERT_TRUE(query.Step());
    EXPECT_EQ(query.Text(0), "Old");
    EXPECT_EQ(query.Int(1), 70);
    EXPECT_EQ(query.Text(2), "");
    EXPECT_EQ(query.Int(3), 0);
}

TEST(DatabaseTest, AFileOfANewerSchemaOrNoDatabaseIsNotOpened) {
    engine::TemporaryFolder folder;
    std::filesystem::path newer = folder.path() / "newer.sqlite";
    // The temporary connection is destroyed at the end of this statement, so the file is closed
    // before the next line tries it.
    Database::Open(newer)->Execute("UPDATE schema_version SET version = version + 1");
    EXPECT_FALSE(Database::Open(newer));

    std::filesystem::path garbage = folder.path() / "garbage.sqlite";
    // Not empty, and without the header that SQLite expects, so this is no database at all, unlike
    // the empty file that Open accepts.
    ASSERT_TRUE(engine::WriteFile(garbage, std::string(4096, 'x')));
    EXPECT_FALSE(Database::Open(garbage));
}

TEST(DatabaseTest, AnUncommittedTransactionLeavesNothing) {
    engine::TemporaryFolder folder;
    std::unique_ptr<Database> database = Database::Open(folder.path() / "backend.sqlite");
    ASSERT_TRUE(database);
    auto count = [&] {
        Statement query = database->Prepare("SELECT count(*) FROM accounts");
        query.Step();
        return query.Int(0);
    };
    try {
        Transaction transaction(*database);
        database->Execute("INSERT INTO accounts (uid, secret_salt, secret_hash, registered) VALUES ('u', 's', 'h', 1)");
        // The repeated uid makes this insert throw, so Commit is not reached and the transaction
        // ends as the stack unwinds. The first insert, valid in itself, must vanish with it.
        database->Execute("INSERT INTO accounts (uid, secret_salt, secret_hash, registered) VALUES ('u', 's', 'h', 1)");
        transaction.Commit();
    } catch (const DatabaseError&) {
    }
    EXPECT_EQ(count(), 0);
    {
        // The same insert succeeds now, which also shows that the failed transaction left neither
        // its row nor an open transaction behind.
        Transaction transaction(*database);
        database->Execute("INSERT INTO accounts (uid, secret_salt, secret_hash, registered) VALUES ('u', 's', 'h', 1)");
        transaction.Commit();
    }
    EXPECT_EQ(count(), 1);
}

}  // namespace
}  // namespace services
