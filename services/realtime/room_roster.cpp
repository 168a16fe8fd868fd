/*
 * Keeps a set of user names per room name under one mutex: the first Entered makes a room's entry
 * and the Left that empties it removes it, so an unknown room and an absent user both answer
 * false.
 */
#include "services/realtime/room_roster.h"

namespace services::realtime {

void RoomRoster::Entered(const std::string& room, const std::string& user) {
    std::lock_guard hold(lock);
    members[room].insert(user);
}

void RoomRoster::Left(const std::string& room, const std::string& user) {
    std::lock_guard hold(lock);
    auto found = members.find(room);
    if (found == members.end()) return;
    found->second.erase(user);
    if (found->second.empty()) members.erase(found);
}

bool RoomRoster::Holds(std::string_view room, std::string_view user) const {
    std::lock_guard hold(lock);
    auto found = members.find(room);
    return found != members.end() && found->second.contains(user);
}

}  // namespace services::realtime
