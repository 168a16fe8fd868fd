#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace engine {
class Button;
class Label;
class TextInput;
class UiTexture;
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
    /// The vote's row above the chat, shown in dynamic rooms only.
    engine::Ref<engine::Object> votePanel;
    /// The chat's distance from the top of its column while the vote shows.
    float chatBelowVote = 144;
    /// The battle royale's panel above the chat: the map picture, a button, where the player picks his drop point, the
    /// marker of his choice and the template of the markers of the others' choices.
    engine::Ref<engine::Object> royalePanel;
    engine::Ref<engine::UiTexture> royaleMap;
    engine::Ref<engine::Button> royaleMapButton;
    engine::Ref<engine::Object> dropMarker;
    std::string markerTemplate = "lobby/drop_marker";
    /// The chat's distance from the top of its column while the battle royale's panel shows.
    float chatBelowMap = 232;
    /// An icon word per game type id, for the vote's buttons.
    std::vector<std::string> modeIcons;
    float maxWaitTime = 30;
    engine::Ref<NoMapBehaviour> _model;

private:
    /// The game type's name as the title, and the vote only where the players choose the game type.
    void ShowRoomKind(int gameType);
};

}  // namespace velk
