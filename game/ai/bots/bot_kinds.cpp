#include "game/ai/bots/bot_kinds.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/scene/scene.h"
#include "game/ai/bots/bot_config.h"
#include "game/battle/modes/bomb/bomb_controller.h"
#include "game/battle/modes/bomb/bomb_script.h"
#include "game/battle/modes/flags/flag_script.h"
#include "game/core/items/inventory_script.h"
#include "game/weapons/weapon_params_obj.h"

#include "game/battle/battle_controller_script.h"
#include "game/core/velk.h"
#include "game/net/ordane_network.h"
#include "game/player/player_script.h"

namespace velk {

namespace {

GameTypeControllerBase* Mode() { return Velk::BCS ? Velk::BCS->controller() : nullptr; }

constexpr std::uint8_t kModeWinnerEvent = 1;

}  // namespace

void GunGameBotScript::Describe(engine::Type<GunGameBotScript>& type) {
    type.Base<BotScript>().Field("_level", &GunGameBotScript::_level).Field("_killcnt", &GunGameBotScript::_killcnt);
}

std::vector<FastInventar> GunGameBotScript::MakeInventory() {
    std::vector<FastInventar> slots(PlayerScript::kQuickSlots, FastInventar::NONE);
    if (Mode()) slots = Mode()->BotLadderLoadout(std::move(slots), _level);
    _cachedWeaponSetup.reset();
    return slots;
}

void GunGameBotScript::YouKilledPlayerFull(PlayerScript*, std::int16_t, int, bool) {
    ++_killcnt;
    GameTypeControllerBase* mode = Mode();
    if (!mode || !Velk::BCS || Velk::BCS->gameProcess != GameProcess::game) return;
    if (_killcnt < mode->BotLadderKillsInRow()) return;
    ++_level;
    _killcnt = 0;
    if (_level >= mode->BotLadderTop()) {
        RaiseEventOptions options;
        options.Receivers = ReceiverGroup::All;
        options.CachingOption = EventCaching::AddToRoomCache;
        OrdaneNetwork::RaiseEvent(kModeWinnerEvent, engine::Value(), true, options);
        mode->BotLadderWon();
    }
    if (!_ps) return;
    _ps->SetFastInventar(MakeInventory());
    _ps->ChoseFirstAvailWeapon();
}

void RandomBotScript::Describe(engine::Type<RandomBotScript>& type) { type.Base<BotScript>(); }

std::vector<FastInventar> RandomBotScript::MakeInventory() {
    std::vector<FastInventar> slots(PlayerScript::kQuickSlots, FastInventar::NONE);
    if (Mode()) slots = Mode()->MakeBotInventory(std::move(slots));
    _cachedWeaponSetup.reset();
    return slots;
}

// Capture the flag.

namespace {
constexpr float kFlagReach = 1.5f;  // units from a flag within which a bot touches it, as a player's trigger would
constexpr float kAnswerFor = 2;     // seconds after a hit in which a bot turns on the one who shot at it
constexpr float kCloseInReach = 2;  // times its weapon's reach within which a bot closes in on an enemy by its goal
}  // namespace

void FlagBotScript::Describe(engine::Type<FlagBotScript>& type) { type.Base<BotScript>(); }

bool FlagBotScript::KeepsCourse() const {
    if (!_ps) return false;
    if (_ps->carryingTheFlag) return true;
    if (engine::Time::now() - _hitTime <= kAnswerFor) return false;
    // A bot whose short weapon falls just short of an enemy at the flag it makes for, or at the carrier it follows,
    // closes in on him, or it would never fight. Enemies met half way are shot at in passing: stopping for each of them
    // lets the larger team win every meeting and leaves the smaller one no way to the enemy flag.
    engine::Ref<Pawn> enemy = target();
    const WeaponParamsObj* row = _ps->cw();
    if (!enemy || enemy->dead || !row || row->fatalDistance >= config().optimalDistance) return true;
    float reach = kCloseInReach * row->fatalDistance;
    engine::Vec3 at = enemy->object()->position();
    float d = glm::distance(object()->position(), at);
    if (d <= row->fatalDistance || d > reach) return true;
    std::optional<engine::Vec3> goal = Objective();
    return goal && glm::distance(at, *goal) > reach;
}

void FlagBotScript::Update() {
    BotScript::Update();
    if (!_ps || _ps->dead || !Velk::BCS || Velk::BCS->gameProcess != GameProcess::game) return;
    TouchFlags();
    // The fight with a target met on the way left the walking to the flags.
    engine::Ref<Pawn> enemy = target();
    if (!enemy || enemy->dead || !KeepsCourse()) return;
    if (std::optional<engine::Vec3> goal = Objective()) WalkingFollowTarget(*goal);
}

const std::vector<engine::Ref<FlagScript>>& FlagBotScript::Flags() const {
    std::erase_if(_flags, [](const engine::Ref<FlagScript>& flag) { return !flag; });
    if (!_flags.empty()) return _flags;
    for (const engine::Ref<engine::Object>& tagged : engine::FindTagged("Flag")) {
        if (engine::Ref<FlagScript> flag = tagged->Get<FlagScript>()) _flags.push_back(flag);
    }
    return _flags;
}

void FlagBotScript::TouchFlags() {
    engine::Vec3 at = object()->position();
    for (const engine::Ref<FlagScript>& flag : Flags()) {
        if (!flag->flag) continue;
        if (glm::distance(at, flag->object()->position()) <= kFlagReach) flag->TouchBase(*_ps);
        if (glm::distance(at, flag->flag->position()) <= kFlagReach) flag->TouchDropped(*_ps);
    }
}

void FlagBotScript::NonTargetMovement() {
    if (std::optional<engine::Vec3> goal = Objective()) return WalkingFollowTarget(*goal);
    BotScript::NonTargetMovement();
}

std::optional<engine::Vec3> FlagBotScript::Objective() const {
    const PlayerScript& ps = *_ps;
    engine::Ref<FlagScript> own, enemy;
    for (const engine::Ref<FlagScript>& flag : Flags()) {
        if (!flag->flag || !flag->flagBase) continue;
        (flag->team == ps.team ? own : enemy) = flag;
    }
    if (!own || !enemy) return std::nullopt;
    if (ps.carryingTheFlag) return own->flagBase->position();
    if (enemy->flagState.state != FlagState::captured) return enemy->flag->position();
    // A team mate carries the enemy flag: the own flag is fetched back, or its carrier hunted; else he is escorted.
    if (own->flagState.state != FlagState::onBase) return own->flag->position();
    return enemy->flag->position();
}

}  // namespace velk

