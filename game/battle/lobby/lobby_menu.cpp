/*
 * Sets up the lobby screen for the kind of room the client is in and passes the player's input on.
 * On waking, the menu decodes the room's name into a game type and subtype and adds one matching
 * behaviour component to its own object. Invitations, the manual start and chat lines then go to
 * that behaviour through `_model`, while the menu itself sets the title and panels and leaves the
 * room.
 */
#include "game/battle/lobby/lobby_menu.h"

#include "engine/base/log.h"
#include "engine/scene/scene.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/text_input.h"
#include "engine/widgets/widget.h"
#include "game/backend/game_params_script.h"
#include "game/battle/lobby/lobby_variants.h"
#include "game/battle/lobby/lobby_widgets.h"
#include "game/core/text/localize.h"
#include "game/core/text/lox_localize.h"
#include "game/core/velk.h"
#include "game/net/matchmaking/room_key.h"
#include "game/net/ordane_network.h"

namespace velk {

// The strings are the names by which members and messages are registered, separate from the C++
// identifiers, so renaming a member here does not rename its entry.
void LobbyMenu::Describe(engine::Type<LobbyMenu>& type) {
    type.Base<engine::Component>()
        .Field("rowTemplate", &LobbyMenu::rowTemplate)
        .Field("startButton", &LobbyMenu::startButton)
        .Field("inviteButton", &LobbyMenu::inviteButton)
        .Field("exitButton", &LobbyMenu::exitButton)
        .Field("chat", &LobbyMenu::chat)
        .Field("chatInput", &LobbyMenu::chatInput)
        .Field("modes", &LobbyMenu::modes)
        .Field("timerLabel", &LobbyMenu::timerLabel)
        .Field("titleLabel", &LobbyMenu::titleLabel)
        .Field("countPlayerLabel", &LobbyMenu::countPlayerLabel)
        .Field("infoLabel", &LobbyMenu::infoLabel)
        .Field("selectModeButton", &LobbyMenu::selectModeButton)
        .Field("votePanel", &LobbyMenu::votePanel)
        .Field("chatBelowVote", &LobbyMenu::chatBelowVote)
        .Field("royalePanel", &LobbyMenu::royalePanel)
        .Field("royaleMap", &LobbyMenu::royaleMap)
        .Field("royaleMapButton", &LobbyMenu::royaleMapButton)
        .Field("dropMarker", &LobbyMenu::dropMarker)
        .Field("markerTemplate", &LobbyMenu::markerTemplate)
        .Field("chatBelowMap", &LobbyMenu::chatBelowMap)
        .Field("modeIcons", &LobbyMenu::modeIcons)
        .Field("maxWaitTime", &LobbyMenu::maxWaitTime)
        .Message("onInvite", &LobbyMenu::onInvite)
        .Message("onPlay", &LobbyMenu::onPlay)
        .Message("onBack", &LobbyMenu::onBack)
        .Message("onChatClick", &LobbyMenu::onChatClick);
}

void LobbyMenu::Wake() {
    Room* room = OrdaneNetwork::room();
    std::optional<RoomKey::Decoded> kind = room ? RoomKey::Decode(room->Name()) : std::nullopt;
    // Without a room, or with a name that does not decode, both numbers are 0 and pass through the
    // same chain below.
    int g = kind ? kind->gameType : 0;
    int s = kind ? kind->subType : 0;
    // The order decides overlaps: a closed battle royale room still gets the royale behaviour,
    // while a closed duel or clan war room gets the private one.
    if (g == static_cast<int>(GameType::battleroyale)) {
        _model = object()->Add<BattleroyaleBehabiour>();
    } else if (RoomKey::IsClosed(s)) {
        _model = object()->Add<PrivateBehaviour>();
    } else if (g == static_cast<int>(GameType::dynamic)) {
        _model = object()->Add<DynamicBehabiour>();
    } else if (g == static_cast<int>(GameType::clanwar)) {
        _model = object()->Add<ClanWarBehabiour>();
    } else if (g == static_cast<int>(GameType::duel)) {
        _model = object()->Add<DuelBehaviour>();
    } else {
        _model = object()->Add<NoMapBehaviour>();
    }
    std::shared_ptr<MatchmakeConfig> config = Velk::GPS ? Velk::GPS->matchmakeConfig : nullptr;
    // The game parameters win over the scene's own value, and clan wars have a separate time. The
    // fallback loses its fraction: 45.5 becomes 45.
    int wait = config
                   ? (g == static_cast<int>(GameType::clanwar) ? config->waitLobbyTimeClanwar : config->waitLobbyTime)
                   : static_cast<int>(maxWaitTime);
    maxWaitTime = static_cast<float>(wait);
    _model->maxWaitTime = maxWaitTime;
    // The placeholder serves as the localization key and is overwritten by its text, so this
    // lookup should happen once.
    if (chatInput) chatInput->placeholder = Localize::T(chatInput->placeholder);
    ShowRoomKind(g);
    // Comes last, so that `_model` and the panels are set up before the queue is switched on.
    OrdaneNetwork::SetIsMessageQueueRunning(true);
}

void LobbyMenu::ShowRoomKind(int gameType) {
    const std::vector<std::string>& names = Localize::TT("gameTypeStr");
    bool dynamic = gameType == static_cast<int>(GameType::dynamic);
    // A dynamic room, or a type outside the name list, keeps the title it already has.
    if (titleLabel && engine::IsIndexOf(names, gameType) && !dynamic) {
        titleLabel->SetText(names[static_cast<std::size_t>(gameType)]);
        // Disabled so that the label's own localizing component does not replace the name just
        // set.
        if (auto localizing = titleLabel->object()->Get<LoxLocalize>()) localizing->SetEnabled(false);
    }
    if (votePanel) votePanel->SetActive(dynamic);
    engine::Ref<engine::Widget> chatPanel = chat ? chat->object()->parent()->Get<engine::Widget>() : nullptr;
    bool royale = gameType == static_cast<int>(GameType::battleroyale);
    if (royalePanel) royalePanel->SetActive(royale);
    // The chat panel moves to make room for the vote or map panel; in other rooms its top is 0.
    if (chatPanel) chatPanel->top = dynamic ? chatBelowVote : royale ? chatBelowMap : 0;
}

void LobbyMenu::onInvite() {
    if (_model) _model->InviteFriends();
}

void LobbyMenu::onPlay() {
    if (_model) _model->ManualBeginPlay();
}

void LobbyMenu::onBack() {
    // The room is left before the menu scene is loaded, since loading a scene does not itself
    // leave it.
    OrdaneNetwork::LeaveRoom(false);
    engine::LoadScene("MainMenu");
}

void LobbyMenu::onChatClick(const std::string& text) {
    if (_model) _model->ChatPlayerMessage(text, "signature", false);
    // The input is emptied even when there is no behaviour to take the message, in which case the
    // text is dropped.
    if (chatInput) chatInput->SetValue("");
}

}  // namespace velk
