#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "game/battle/end_game_stats.h"
#include "game/battle/player_info.h"
#include "game/core/items/fast_inventar.h"

/// The rules of the modes that are plain functions over plain data, so that they can be checked without a scene: the
/// order of respawns and players, the choice of a team, the ladder of the gun game, the loadouts of the small modes
/// and the text and colours of a kill-feed line.
namespace velk {

struct WeaponParamsObj;
struct GameTypeConfig;
enum class WeaponGroup;
enum class GameType;

namespace modes {

/// Sorts in place, keeping the order of equal elements; for the short lists of a battle.
template <class T, class Less>
void StableSort(std::vector<T>& elements, Less less) {
    for (std::size_t i = 1; i < elements.size(); ++i) {
        for (std::size_t j = i; j > 0 && less(elements[j], elements[j - 1]); --j)
            std::swap(elements[j], elements[j - 1]);
    }
}

/// A player who waits to appear, as the respawn choice sees it.
struct RespawnCandidate {
    bool hasPawn = false;
    double deathTime = 0;  // the lowest double without a pawn
    int actorNumber = 0;
    bool isLocal = false;
};

/// The index among `count` places sorted nearest first: the waiting player who died first takes the farthest. Those
/// with a pawn go by death time, without any by actor number; the local player not waiting takes the nearest.
int RespawnIndex(int count, std::vector<RespawnCandidate> waiting);

/// The permutation that orders `keys` ascending; equal keys keep their order.
std::vector<std::size_t> OrderByKeys(const std::vector<float>& keys);

/// Highest first, by kills in the cooperative modes and by frags in the others.
void SortPlayersByScore(std::vector<std::shared_ptr<PlayerInfo>>& players, bool byKills);

/// Whether a place (from 0) of a free-for-all table of `rows` wins: the first three do, but the last of two or more
/// never, or a deathmatch of two would have no loser.
bool PlaceWins(int place, int rows);

/// A free-for-all place (from 0) by score: the count of the rows that scored more, so that rows of one score share
/// the best of their places and every client gives each row the same, whatever order its table put them in.
int SharedPlace(const std::vector<int>& scores, int score);

/// How a free-for-all battle ends for the row of `score` among the table's `scores`, its own among them: a draw when
/// every row scored alike, else a win where its shared place wins, but never for the lowest score of the table.
EndGameStats::EndGameType PlaceResult(const std::vector<int>& scores, int score);

/// The team with fewer players, or `coin` (0 or 1) on a tie.
int TeamWithFewer(int inTeam0, int inTeam1, int coin);

/// The team of the local player from the squads of the room, in actor order: the first squad plays as 0, the next
/// as 1, the third as 0 again. Nothing without a squad code.
std::optional<int> TeamOfSquad(const std::vector<std::string>& squadsInActorOrder, const std::string& ownSquad);

/// Slots 0 to 2 that hold nothing take their starter weapon, so that a player whose quick slots were never filled, as
/// a new player's are not, still fights.
std::vector<FastInventar> WithStarterWeapons(std::vector<FastInventar> slots);

/// Every slot but the melee one (2) becomes `empty`.
std::vector<FastInventar> KeepOnlyMeleeSlot(std::vector<FastInventar> slots, FastInventar empty);

/// The humans that a battle of the type needs before it begins: a duel is fought by two, and never by bots.
int HumansNeeded(GameType type);
/// Whether bots fill rooms of the type: cooperative rooms, duels, the shooting range, where the player practises
/// on targets undisturbed, and clan wars, fought by clan members alone, never take any.
bool TakesBots(GameType type);

/// One stage of the gun game's ladder.
struct LadderStage {
    WeaponGroup weaponGroup;
    int count = 0;
};

/// The ladder that every client of a room builds alike: for each stage, the weapons of its group in table order,
/// shuffled by the room's code, the first `count` of them in their menu order; a melee stage gives the knife.
std::vector<FastInventar> BuildGunGameLadder(const std::vector<LadderStage>& stages,
                                             const std::vector<std::shared_ptr<WeaponParamsObj>>& weapons,
                                             std::uint32_t code, int knifeId);

/// The rows whose weapons a bot can fire (`FiredByBots`), for the ladder and the draws of the bots.
std::vector<std::shared_ptr<WeaponParamsObj>> BotWeapons(const std::vector<std::shared_ptr<WeaponParamsObj>>& weapons);

/// Slots 0 to 3 of a ladder step: the step's weapon until the last step, the knife in slot 2.
std::vector<FastInventar> GunGameSlots(std::vector<FastInventar> slots, const std::vector<FastInventar>& ladder,
                                       int level, int knifeId);

/// The weapons that the random mode draws from: every shown one that is no melee weapon, or is a legendary one.
std::vector<int> RandomModeCandidates(const std::vector<std::shared_ptr<WeaponParamsObj>>& weapons);

/// A kill-feed line as the feed shows it.
struct KillFeedLine {
    std::string left, right;
    engine::Color leftColor, rightColor;
};

/// Who is in the line: a missing killer or a self-kill names the victim left and the way of dying right.
struct KillFeedParty {
    bool present = false;
    std::string name;
    int team = -1;
};

KillFeedLine MakeKillFeedLine(const KillFeedParty& killer, const KillFeedParty& victim, bool selfKill, int weaponType,
                              bool teamsMode, const std::vector<engine::Color>& teamColor, engine::Color logColor);

/// Whether a battle begins with a warm-up: only when its room carries the mark "wrmu", and never for the types that
/// have none (survival, missions, and a row that switches it off), whatever room the matchmaker made.
bool BattleHasWarmup(GameType type, bool roomMarked, const std::vector<GameTypeConfig>& rows);

/// The user id as a number, 0 when it is none.
int ServerIdOf(const std::string& userId);
/// The friend id: the number in upper-case hexadecimal digits.
std::string FriendIdOf(const std::string& userId);

}  // namespace modes
}  // namespace velk
