#pragma once

#include <filesystem>
#include <memory>
#include <mutex>

#include "services/realtime/zone.h"

/// The realtime server's check of a login against the backend's accounts: the custom-authentication text names the
/// player id and the token of his login, which must be the newest login of that account. It has its own connection
/// to the backend's database, since it runs on the realtime server's thread; the backend commits before it answers,
/// so a token is good here as soon as the client has it.
namespace services {

class Database;

class BackendLoginCheck : public realtime::LoginCheck {
public:
    /// Nothing, with the fault logged, when the database cannot be opened.
    static std::shared_ptr<BackendLoginCheck> Open(const std::filesystem::path& databaseFile);
    ~BackendLoginCheck() override;

    /// The player id in decimal, as the backend gave it.
    std::optional<std::string> Verify(const realtime::LoginRequest& request) override;

private:
    explicit BackendLoginCheck(std::unique_ptr<Database> database);

    std::mutex lock;  // a connection serves one statement at a time
    std::unique_ptr<Database> database;
};

}  // namespace services
