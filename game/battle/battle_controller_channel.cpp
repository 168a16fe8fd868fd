// The battle controller's side of the call channel: it hears the room's custom events and hands battle calls to the
// channel, takes the team that the room's master gives, and passes the rest to the mode.
#include "engine/base/log.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/game_type_controller_base.h"
#include "game/battle/network_object.h"
#include "game/net/kelvor_player.h"
#include "game/net/ordane_network.h"

namespace velk {

void BattleControllerScript::OnEvent(std::uint8_t code, const engine::Value& content, int senderId) {
    switch (code) {
        case NetworkObject::RPCEVENT:
            if (content.isTable()) return NO->ExecuteRpc(content.AsTable(), senderId);
            if (content.isArray()) return NO->ExecuteRpc(content.AsArray(), senderId);
            return engine::LogWarning("Dropped a battle call of actor {} that is neither table nor array", senderId);
        case NetworkObject::TEAMEVENT: {
            std::shared_ptr<KelvorPlayer> sender = NetworkObject::GetPlayerWithId(senderId);
            if (!sender || !sender->IsMasterClient() || !content.isInteger()) return;
            OrdaneNetwork::SetPlayerCustomProperties(engine::Table{{"t", content.AsInt()}});
            return;
        }
        default:
            if (GameTypeControllerBase* mode = controller()) mode->OnEvent(code, content, senderId);
    }
}

void BattleControllerScript::OnChannelPropertiesChanged(const engine::Table& changed) { NO->OnUpdateState(changed); }

void BattleControllerScript::ListenToChannel() {
    channelListener = OrdaneNetwork::AddEventListener(
        {this, [this](std::uint8_t code, const engine::Value& content, int sender) { OnEvent(code, content, sender); }});
}

void BattleControllerScript::StopListeningToChannel() {
    if (channelListener != 0) OrdaneNetwork::RemoveEventListener(std::exchange(channelListener, 0));
}

// What the mode answers the channel unless it says otherwise.

std::vector<BattleCall> GameTypeControllerBase::BattleCalls() const { return {}; }
void GameTypeControllerBase::UpdateState(const engine::Table&) {}
void GameTypeControllerBase::UpdateStateV2(const engine::Table&) {}
void GameTypeControllerBase::OnEvent(std::uint8_t, const engine::Value&, int) {}

}  // namespace velk
