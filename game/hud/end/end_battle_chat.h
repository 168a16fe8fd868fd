#pragma once

#include <limits>
#include <string>

#include "engine/base/value.h"
#include "engine/scene/component.h"
#include "engine/widgets/text_input.h"

/// The chat of the end-of-battle menu, while the players are still in the room: the battle's chat log, the lines the
/// backend approved and signed, sent as room events, and the lines the others send alike.
namespace velk {

class HUDChat;

class EndBattleChat : public engine::Component {
public:
    static void Describe(engine::Type<EndBattleChat>& type);

    static constexpr std::uint8_t kChatEvent = 3;
    static constexpr float CooldownValidateChatMsg = 5;  // seconds between typed lines

    /// An approved line of the local player: shown and sent when its signature verifies.
    void ChatPlayerMessage(const std::string& message, const std::string& signature, bool team);
    void OnEvent(std::uint8_t eventCode, const engine::Value& content, int senderId);
    /// The text typed on the keyboard, when it is submitted.
    void OnClick(std::string text);
    void CheckChatText(const std::string& text);
    void SendChatMessage(const std::string& signedText);

    engine::Ref<HUDChat> chat;
    engine::Ref<engine::TextInput> keyb;  // the keyboard's field

    void Start() override;
    void Destroy() override;

private:
    float _lastCheckTime = std::numeric_limits<float>::lowest();
    int listener = -1;
};

}  // namespace velk
