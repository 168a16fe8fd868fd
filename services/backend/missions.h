#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/base/value.h"
#include "services/backend/request.h"

/// The PvE missions that the settings list, and each player's best score of them (the holding kind "mission") and
/// those he opened ahead of their turn for silver ("munlock"). A mission is open when it is the first, when the one
/// before it has a score, or when it was opened for silver.
namespace services {

class Database;
struct Missions;

/// The login's "mss": every mission in play order with the player's best score.
engine::Value MissionList(Database& database, std::int64_t account, const Missions& missions);
/// The login's "unlock" members "Um" and a mission's id for the missions opened for silver.
void AddOpenedMissions(Database& database, std::int64_t account, const Missions& missions, engine::Table& unlock);

/// "m" and a mission's id; nothing for any other code.
std::optional<int> MissionOfCode(std::string_view code);
/// Request 36 for a mission: its price must be the settings' and the mission not open yet. "0" when refused.
Answer UnlockMission(RequestContext& request, int mission);

}  // namespace services
