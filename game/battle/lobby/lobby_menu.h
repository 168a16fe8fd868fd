#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace engine {
class Button;
class Label;
class TextInput;
}  // namespace engine

/// The screen of the scene "Lobby": it adds the lobby behaviour that the room's kind asks for, gives it the countdown
/// length of the matchmaking settings and forwards its buttons and its chat input to it.
namespace velk {

class LobbyChatView;
class LobbyModeButton;
class NoMapBehaviour;

class LobbyMenu : public engine::Component {
public:
    static void Describe(engine::Type<LobbyMenu>& type);

    void Wake() override;

    void onInvite();
    void onPlay();
    void onBack();
    /// The chat input's text, sent when the player presses enter.
    void onChatClick(const std::string& text);

    /// The template of a player's row.
    std::string rowTemplate = "lobby/player_row";
    engine::Ref<engine::Button> startButton, inviteButton, exitButton;
    engine::Ref<LobbyChatView> chat;
    engine::Ref<engine::TextInput> chatInput;
    std::vector<engine::Ref<engine::Object>> modes;  // the mode panels; the first holds the team lists
    engine::Ref<engine::Label> timerLabel, titleLabel, countPlayerLabel, infoLabel;
    std::vector<engine::Ref<LobbyModeButton>> selectModeButton;
    /// An icon word per game type id, for the vote's buttons.
    std::vector<std::string> modeIcons;
    float maxWaitTime = 30;
    engine::Ref<NoMapBehaviour> _model;
};

}  // namespace velk