// The bomb mode.

namespace velk {

namespace {

constexpr float kCoverOffset = 10;  // units from the bomb within which the others cover the sapper
constexpr float kStill = 0.01f;     // units per second

}  // namespace

void BombBotScript::Describe(engine::Type<BombBotScript>& type) {
    type.Base<BotScript>().Property("ShopMoney", &BombBotScript::ShopMoney, &BombBotScript::SetShopMoney);
}

void BombBotScript::SetShopMoney(int value) {
    int most = BombController::config ? BombController::config->maxBalance : value;
    _shopMoney = std::clamp(value, 0, std::max(most, 0));
}

void BombBotScript::InternalAwake() {
    BombController* mode = BombController::controller();
    // A bot that comes in during a round waits for the next one.
    if (_ps && mode && Velk::BCS && Velk::BCS->gameProcess == GameProcess::game && !mode->isWarmup() &&
        mode->round() >= 0)
        _ps->SpawnAfterReconnect();
    if (!BombController::config) return;
    SetShopMoney(!mode || mode->round() < 0 ? BombController::config->maxBalance
                                            : BombController::config->startBalance);
}

void BombBotScript::InternalRespawn() {
    BotScript::InternalRespawn();
    _bomb = {};
    _bombTr = {};
}

void BombBotScript::BombDetected(BombScript& bomb) {
    if (!_bomb) _bomb = engine::Ref<BombScript>(&bomb);
    _bombTr = bomb.object();
}

BombScript* BombBotScript::ModeBomb() const {
    BombController* mode = BombController::controller();
    return mode && mode->bps && mode->bps->object()->activeSelf() ? mode->bps.get() : nullptr;
}

bool BombBotScript::Carrying() const {
    BombScript* bomb = ModeBomb();
    return bomb && _ps && bomb->carrier() == _ps.get();
}

bool BombBotScript::AtTargetPlant() const {
    BombController* mode = BombController::controller();
    std::optional<engine::Vec3> plant = mode ? mode->targetPlant() : std::nullopt;
    if (!plant || !_ps) return false;
    engine::Vec3 offset = object()->position() - *plant;
    return std::hypot(offset.x, offset.z) < kAtPlant && mode->canPlant(object()->position());
}

bool BombBotScript::InPlantReach() const {
    BombController* mode = BombController::controller();
    std::optional<engine::Vec3> plant = mode ? mode->targetPlant() : std::nullopt;
    if (!plant || !_ps) return false;
    engine::Vec3 offset = object()->position() - *plant;
    return std::hypot(offset.x, offset.z) < BombController::kPlantReach && mode->canPlant(object()->position());
}

bool BombBotScript::CheckDistanceToBomb() const {
    if (!_bomb || !_ps) return false;
    engine::Vec3 bomb = _bombTr ? _bombTr->position() : _bomb->object()->position();
    return glm::distance(object()->position(), bomb) < BotConfig::botConfig().distantionDifuse;
}

void BombBotScript::InternalUpdate() {
    if (!Velk::BCS || Velk::BCS->gameProcess != GameProcess::game) {
        _bomb = {};
        _bombTr = {};
        return;
    }
    if (!_ps || _ps->dead) return;
    // The carrier plants once he stands at the round's bomb site, and goes on while a nudge leaves him within reach.
    if (Carrying()) {
        if (AtTargetPlant() || (ModeBomb()->planting() && InPlantReach())) ModeBomb()->ActivateByPlayer(*_ps);
        return;
    }
    if (!_bomb || !_bomb->object()->activeSelf() || !_bomb->planted()) return;
    // The engine's vector equality: a bot counts as standing still below a hundredth of a unit per second.
    if (CheckDistanceToBomb() && glm::length(velocity()) < kStill) _bomb->ActivateByPlayer(*_ps);
}

engine::Ref<Pawn> BombBotScript::FindTarget() {
    // The sapper keeps to the bomb and leaves the fighting to the others.
    if (_bomb && _ps && _ps->team == 1 && _bomb->object()->activeSelf() && _bomb->planted() &&
        _bomb->GetPossibleSapper() == _ps.get()) {
        _target = {};
        return {};
    }
    // So does the carrier, on his way to the site and there until the bomb is down, and the one of team 0 who goes
    // to fetch a bomb on the ground. A carrier who stopped to fight kept his distance from his target, short of the
    // site, for as long as the target stood: one he could not bring down held the round's plant off to its end.
    if (Carrying() || Fetching()) {
        _target = {};
        return {};
    }
    return BotScript::FindTarget();
}

void BombBotScript::NonTargetMovement() {
    if (_ps && _ps->team == 0) return AttackerMovement();
    if (!_bomb || !_ps || _ps->team != 1 || !_bomb->object()->activeSelf() || !_bomb->planted())
        return BotScript::NonTargetMovement();
    engine::Vec3 bomb = _bombTr ? _bombTr->position() : _bomb->object()->position();
    PlayerScript* sapper = _bomb->GetPossibleSapper();
    if (sapper == _ps.get() && CheckDistanceToBomb()) return StopMovement();
    if (!sapper || sapper->dead || sapper == _ps.get()) {
        WalkingFollowTarget(bomb);
    } else {
        GoToPointWithOffset(bomb, kCoverOffset);
    }
    RotationByPFMSVelocity();
}

bool BombBotScript::Fetching() const {
    BombScript* bomb = ModeBomb();
    if (!bomb || !_ps || _ps->team != 0 || _ps->dead || bomb->state() != BombState::lying || bomb->disarmed())
        return false;
    // The nearest of the living bots of team 0 that this client runs.
    engine::Vec3 at = bomb->object()->position();
    float own = glm::distance(object()->position(), at);
    for (const engine::Ref<BombBotScript>& other : engine::FindAll<BombBotScript>()) {
        PlayerScript* pawn = other->pawn();
        if (other.get() == this || !pawn || pawn->dead || pawn->team != 0) continue;
        if (glm::distance(pawn->object()->position(), at) < own) return false;
    }
    return true;
}

void BombBotScript::AttackerMovement() {
    BombScript* bomb = ModeBomb();
    BombController* mode = BombController::controller();
    std::optional<engine::Vec3> plant = mode ? mode->targetPlant() : std::nullopt;
    if (!bomb || !plant) return BotScript::NonTargetMovement();
    if (Carrying()) {
        // To the site, and still there while planting; pushed out of reach, back to it.
        if (AtTargetPlant() || bomb->planting()) return StopMovement();
        WalkingFollowTarget(*plant);
    } else if (bomb->state() == BombState::lying && !bomb->disarmed()) {
        // A bomb on the ground is taken up by whoever reaches it first.
        WalkingFollowTarget(bomb->object()->position());
    } else if (bomb->planted()) {
        GoToPointWithOffset(bomb->object()->position(), kCoverOffset);
    } else {
        GoToPointWithOffset(*plant, kCoverOffset);
    }
    RotationByPFMSVelocity();
}

void BombBotScript::YouKilledPlayerFull(PlayerScript* other, std::int16_t weaponType, int points, bool isHeadshot) {
    BotScript::YouKilledPlayerFull(other, weaponType, points, isHeadshot);
    if (Velk::BCS && Velk::BCS->gameProcess == GameProcess::game && BombController::config)
        SetShopMoney(_shopMoney + BombController::config->killReward);
}

int BombBotScript::Price(int weaponId) const {
    if (!BombController::config || !engine::IsIndexOf(BombController::config->weaponsPrices, weaponId)) return -1;
    return BombController::config->weaponsPrices[static_cast<std::size_t>(weaponId)];
}

std::vector<int> BombBotScript::GetMainWeapons() const {
    std::vector<int> found;
    int kept = cachedInventory && !cachedInventory->empty() && (*cachedInventory)[0].type == InventarType::Weapons
                   ? (*cachedInventory)[0].num
                   : -1;
    if (!Velk::IS) return found;
    for (const std::shared_ptr<WeaponParamsObj>& row : Velk::IS->weaponParams) {
        if (!row || row->id == kept || row->hidden) continue;
        WeaponGroup group = row->weaponGroup;
        if (group == WeaponGroup::Melee || group == WeaponGroup::Tactical || group == WeaponGroup::Special) continue;
        int price = Price(row->id);
        if (PlayerScript::invSlotOfWeapon(row->id) == 0 && price > 0 && price <= _shopMoney) found.push_back(row->id);
    }
    return found;
}

std::vector<int> BombBotScript::GetSecondaryWeapons() const {
    std::vector<int> found;
    int held = cachedInventory && cachedInventory->size() > 1 && (*cachedInventory)[1].type == InventarType::Weapons
                   ? (*cachedInventory)[1].num
                   : -1;
    if (held > 0 || !Velk::IS) return found;
    for (const std::shared_ptr<WeaponParamsObj>& row : Velk::IS->weaponParams) {
        if (!row || row->id == held || row->hidden || row->weaponGroup != WeaponGroup::Pistol) continue;
        int price = Price(row->id);
        if (PlayerScript::invSlotOfWeapon(row->id) == 1 && price > 0 && price <= _shopMoney) found.push_back(row->id);
    }
    return found;
}

std::vector<int> BombBotScript::WeaponsForPurchase() const {
    std::vector<int> main = GetMainWeapons();
    return main.empty() ? GetSecondaryWeapons() : main;
}

std::vector<FastInventar> BombBotScript::MakeInventory() {
    BombController* mode = BombController::controller();
    int round = mode ? mode->round() : -1;
    int half = BombController::config ? BombController::config->roundsCount / 2 : 0;
    bool keep = cachedInventory && round >= 1 && round != half && !cachedInventory->empty() &&
                (*cachedInventory)[0].type == InventarType::None && engine::Rng().Range(0.f, 1.f) > 0.5f;
    if (keep) return *cachedInventory;
    std::vector<FastInventar> slots(PlayerScript::kQuickSlots, FastInventar::NONE);
    std::vector<int> candidates = WeaponsForPurchase();
    if (candidates.empty()) {
        slots[1] = FastInventar(InventarType::Weapons, 0);
    } else {
        int bought = engine::Rng().Pick(candidates);
        int slot = PlayerScript::invSlotOfWeapon(bought);
        if (engine::IsIndexOf(slots, slot))
            slots[static_cast<std::size_t>(slot)] = FastInventar(InventarType::Weapons, bought);
        SetShopMoney(_shopMoney - Price(bought));
    }
    cachedInventory = slots;
    _cachedWeaponSetup.reset();
    return slots;
}

}  // namespace velk
