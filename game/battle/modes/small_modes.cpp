/*
 * Overrides for three battle modes that leave the course of the battle to the shared controllers
 * and change inventories, scoring and respawn places. With knives, each client counts its own
 * kills; the one that reaches the limit ends its own battle and raises an event on which the
 * others end theirs. The duel turns deaths into team points through the battle's current
 * controller and chooses a respawn place from the players' table. The random mode sets gravity
 * ahead of the shared start and builds loadouts for players and bots with one common draw.
 */
#include "game/battle/modes/small_modes.h"

#include <algorithm>

#include "engine/base/random.h"
#include "engine/scene/scene.h"
#include "game/backend/game_params_script.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/game_layers.h"
#include "game/battle/modes/mode_config.h"
#include "game/battle/modes/mode_rules.h"
#include "game/core/items/inventory_script.h"
#include "game/core/velk.h"
#include "game/hud/hud_dead_tab.h"
#include "game/hud/ui_hud.h"
#include "game/net/ordane_network.h"
#include "game/player/player_script.h"

namespace velk {

namespace {

constexpr int kMeleeSlot = 2;
const FastInventar kNoItem(InventarType::None, -1);

}  // namespace

// The winner's own client is not among the receivers, so a caller must end its own battle as well,
// as PlayerDeadByMe does.
void RaiseModeWinner() {
    RaiseEventOptions options;
    options.CachingOption = EventCaching::AddToRoomCache;
    options.Receivers = ReceiverGroup::Others;
    // Offline there is nobody to tell.
    if (!OrdaneNetwork::offlineMode()) OrdaneNetwork::RaiseEvent(kModeWinnerEvent, engine::Value(), true, options);
}

// Knives.

void KnivesController::Describe(engine::Type<KnivesController>& type) {
    type.Base<ShooterController>().Property("killCnt", [](const KnivesController& self) { return self.killCnt(); });
}

void KnivesController::InternalAwake() {
    // The base runs first, so that the flags set below stand over whatever it chose.
    ShooterController::InternalAwake();
    canUseSpecItems = false;
    canShowShop = true;
    canUseKillstreak = false;
    autoRespawn = true;
}

// Slot 2 is settled in order of preference: the shop's weapon, then one already in the loadout,
// then what LoadoutSetA gives. The overload below then strips the other slots. Slot 2 is indexed
// directly, so the loadout must have at least three slots.
std::vector<FastInventar> KnivesController::MakeInventory() {
    std::vector<FastInventar> slots = RealLoadout();
    if (Velk::IS) Velk::IS->ScanClearFI(slots, true);
    // The melee weapon chosen in the shop goes first; a shop without one shows what the player got.
    FastInventar chosen = ShopSetA(kMeleeSlot);
    if (chosen.type == InventarType::Weapons) {
        slots[kMeleeSlot] = chosen;
    } else if (slots[kMeleeSlot].type != InventarType::Weapons) {
        slots[kMeleeSlot] = LoadoutSetA(kMeleeSlot);
    }
    std::vector<FastInventar> result = MakeInventory(std::move(slots));
    if (chosen.type != InventarType::Weapons) ShowInShopSetA(result, {0, kMeleeSlot});
    return result;
}

std::vector<FastInventar> KnivesController::MakeInventory(std::vector<FastInventar> fi) {
    return modes::KeepOnlyMeleeSlot(std::move(fi), kNoItem);
}

void KnivesController::PlayerDeadByMe(PlayerScript&) {
    if (_warmup) return;
    ++_killCnt;
    if (!Velk::BCS || Velk::BCS->gameProcess != GameProcess::game) return;
    // Kills made while the process is not yet game are counted above but end nothing, so the
    // counter may already be past the limit here; hence the comparison is not an equality.
    if (_killCnt >= Velk::BCS->_gameMaxScore) {
        RaiseModeWinner();
        EndGame(false, EndGameType::exit);
    }
}

void KnivesController::OnEvent(std::uint8_t code, const engine::Value&, int) {
    if (code == kModeWinnerEvent) EndGame(false, EndGameType::exit);
}

// Duel.

void DuelController::Describe(engine::Type<DuelController>& type) { type.Base<TeamShooterController>(); }

void DuelController::TeamKillOther(int team, int delta) { TeamShooterController::TeamKillOther(team, delta); }

// A kill adds one point to the killer's team and a suicide takes one from the victim's. A death
// without a killer changes no score, since a null killer matches neither branch.
void DuelController::PlayerKilled(PlayerScript& victim, PlayerScript* killer, int weaponType, int points,
                                  bool headshot) {
    int killerId = killer ? killer->onlineId : 0;
    int deadId = victim.onlineId;
    GameTypeControllerBase* mode = Velk::BCS ? Velk::BCS->controller() : nullptr;
    if (killerId != deadId && killer) {
        killer->YouKilledPlayerFull(killerId, deadId, static_cast<std::int16_t>(weaponType), points, headshot);
        if (mode) mode->TeamKillOther(killer->team, 1);
    } else if (killer == &victim) {
        if (mode) mode->TeamKillOther(victim.team, -1);
    }
}

// Uses the team's own places or, failing those, the tagged ones sorted by their distance from the
// world's origin; the result is empty when neither source has a place.
std::optional<RespawnPlace> DuelController::findSpawnPos(int team) {
    std::vector<engine::Ref<engine::Object>> list = team == 1 ? respawnsBlue : respawnsRed;
    std::erase_if(list, [](const engine::Ref<engine::Object>& place) { return !place; });
    if (list.empty()) {
        list = engine::FindTagged(GameTag::Respawn);
        modes::StableSort(
            list, [](const auto& a, const auto& b) { return glm::length(a->position()) < glm::length(b->position()); });
    }
    respawns = list;
    if (list.empty()) return std::nullopt;
    // Draws among the first half of the list, but at least one place: the first 3 of 7, or the
    // single one. The draw's upper bound is exclusive.
    auto firstHalf = [&] {
        std::size_t half = std::max<std::size_t>(1, list.size() / 2);
        return PlaceOf(*list[static_cast<std::size_t>(engine::Rng().Range(0, static_cast<int>(half)))]);
    };
    // The conditional yields a copy of the table, which the reference keeps alive until the
    // function returns.
    const std::vector<std::shared_ptr<PlayerInfo>>& table =
        Velk::BCS ? Velk::BCS->playersInfo : std::vector<std::shared_ptr<PlayerInfo>>{};
    if (table.size() <= 1) {
        // With no opponent in the table there is nothing to measure. When both teams fall back on
        // the same tagged list, the reversal makes them draw from opposite ends: of 6 places, team
        // 1 gets one of 3 to 5 and the other team one of 0 to 2.
        if (team == 1) std::reverse(list.begin(), list.end());
        return firstHalf();
    }
    int dead = 0;
    std::vector<float> distances(list.size(), 0);
    for (const std::shared_ptr<PlayerInfo>& row : table) {
        if (!row->ps) continue;
        if (row->ps->dead) ++dead;
        if (row->ps->team == team) continue;
        for (std::size_t i = 0; i < list.size(); ++i) {
            distances[i] = glm::length(list[i]->position() - row->ps->object()->position());
        }
    }
    if (dead > 1) return firstHalf();
    // The last index in the order is the place farthest from the opponent.
    std::vector<std::size_t> order = modes::OrderByKeys(distances);
    return PlaceOf(*list[order.back()]);
}

// Random weapons.

void RandomController::Describe(engine::Type<RandomController>& type) { type.Base<ShooterController>(); }

void RandomController::InternalAwake() {
    ShooterController::InternalAwake();
    canUseSpecItems = false;
    _canCustomizeSetsAndLoadouts = false;
    autoRespawn = true;
    canShowShop = false;
    canUseKillstreak = false;
}

void RandomController::BeginGame() {
    if (UIHUD* shown = Hud()) {
        if (HUDDeadTab* tab = shown->deadTabScript()) tab->HideSets();
    }
    // Gravity is set before the base's BeginGame, so what that starts already runs under this
    // mode's value.
    if (Velk::BCS) {
        std::shared_ptr<GravityModeConfig> config = modes::GameConfig<GravityModeConfig>();
        Velk::BCS->gravity = config->gravity;
        Velk::BCS->cachedGravity = config->gravity;
    }
    ShooterController::BeginGame();
}

std::vector<FastInventar> RandomController::MakeInventory(std::vector<FastInventar> fi) {
    // Without the inventory the draw gets no rows, and the melee weapon alone is handed out.
    if (!Velk::IS) return DrawInventory(std::move(fi), {});
    return DrawInventory(std::move(fi), Velk::IS->weaponParams);
}

std::vector<FastInventar> RandomController::MakeBotInventory(std::vector<FastInventar> slots) {
    if (!Velk::IS) return DrawInventory(std::move(slots), {});
    return DrawInventory(std::move(slots), modes::BotWeapons(Velk::IS->weaponParams));
}

// Keeps the size of fi but empties its slots, puts the melee weapon back and adds one drawn weapon
// in the slot it belongs to.
std::vector<FastInventar> RandomController::DrawInventory(std::vector<FastInventar> fi,
                                                          const std::vector<std::shared_ptr<WeaponParamsObj>>& rows) {
    std::vector<int> candidates = modes::RandomModeCandidates(rows);
    FastInventar melee = LoadoutSetA(kMeleeSlot);
    std::fill(fi.begin(), fi.end(), FastInventar::NONE);
    if (fi.size() > kMeleeSlot) fi[kMeleeSlot] = melee;
    if (candidates.empty()) return fi;
    int weapon = engine::Rng().Pick(candidates);
    // A negative slot number turns into a huge unsigned one here, so the check below rejects it
    // just like a slot past the end.
    std::size_t slot = static_cast<std::size_t>(PlayerScript::invSlotOfWeapon(weapon));
    if (slot < fi.size()) fi[slot] = FastInventar(InventarType::Weapons, weapon);
    return fi;
}

}  // namespace velk
