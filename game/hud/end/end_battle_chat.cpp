/*
 * Players go on talking after the battle: typed lines and lines from the chat widget meet in
 * ChatPlayerMessage, which verifies the signature, adds the line to the local log and raises a
 * room event. Typed text first passes the cooldown and the validator, whose answer comes back
 * through SendChatMessage. Lines of the others reach OnEvent through the listener that Start
 * registers and Destroy removes.
 */
#include "game/hud/end/end_battle_chat.h"

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/scene/time.h"
#include "engine/widgets/markup.h"
#include "game/backend/game_params_script.h"
#include "game/core/aux_func.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/hud/hud_chat.h"
#include "game/net/kelvor_player.h"
#include "game/net/menus/text_validator.h"
#include "game/net/ordane_network.h"

namespace velk {

void EndBattleChat::Describe(engine::Type<EndBattleChat>& type) {
    type.Field("chat", &EndBattleChat::chat)
        .Field("keyb", &EndBattleChat::keyb)
        .Message("OnClick", &EndBattleChat::OnClick);
}

void EndBattleChat::Start() {
    // The field's hint is a key of the locale, as every text a player sees.
    if (keyb && !keyb->placeholder.empty()) keyb->SetPlaceholder(Localize::T(keyb->placeholder));
    // The pawn is gone once the battle has ended, so the widget's checked lines go out from here.
    if (chat) chat->OnChatPlayerMessage = {this, &EndBattleChat::ChatPlayerMessage};
    listener = OrdaneNetwork::AddEventListener({this, &EndBattleChat::OnEvent});
}

void EndBattleChat::Destroy() {
    if (listener >= 0) OrdaneNetwork::RemoveEventListener(listener);
    listener = -1;
}

void EndBattleChat::ChatPlayerMessage(const std::string& message, const std::string& signature, bool team) {
    std::string key = Velk::GPS ? Velk::GPS->PublicKey : std::string();
    if (!AuxFunc::VerifyData(message, signature, key)) {
        engine::Log("end of battle: a chat line whose signature does not verify is dropped");
        return;
    }
    if (chat) chat->Add((Velk::GPS ? Velk::GPS->playerName : std::string()) + ": " + message);
    // OnEvent reads back only the first element, the text; it takes the name from the room's
    // player list.
    OrdaneNetwork::RaiseEvent(kChatEvent, engine::Value(engine::Array{message, team}), true);
}

void EndBattleChat::OnEvent(std::uint8_t eventCode, const engine::Value& content, int senderId) {
    if (eventCode != kChatEvent || !content.isArray() || content.AsArray().empty()) return;
    std::shared_ptr<KelvorPlayer> sender;
    for (const std::shared_ptr<KelvorPlayer>& player : OrdaneNetwork::playerList()) {
        if (player && player->ID() == senderId) sender = player;
    }
    // A sender who is not in the player list has no name to show, so the line is dropped.
    if (!sender) return;
    const engine::Value& text = content.AsArray()[0];
    if (chat)
        chat->Add(engine::StripMarkup(sender->NickName()) + ": " + (text.isText() ? text.AsText() : std::string()));
}

void EndBattleChat::OnClick(std::string text) {
    // The field is emptied whatever becomes of the line; `text` is a copy and outlives that.
    if (keyb) keyb->SetValue("");
    CheckChatText(text);
}

void EndBattleChat::CheckChatText(const std::string& text) {
    // The initial lowest float lets the first line pass; a line sent at 10 s holds back others
    // through 15 s.
    if (engine::Time::now() <= _lastCheckTime + CooldownValidateChatMsg) return;
    TextValidator::ValidateMessage(text, {this, &EndBattleChat::SendChatMessage});
}

void EndBattleChat::SendChatMessage(const std::string& signedText) {
    std::optional<std::pair<std::string, std::string>> parts = SplitCheckedText(signedText);
    if (!parts) return;
    const auto& [signature, text] = *parts;
    if (engine::Trim(text).empty()) return;
    // The pawn is gone once the battle has ended, so the line goes out from here.
    ChatPlayerMessage(text, signature, false);
    // The cooldown starts here, so an answer that cannot be split or holds only blanks costs no
    // wait.
    _lastCheckTime = engine::Time::now();
}

}  // namespace velk
