#include "game/battle/game_type_controller_base.h"

#include "engine/base/random.h"
#include "engine/scene/scene.h"
#include "game/backend/game_params_script.h"
#include "game/backend/player_config.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/velk.h"
#include "game/hud/ui_hud.h"
#include "game/player/player_script.h"

namespace velk {

namespace {

std::optional<RespawnPlace> RandomPlaceTagged(std::string_view tag) {
    std::vector<engine::Ref<engine::Object>> places = engine::FindTagged(tag);
    if (places.empty()) return std::nullopt;
    const engine::Ref<engine::Object>& place = engine::Rng().Pick(places);
    return RespawnPlace{place->position(), engine::EulerAngles(place->rotation()).y};
}

}  // namespace

void GameTypeControllerBase::Describe(engine::Type<GameTypeControllerBase>& type) {
    type.Base<engine::Component>()
        .Field("canRespawn", &GameTypeControllerBase::canRespawn)
        .Field("autoRespawn", &GameTypeControllerBase::autoRespawn)
        .Field("canDropWeapon", &GameTypeControllerBase::canDropWeapon)
        .Field("WeaponDropLimit", &GameTypeControllerBase::WeaponDropLimit)
        .Field("practiceWeapons", &GameTypeControllerBase::practiceWeapons);
}

void GameTypeControllerBase::BeginGame() {}

void GameTypeControllerBase::PostWarmUp() {
    if (Velk::BCS) Velk::BCS->EnterGame();
}

bool GameTypeControllerBase::ValidateDamage(Pawn*, int, int, engine::Vec3, engine::Vec3, double) { return true; }

bool GameTypeControllerBase::IsFriend(const Pawn& a, const Pawn& b) const {
    return Velk::BCS && Velk::BCS->gameMode == GameMode::teams && a.getTeam() == b.getTeam();
}

std::vector<FastInventar> GameTypeControllerBase::MakeInventory() {
    std::vector<FastInventar> slots;
    if (Velk::GPS) {
        for (const FastInventar& slot : Velk::GPS->fastInventar()) slots.push_back(slot);
    }
    slots.resize(PlayerScript::kQuickSlots, FastInventar(0, 0));
    if (!Velk::GPS) {
        for (int weapon : practiceWeapons) {
            slots[PlayerScript::invSlotOfWeapon(weapon)] = FastInventar(InventarType::Weapons, weapon);
        }
    }
    return slots;
}

void GameTypeControllerBase::PlayerInstantiated(PlayerScript& pawn) {
    if (pawn.type != 0 || pawn.bot || pawn.viewType != 0) return;
    if (pawn.IsFromReconnect) pawn.dead = true;
    // TODO(battle): ask the battle call channel for the battle parameters.
}

void GameTypeControllerBase::PlayerSpawned(PlayerScript&) {}
void GameTypeControllerBase::PlayerBecomeDead(PlayerScript&) {}

void GameTypeControllerBase::PlayerKilled(PlayerScript& victim, PlayerScript* killer, int weaponType, int points,
                                          bool headshot) {
    if (!killer) return;
    if (killer != &victim) {
        killer->YouKilledPlayerFull(killer->onlineId, victim.onlineId, static_cast<std::int16_t>(weaponType), points,
                                    headshot);
    }
    TeamKillOther(killer->team, killer == &victim ? -1 : 1);
}

void GameTypeControllerBase::KillAssistByMe(PlayerScript&) {}
void GameTypeControllerBase::PlayerDeadByMe(PlayerScript&) {}
void GameTypeControllerBase::YouDied() {}
void GameTypeControllerBase::OnPlayerTeamChanged(int) {}

void GameTypeControllerBase::TeamKillOther(int team, int delta) {
    if (!Velk::BCS || team < 0 || team >= static_cast<int>(Velk::BCS->teamScore.size())) return;
    Velk::BCS->teamScore[team] += delta;
}

std::optional<RespawnPlace> GameTypeControllerBase::respawnPlace() { return RandomPlaceTagged("Respawn"); }

std::optional<RespawnPlace> GameTypeControllerBase::respawnPlaceForTeam(int team) {
    return RandomPlaceTagged(team == 0 ? "RespawnRed" : "RespawnBlue");
}

float GameTypeControllerBase::ShoppingTime() const {
    PlayerConfig* config = PlayerConfig::playerConfig();
    return config ? config->shoppingTime : 0;
}

bool GameTypeControllerBase::CanSenderRestoreInventory(const std::shared_ptr<KelvorPlayer>& sender,
                                                       const std::shared_ptr<KelvorPlayer>& owner) const {
    return !sender || sender == owner;
}

bool GameTypeControllerBase::CheckActionCurrentRound(double) const { return true; }
void GameTypeControllerBase::DropStuff(PlayerScript&) {}

int GameTypeControllerBase::MaxUseCnt(int itemNum) const {
    if (!Velk::IS) return 0;
    const auto& descs = Velk::IS->itemDesc;
    if (!engine::IsIndexOf(descs, itemNum) || !descs[itemNum] || descs[itemNum]->maxUseCnt.empty()) return 0;
    return descs[itemNum]->maxUseCnt[0];
}

int GameTypeControllerBase::FindSlotForItem(const PlayerScript& pawn, FastInventar item) const {
    for (int slot = 3; slot <= 5; ++slot) {
        if (pawn.fastInventar()[slot] == item) return slot;
    }
    return -1;
}

void GameTypeControllerBase::HudDisplay(bool dead) {
    if (Velk::BCS && Velk::BCS->hud) Velk::BCS->hud->ShowDead(dead);
}

}  // namespace velk
