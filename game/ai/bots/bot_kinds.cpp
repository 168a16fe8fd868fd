#include "game/ai/bots/bot_kinds.h"

#include "engine/base/log.h"
#include "engine/scene/scene.h"
#include "game/battle/modes/flags/flag_script.h"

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
}  // namespace

void FlagBotScript::Describe(engine::Type<FlagBotScript>& type) { type.Base<BotScript>(); }

engine::Ref<Pawn> FlagBotScript::FindTarget() {
    if (_ps && (_ps->carryingTheFlag || Runner())) {
        _target = {};
        return {};
    }
    return BotScript::FindTarget();
}

void FlagBotScript::Update() {
    BotScript::Update();
    if (!_ps || _ps->dead || !Velk::BCS || Velk::BCS->gameProcess != GameProcess::game) return;
    TouchFlags();
    if (!Runner() && !_ps->carryingTheFlag) return;
    if (std::optional<engine::Vec3> goal = Objective()) WalkingFollowTarget(*goal);
}

void FlagBotScript::TouchFlags() {
    engine::Vec3 at = object()->position();
    for (const engine::Ref<engine::Object>& tagged : engine::FindTagged("Flag")) {
        engine::Ref<FlagScript> flag = tagged->Get<FlagScript>();
        if (!flag || !flag->flag) continue;
        if (glm::distance(at, tagged->position()) <= kFlagReach) flag->TouchBase(*_ps);
        if (glm::distance(at, flag->flag->position()) <= kFlagReach) flag->TouchDropped(*_ps);
    }
}

void FlagBotScript::NonTargetMovement() {
    if (std::optional<engine::Vec3> goal = Objective()) return WalkingFollowTarget(*goal);
    BotScript::NonTargetMovement();
}

bool FlagBotScript::Runner() const {
    // Ids alternate between the teams, so every second pair gives each team a runner.
    return _ps && ((_ps->onlineId >> 1) & 1) != 0;
}

std::optional<engine::Vec3> FlagBotScript::Objective() {
    PlayerScript& ps = *_ps;
    engine::Ref<FlagScript> own, enemy;
    for (const engine::Ref<engine::Object>& tagged : engine::FindTagged("Flag")) {
        engine::Ref<FlagScript> flag = tagged->Get<FlagScript>();
        if (!flag || !flag->flag || !flag->flagBase) continue;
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
