#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

/// Who is in which game room, which the zone keeps up to date as members enter and leave, so that a service beside
/// the realtime server in the same process can ask from a thread of its own: the backend pays a mission played
/// online only for a room that holds the player.
namespace services::realtime {

class RoomRoster {
public:
    void Entered(const std::string& room, const std::string& user);
    void Left(const std::string& room, const std::string& user);
    /// Whether a game room of that name is open with the user, named by his player id, among its members.
    bool Holds(std::string_view room, std::string_view user) const;

private:
    mutable std::mutex lock;
    std::map<std::string, std::set<std::string, std::less<>>, std::less<>> members;
};

}  // namespace services::realtime
