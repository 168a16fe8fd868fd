#include "game/ai/bots/bot_kinds.h"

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

}  // namespace velk
