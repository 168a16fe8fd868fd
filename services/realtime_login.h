#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "services/realtime/zone.h"

/// The realtime server's check of a login against the backend's accounts: the custom-authentication text names the
/// player id and the token of his login, which must be the newest login of that account. It also reads a player's
/// confirmed friends, who alone hear his presence. It has its own connection to the backend's database, since it
/// runs on the realtime server's thread; the backend commits before it answers, so a token or a friendship is good
/// here as soon as the client has it.
namespace services {

class Database;

class BackendLoginCheck : public realtime::LoginCheck {
public:
    /// Nothing, with the fault logged, when the database cannot be opened.
    static std::shared_ptr<BackendLoginCheck> Open(const std::filesystem::path& databaseFile);
    ~BackendLoginCheck() override;

    /// The player id in decimal, as the backend gave it.
    std::optional<std::string> Verify(const realtime::LoginRequest& request) override;
    /// The confirmed friends of a player named by his decimal id, asked of the database each time, so that a
    /// friendship made or ended counts at once; none for a name that is no player id or when the database fails.
    std::set<std::string, std::less<>> FriendsOf(std::string_view player);

private:
    explicit BackendLoginCheck(std::unique_ptr<Database> database);

    std::mutex lock;  // a connection serves one statement at a time
    std::unique_ptr<Database> database;
};

}  // namespace services
