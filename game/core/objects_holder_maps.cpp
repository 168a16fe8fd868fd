// The map catalogue, and the master's choice of the next map at the end of a round.
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "game/backend/game_params_script.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/objects_holder_script.h"
#include "game/core/velk.h"
#include "game/net/ordane_network.h"

namespace velk {

namespace {

constexpr int kNextMapDraws = 4;
constexpr float kKeepCurrentChance = 0.5f;
constexpr float kPawnGoneWait = 2;  // seconds between looks at the local pawn

// Points at the profile's own list, not a copy; null while there is no profile.
std::vector<BuiltInMap>* Catalogue() { return Velk::GPS ? &Velk::GPS->builtInMaps : nullptr; }

}  // namespace

// Numbers the maps by their place and rebuilds availMaps. The lookups call it first, so the ids
// match the catalogue's present order. The id is set before the map is copied, so that the copy
// carries it too.
void ObjectsHolderScript::Init() {
    std::vector<BuiltInMap>* maps = Catalogue();
    if (!maps) return;
    availMaps.clear();
    for (std::size_t i = 0; i < maps->size(); ++i) {
        (*maps)[i].id = static_cast<int>(i);
        if (!(*maps)[i].editor) availMaps.push_back((*maps)[i]);
    }
    initialized = true;
}

// The result points into the profile's catalogue and holds only as long as that list is not
// changed. Editor maps are found too, though availMaps leaves them out.
const BuiltInMap* ObjectsHolderScript::findMapInfo(std::int64_t id) {
    Init();
    std::vector<BuiltInMap>* maps = Catalogue();
    if (!maps) return nullptr;
    for (const BuiltInMap& map : *maps) {
        if (map.id == id) return &map;
    }
    return nullptr;
}

const BuiltInMap* ObjectsHolderScript::findMapInfo(std::string_view sceneName) {
    Init();
    std::vector<BuiltInMap>* maps = Catalogue();
    if (!maps) return nullptr;
    for (const BuiltInMap& map : *maps) {
        if (map.sceneName == sceneName) return &map;
    }
    return nullptr;
}

std::vector<BuiltInMap> ObjectsHolderScript::FindMapsIn(const std::vector<BuiltInMap>& maps, int gameType, int rtMask) {
    std::vector<BuiltInMap> found;
    for (const BuiltInMap& map : maps) {
        // One shared bit between the map's flags and the mask is enough; a mask of 0 finds no map.
        if (!map.editor && (map.ratingFlags & rtMask) != 0 && map.ValidFor(gameType)) found.push_back(map);
    }
    return found;
}

std::vector<BuiltInMap> ObjectsHolderScript::findMaps(int gameType, int rtMask) {
    Init();
    std::vector<BuiltInMap>* maps = Catalogue();
    return maps ? FindMapsIn(*maps, gameType, rtMask) : std::vector<BuiltInMap>{};
}

std::int64_t ObjectsHolderScript::randomMap(int gameType, int /*subGameType*/) {
    int group = Velk::GPS ? static_cast<int>(Velk::GPS->playerRankGroup()) : 0;
    // Rank group 3 gives the mask 8. A group outside 0 to 30 gives 0, which keeps the shift within
    // a positive int and ends in -1 below.
    std::vector<BuiltInMap> maps = findMaps(gameType, group >= 0 && group < 31 ? 1 << group : 0);
    if (maps.empty()) return -1;
    return engine::Rng().Pick(maps).id;
}

// Draws up to four times and takes a different map when the chance allows it. The chance is asked
// only for a usable draw. If it is spread evenly from 0 to 1, four usable draws are all turned
// down about once in 16 times, and the current map stays.
std::int64_t ObjectsHolderScript::NextMap(std::int64_t current, const std::function<std::int64_t()>& draw,
                                          const std::function<float()>& chance) {
    for (int round = 0; round < kNextMapDraws; ++round) {
        std::int64_t drawn = draw();
        // A draw of -1 found no map for the game type: it names no map, and the room stays on its own.
        if (drawn >= 0 && drawn != current && chance() <= kKeepCurrentChance) return drawn;
    }
    return current;
}

void ObjectsHolderScript::AutoNextMap() {
    // Only the master chooses, so that the room gets one answer.
    if (!OrdaneNetwork::isMasterClient() || !tempMap) return;
    engine::Log("AutoNextMap");
    std::int64_t current = tempMap->Id;
    auto gameType = static_cast<int>(tempMap->gameType);
    std::int64_t next =
        NextMap(current, [this, gameType] { return randomMap(gameType); }, [] { return engine::Rng().Fraction(); });
    tempMap->Id = next;
    if (Room* room = OrdaneNetwork::room()) {
        // The properties are read, "m" is replaced and the whole table is set again, so the other
        // entries go along unchanged.
        engine::Table properties = room->CustomProperties();
        properties.Set(engine::Value("m"), engine::Value(next));
        room->SetCustomProperties(properties);
        if (Velk::GPS) room->SetMaxPlayers(Velk::GPS->getGameTypeConfig(tempMap->gameType).playersMax);
        room->SetIsVisible(true);
    }
    for (const std::shared_ptr<KelvorPlayer>& player : OrdaneNetwork::playerList()) {
        OrdaneNetwork::RemoveRPCs(player);
        OrdaneNetwork::DestroyPlayerObjects(player);
    }
    StartRoutine(_AutoNextMap());
}

// Waits out the pause between rounds, ends the round if it still runs, waits for the statistics
// and the local pawn, then starts the level. Velk::BCS is tested again after the waits, because
// the battle may be gone when the routine resumes.
engine::Routine ObjectsHolderScript::_AutoNextMap() {
    int secondsToNewRound = Velk::GPS ? Velk::GPS->SecondsToStartNewRound : 5;
    if (Velk::BCS) {
        float sinceLoad = engine::Time::unscaledNow();
        float end = static_cast<float>(Velk::BCS->gameEndTime + secondsToNewRound);
        if (sinceLoad < end) {
            // With a pause of 5 and a game end at 100, the wait at 102 is 5 + 100 - 102 = 3
            // seconds. At 98 the sum is 7 and is cut to 5.
            co_await engine::Seconds(
                std::min(static_cast<float>(secondsToNewRound),
                         static_cast<float>(secondsToNewRound) + Velk::BCS->gameEndTime - sinceLoad));
        }
    }
    if (Velk::BCS && Velk::BCS->gameProcess != GameProcess::end) {
        Velk::BCS->EndGame(EndGameType::lose);
        co_await engine::NextFrame();
    }
    while (Velk::BCS && !Velk::BCS->StatsSent) co_await engine::NextFrame();
    // AutoNextMap cleared the listed players before the waits; this also takes what the local
    // player has made since.
    OrdaneNetwork::RemoveRPCs(OrdaneNetwork::player());
    OrdaneNetwork::DestroyPlayerObjects(OrdaneNetwork::player());
    co_await engine::Seconds(kPawnGoneWait);
    if (Velk::BCS) Velk::BCS->gameProcess = GameProcess::end;
    while (Velk::BCS && Velk::BCS->ps) co_await engine::Seconds(kPawnGoneWait);
    // The record already names the chosen map, and the level start loads only a map that differs from the record's:
    // it forgets the loaded one, so that the room's choice loads.
    if (tempMap) {
        tempMap->Id = TempMap::kNoMap;
        tempMap->mapName.clear();
    }
    // The task is kept in a local and watched, so this routine lasts as long as the level start
    // does.
    data::VelkTask start = StartGameLevel();
    while (start.Alive()) co_await engine::NextFrame();
}

}  // namespace velk
