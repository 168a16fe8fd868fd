// What the mode answers the call channel unless it says otherwise.
#include "game/battle/game_type_controller_base.h"
#include "game/battle/network_object.h"

namespace velk {

std::vector<BattleCall> GameTypeControllerBase::BattleCalls() const { return {}; }
void GameTypeControllerBase::UpdateState(const engine::Table&) {}
void GameTypeControllerBase::UpdateStateV2(const engine::Table&) {}
void GameTypeControllerBase::OnEvent(std::uint8_t, const engine::Value&, int) {}

}  // namespace velk
