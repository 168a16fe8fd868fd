#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/value.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/battle/battle_controller_script.h"
#include "game/net/matchmaking/room_key.h"

/// The room lobby: the phase between joining a battle room and loading its map, in the scene "Lobby". It lists the
/// room's players by team, lets them choose a team and chat, shows the start countdown and keeps the room offered to
/// matchmaking. The master client decides when play begins: it picks the map, balances the teams, closes a full room
/// and writes the map as "m", whose arrival starts the level load on every client. The variants change what a room
/// of their kind waits for.
namespace velk {

class KelvorPlayer;
class LobbyMenu;
class LobbyPlayerRow;
class LobbyTeamList;

class NoMapBehaviour : public engine::Component {
public:
    static void Describe(engine::Type<NoMapBehaviour>& type);

    /// The countdown's value while none runs.
    static constexpr float kNotRunning = std::numeric_limits<float>::max();
    /// How often the room is offered to matchmaking, in seconds.
    static constexpr float kPublishInterval = 5;

    void Wake() override;
    void Start() override;
    void Update() override;
    void Destroy() override;

    // What the variants replace.

    virtual void InternalEvent(std::uint8_t eventCode, const engine::Array& content,
                               const std::shared_ptr<KelvorPlayer>& sender);
    virtual void InternalStart();
    virtual void OnKelvorCustomRoomPropertiesChanged(const engine::Table& propertiesThatChanged);
    virtual void PopulateBots(std::vector<engine::Ref<LobbyPlayerRow>>& rows);
    virtual void TimerUpdate();
    virtual void InternalUpdate();
    virtual void Autostart();
    virtual bool GotMinimalPlayers();
    virtual bool GotEnoughPlayers();
    virtual void ManualBeginPlay();
    virtual GameType DetectDynamicGameType();
    /// Whether the room's players pick a team here, with the team lists' join buttons.
    virtual bool ChoosesTeams() const { return true; }

    // The screen's buttons and the chat.

    /// On the master client: the friends chosen in "dialog_invite_private" are invited into the room.
    void InviteFriends();
    void SendInvitations(const std::vector<std::string>& ids);
    void OnJoinTeam();
    void ChatPlayerMessage(const std::string& message, const std::string& signature, bool team);

    // The start of play, on the master client.

    void BeginPlay();
    /// The team goes to that player alone; the master's own is set at once.
    void SendSetTeam(const std::shared_ptr<KelvorPlayer>& pl, int team);
    void BalancePlayers();
    std::string BuildClanwarIds() const;
    void CountPlayers();
    /// Stacks the children top to bottom in child order.
    static void GridChildren(engine::Object& container);

    // The room's callbacks and events.

    void OnEvent(std::uint8_t eventCode, const engine::Value& content, int senderId);
    void OnKelvorPlayerConnected(const std::shared_ptr<KelvorPlayer>& player);
    void OnKelvorPlayerDisconnected(const std::shared_ptr<KelvorPlayer>& player);
    void OnMasterClientSwitched(const std::shared_ptr<KelvorPlayer>& newMaster);
    void OnKelvorCustomRoomPropertiesChangedMessage(const engine::Table& changed) {
        OnKelvorCustomRoomPropertiesChanged(changed);
    }

    std::vector<engine::Ref<LobbyTeamList>> _teams;
    std::map<int, engine::Ref<LobbyPlayerRow>> _dict;
    GameType _gameType = GameType::dynamic;
    GameMode _gameMode = GameMode::shooter;
    int unbalancedPlayerCount = 0;
    SubGameType _sgt = SubGameType::Auto;
    bool _botbalance = false;
    bool _invalidateCount = true;
    bool _spectator = false;
    bool _manualStart = false;
    int _numSpectator = 0;
    engine::Ref<LobbyMenu> _view;
    int _myteam = -1;
    int _fakePlayerCount = -1;
    float maxWaitTime = 60;
    float _waitTime = kNotRunning;

protected:
    engine::Routine PublishRoutine();
    bool RoomHas(std::string_view key) const;
    const engine::Value* RoomProperty(std::string_view key) const;
    /// Reuses or makes the row of that key under the first team's grid, and takes it out of `rows`.
    engine::Ref<LobbyPlayerRow> RowFor(int key, std::vector<engine::Ref<LobbyPlayerRow>>& rows);
    void UpdateRows();

private:
    /// The room's kind, from the digits of its name.
    void ReadRoomKind();
    void ShowJoinButtons();
    void StartLevelLoad();

    int eventListener = 0;
    engine::RoutineHandle publishing;
};

}  // namespace velk
