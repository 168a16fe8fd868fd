/*
 * Decides orders, places, teams, loadouts and kill-feed lines from the values passed in, keeping
 * no state between calls. Lists taken by value come back as changed copies, while the player sort
 * works on the caller's own vector. The sorts go through StableSort, so ties keep their input
 * order, and clients that must agree need the same lists in the same order. The result of a
 * free-for-all is built in steps: a shared place from the scores, then whether that place wins,
 * then the draw and lowest-score exceptions.
 */
#include "game/battle/modes/mode_rules.h"

#include <algorithm>
#include <limits>
#include <numeric>

#include <fmt/format.h>

#include "game/backend/game_types.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/game_type_controller_base.h"
#include "game/battle/modes/gun_game_controller.h"
#include "game/core/aux_func.h"
#include "game/core/text/localize.h"
#include "game/core/try_convert.h"
#include "game/weapons/weapon_params_obj.h"
#include "game/weapons/weapon_variants.h"

namespace velk::modes {

namespace {

constexpr int kMeleeSlot = 2;
constexpr int kBotWeaponType = -4;  // killed by a monster

// KillFeedParty starts with team -1, so a party without a team fails here instead of indexing the
// colours.
bool IsIndexOfTeams(const std::vector<engine::Color>& colors, int team) {
    return team >= 0 && team < static_cast<int>(colors.size());
}

}  // namespace

int RespawnIndex(int count, std::vector<RespawnCandidate> waiting) {
    // With no places the 0 is no usable index; returning early also keeps the clamp below from
    // getting an upper bound under its lower one.
    if (count < 1) return 0;
    // One pawn among the waiting switches the whole list to death times; those without a pawn
    // carry the lowest double and so come first.
    bool anyPawn = std::any_of(waiting.begin(), waiting.end(), [](const RespawnCandidate& c) { return c.hasPawn; });
    StableSort(waiting, [anyPawn](const RespawnCandidate& a, const RespawnCandidate& b) {
        return anyPawn ? a.deathTime < b.deathTime : a.actorNumber < b.actorNumber;
    });
    auto local = std::find_if(waiting.begin(), waiting.end(), [](const RespawnCandidate& c) { return c.isLocal; });
    int rank = static_cast<int>(local - waiting.begin());
    // With 5 places the first in line gets index 4 and the second 3. With 2 places the third would
    // get -1, which the clamp turns into 0, so late ones share the nearest place.
    return std::clamp(count - 1 - rank, 0, count - 1);
}

std::vector<std::size_t> OrderByKeys(const std::vector<float>& keys) {
    std::vector<std::size_t> order(keys.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Sorts indices, not keys: keys 3, 1, 2 give the order 1, 2, 0.
    StableSort(order, [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    return order;
}

void SortPlayersByScore(std::vector<std::shared_ptr<PlayerInfo>>& players, bool byKills) {
    StableSort(players, [byKills](const std::shared_ptr<PlayerInfo>& a, const std::shared_ptr<PlayerInfo>& b) {
        int order = byKills ? GameTypeControllerBase::PiSortKills(*a, *b) : GameTypeControllerBase::PiSortFrags(*a, *b);
        // The strict comparison makes equal players compare as not less, which StableSort needs to
        // leave them in place. Both pointers are dereferenced, so the list must hold no null
        // entry.
        return order > 0;  // highest first
    });
}

bool PlaceWins(int place, int rows) {
    constexpr int kWinningPlaces = 3;
    if (place < 0 || place >= kWinningPlaces) return false;
    // Of 2 rows only place 0 wins, of 3 rows places 0 and 1, of 4 or more the first three; a
    // single row wins alone.
    return rows < 2 || place < rows - 1;
}

int SharedPlace(const std::vector<int>& scores, int score) {
    // For scores 10, 7, 7, 3 both sevens get place 1 and the three gets place 3; place 2 stays
    // empty.
    return static_cast<int>(std::ranges::count_if(scores, [score](int other) { return other > score; }));
}

EndGameStats::EndGameType PlaceResult(const std::vector<int>& scores, int score) {
    using EndGameType = EndGameStats::EndGameType;
    bool alone = scores.size() < 2;
    if (!alone && std::ranges::all_of(scores, [&](int other) { return other == scores.front(); }))
        return EndGameType::draw;
    // Needed because ties share their best place: in 10, 5, 5, 5 each five has place 1 of 4, which
    // PlaceWins accepts, yet it is the lowest score and must lose.
    bool lowest = !alone && std::ranges::none_of(scores, [score](int other) { return other < score; });
    bool wins = PlaceWins(SharedPlace(scores, score), static_cast<int>(scores.size())) && !lowest;
    return wins ? EndGameType::win : EndGameType::lose;
}

int TeamWithFewer(int inTeam0, int inTeam1, int coin) {
    if (inTeam1 < inTeam0) return 1;
    if (inTeam0 < inTeam1) return 0;
    // Only the lowest bit counts, so any integer serves as the coin.
    return coin & 1;
}

std::optional<int> TeamOfSquad(const std::vector<std::string>& squadsInActorOrder, const std::string& ownSquad) {
    if (ownSquad.empty()) return std::nullopt;
    std::vector<std::string> distinct;
    for (const std::string& squad : squadsInActorOrder) {
        // Players without a squad are skipped and take no number. For the squads B, empty, A, B
        // the distinct list is B, A, so A plays as team 1.
        if (!squad.empty() && std::find(distinct.begin(), distinct.end(), squad) == distinct.end()) {
            distinct.push_back(squad);
        }
    }
    auto found = std::find(distinct.begin(), distinct.end(), ownSquad);
    if (found == distinct.end()) return std::nullopt;
    return static_cast<int>(found - distinct.begin()) & 1;
}

std::vector<FastInventar> WithStarterWeapons(std::vector<FastInventar> slots) {
    // Bounded by both lists: a short slot list is not extended, and slots past the starter weapons
    // stay as they are.
    for (std::size_t i = 0; i < kSlotStarterWeapons.size() && i < slots.size(); ++i) {
        if (slots[i].type == InventarType::None) slots[i] = FastInventar(InventarType::Weapons, kSlotStarterWeapons[i]);
    }
    return slots;
}

std::vector<FastInventar> KeepOnlyMeleeSlot(std::vector<FastInventar> slots, FastInventar empty) {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (i != kMeleeSlot) slots[i] = empty;
    }
    return slots;
}

int HumansNeeded(GameType type) { return type == GameType::duel ? 2 : 1; }

bool TakesBots(GameType type) {
    // The first test is what keeps bots out of duels, since a duel needs two humans.
    return HumansNeeded(type) < 2 && type != GameType::shootingRange && type != GameType::clanwar &&
           BattleControllerScript::GameModeFromGameType(type) != GameMode::cooperative;
}

std::vector<FastInventar> BuildGunGameLadder(const std::vector<LadderStage>& stages,
                                             const std::vector<std::shared_ptr<WeaponParamsObj>>& weapons,
                                             std::uint32_t code, int knifeId) {
    std::vector<FastInventar> ladder;
    for (const LadderStage& stage : stages) {
        std::vector<std::shared_ptr<WeaponParamsObj>> rows;
        for (const std::shared_ptr<WeaponParamsObj>& row : weapons) {
            if (row && row->weaponGroup == stage.weaponGroup) rows.push_back(row);
        }
        // The order of these steps matters: the shuffle decides which weapons survive the cut, and
        // the sort afterwards only arranges the chosen ones. Clients get the same ladder only from
        // the same weapon order and the same code.
        RandomExtensions::ShuffleCode(std::span<std::shared_ptr<WeaponParamsObj>>(rows), code);
        // A negative count becomes 0 and one above the group's size takes the whole group, so the
        // resize only ever shrinks the list.
        rows.resize(std::min(rows.size(), static_cast<std::size_t>(std::max(stage.count, 0))));
        StableSort(rows, [](const std::shared_ptr<WeaponParamsObj>& a, const std::shared_ptr<WeaponParamsObj>& b) {
            return GunGameController::SortWeaponParams(*a, *b) < 0;
        });
        for (const std::shared_ptr<WeaponParamsObj>& row : rows) {
            // Each chosen melee row becomes the same knife, so a melee stage of count 2 over two
            // or more rows gives two knife steps.
            int weapon = stage.weaponGroup == WeaponGroup::Melee ? knifeId : row->id;
            ladder.emplace_back(InventarType::Weapons, weapon);
        }
    }
    return ladder;
}

std::vector<std::shared_ptr<WeaponParamsObj>> BotWeapons(const std::vector<std::shared_ptr<WeaponParamsObj>>& weapons) {
    std::vector<std::shared_ptr<WeaponParamsObj>> fired;
    for (const std::shared_ptr<WeaponParamsObj>& row : weapons) {
        if (row && FiredByBots(*row)) fired.push_back(row);
    }
    return fired;
}

std::vector<FastInventar> GunGameSlots(std::vector<FastInventar> slots, const std::vector<FastInventar>& ladder,
                                       int level, int knifeId) {
    if (slots.size() < 4) slots.resize(4, FastInventar::NONE);
    // The size is cast before the subtraction, so an empty ladder gives -1 instead of wrapping
    // round. With 5 steps, levels 0 to 3 get a ladder weapon; level 4, anything above and negative
    // levels leave only the knife.
    bool beforeLast = level >= 0 && level < static_cast<int>(ladder.size()) - 1;
    slots[0] = beforeLast ? ladder[static_cast<std::size_t>(level)] : FastInventar::NONE;
    slots[1] = FastInventar::NONE;
    slots[kMeleeSlot] = FastInventar(InventarType::Weapons, knifeId);
    slots[3] = FastInventar::NONE;
    return slots;
}

std::vector<int> RandomModeCandidates(const std::vector<std::shared_ptr<WeaponParamsObj>>& weapons) {
    std::vector<int> candidates;
    for (const std::shared_ptr<WeaponParamsObj>& row : weapons) {
        if (!row || row->hidden) continue;
        if (row->weaponGroup != WeaponGroup::Melee || row->rareType == RareType::Legendary) {
            candidates.push_back(row->id);
        }
    }
    return candidates;
}

KillFeedLine MakeKillFeedLine(const KillFeedParty& killer, const KillFeedParty& victim, bool selfKill, int weaponType,
                              bool teamsMode, const std::vector<engine::Color>& teamColor, engine::Color logColor) {
    KillFeedLine line{{}, {}, logColor, logColor};
    // A self-kill has a killer present too, so presence alone doesn't choose the two-name form.
    bool byOther = killer.present && !selfKill;
    if (byOther) {
        line.left = killer.name;
        line.right = victim.present ? victim.name : std::string();
    } else {
        line.left = victim.name;
        // The self-kill is tested first, so the weapon type matters only when no killer is
        // present.
        line.right = Localize::T(selfKill                       ? "dead_himself"
                                 : weaponType == kBotWeaponType ? "dead_by_zombie"
                                                                : "dead_by_nature");
    }
    if (!teamsMode) return line;
    // A team out of range counts as none.
    if (killer.present && IsIndexOfTeams(teamColor, killer.team)) line.leftColor = teamColor[killer.team];
    if (victim.present && IsIndexOfTeams(teamColor, victim.team)) line.rightColor = teamColor[victim.team];
    // Here the victim's name stands on the left, but its colour was just put on the right, so it
    // moves over and the phrase takes the log colour. This also overwrites the killer's colour set
    // above for a self-kill.
    if (!byOther) {
        line.leftColor = line.rightColor;
        line.rightColor = logColor;
    }
    return line;
}

bool BattleHasWarmup(GameType type, bool roomMarked, const std::vector<GameTypeConfig>& rows) {
    if (!roomMarked || type == GameType::survival || type == GameType::mission) return false;
    auto row = std::find_if(rows.begin(), rows.end(), [&](const GameTypeConfig& r) { return r.gametype == type; });
    // A type without a row keeps its warm-up; if several rows match, the first one decides.
    return row == rows.end() || !row->disableWarmUp;
}

int ServerIdOf(const std::string& userId) { return data::TryConvert::ToInt32(userId, 0); }

std::string FriendIdOf(const std::string& userId) {
    // The cast prints a negative id as its 32-bit pattern: 255 gives FF and -1 gives FFFFFFFF. An
    // id that is no number gives 0.
    return fmt::format("{:X}", static_cast<std::uint32_t>(ServerIdOf(userId)));
}

}  // namespace velk::modes
