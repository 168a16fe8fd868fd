#include "services/backend/database.h"

#include <gtest/gtest.h>

#include "engine/base/files.h"
#include "services/backend/schema.h"

namespace services {
namespace {

TEST(DatabaseTest, AnEmptyFileIsMigratedAndReopenedAsItWas) {
    engine::TemporaryFolder folder;
    std::filesystem::path file = folder.path() / "backend.sqlite";
    ASSERT_TRUE(engine::WriteFile(file, ""));
    {
        std::unique_ptr<Database> database = Database::Open(file);
        ASSERT_TRUE(database);
        EXPECT_EQ(database->schemaVersion(), Database::LatestSchemaVersion());
        EXPECT_EQ(Database::LatestSchemaVersion(), static_cast<int>(SchemaMigrations().size()));
        database->Execute("INSERT INTO accounts (uid, secret_salt, secret_hash, registered) VALUES ('u', 's', 'h', 1)");
    }
    std::unique_ptr<Database> reopened = Database::Open(file);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->schemaVersion(), Database::LatestSchemaVersion());
    Statement query = reopened->Prepare("SELECT uid FROM accounts");
    ASSERT_TRUE(query.Step());
    EXPECT_EQ(query.Text(0), "u");
    EXPECT_FALSE(query.Step());
}

TEST(DatabaseTest, AFileOfANewerSchemaOrNoDatabaseIsNotOpened) {
    engine::TemporaryFolder folder;
    std::filesystem::path newer = folder.path() / "newer.sqlite";
    Database::Open(newer)->Execute("UPDATE schema_version SET version = version + 1");
    EXPECT_FALSE(Database::Open(newer));

    std::filesystem::path garbage = folder.path() / "garbage.sqlite";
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
        database->Execute("INSERT INTO accounts (uid, secret_salt, secret_hash, registered) VALUES ('u', 's', 'h', 1)");
        transaction.Commit();
    } catch (const DatabaseError&) {
    }
    EXPECT_EQ(count(), 0);
    {
        Transaction transaction(*database);
        database->Execute("INSERT INTO accounts (uid, secret_salt, secret_hash, registered) VALUES ('u', 's', 'h', 1)");
        transaction.Commit();
    }
    EXPECT_EQ(count(), 1);
}

}  // namespace
}  // namespace services
