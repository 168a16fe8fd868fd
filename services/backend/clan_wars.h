#pragma once

#include <cstdint>

#include "engine/base/value.h"
#include "services/backend/request.h"

/// Clan wars: the master of a war's battle registers it (8370) and every client of it reports its end (837 with the
/// war's fields). A war counts once, when a player of each clan, in the battle's room, has reported the same score;
/// the backend then moves both clans' ratings from those it gave at the registration.
namespace services {

/// Request 837 with the war's fields.
Answer ReportClanWar(RequestContext& request);
/// The clan's counted wars, newest first, each from the clan's own side, as the clan's page reads them.
engine::Array ClanWarHistory(Database& database, std::int64_t clan);

}  // namespace services
