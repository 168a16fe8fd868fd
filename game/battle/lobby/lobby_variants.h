#pragma once

#include <array>

#include <map>
#include <vector>

#include "engine/base/math.h"
#include "game/battle/lobby/no_map_behaviour.h"

/// The lobbies of rooms that wait for something else: a vote on the game type, a second duellist, the master's start
/// button, or a second clan.
namespace engine {
class UiTexture;
}  // namespace engine

namespace velk {

class LobbyModeButton;

/// A dynamic room: the players vote among four game types that every client derives from the room's code.
class DynamicBehabiour : public NoMapBehaviour {
public:
    static void Describe(engine::Type<DynamicBehabiour>& type);

    /// A full room still waits this long into the countdown, for votes.
    static constexpr float kVoteTime = 10;
    /// Every so many cached votes of this client, they are cleared from the room's cache.
    static constexpr int kVotesBeforeCleanup = 3;

    void InternalEvent(std::uint8_t eventCode, const engine::Array& content,
                       const std::shared_ptr<KelvorPlayer>& sender) override;
    void InternalStart() override;
    /// Shows the buttons of the game types that the room's players can play, and recounts when that changes.
    void InternalUpdate() override;
    bool GotEnoughPlayers() override;
    GameType DetectDynamicGameType() override;

    /// A vote button's toggle changed.
    void onGTClick(bool on);
    void CalcVotes();

    std::vector<engine::Ref<LobbyModeButton>> selectModeButton;
    std::vector<GameType> modes;
    engine::Ref<LobbyModeButton> _current;
    int nnevents = 0;
    std::map<int, int> _votes;  // actor number to button
    GameType _bestMode = GameType::dynamic;

private:
    /// Per button: its game type can be played by the humans in the room (a duel needs two).
    std::array<bool, 4> Offered() const;
    void ShowOffered();

    std::array<bool, 4> _offered{};
    std::vector<engine::Vec3> _places;  // where the buttons stand in the screen's layout
};

/// A battle royale: each player picks his drop point on the map picture and sees where the others drop; every human
/// brings four bots, listed under him. The countdown starts with the first player.
class BattleroyaleBehabiour : public NoMapBehaviour {
public:
    static void Describe(engine::Type<BattleroyaleBehabiour>& type);

    /// The markers of the others' drop points.
    static constexpr int kMarkers = 10;
    /// Seconds between two refreshes of the markers.
    static constexpr float kMarkerStep = 5;
    /// Bots that each human brings.
    static constexpr int kBotsPerPlayer = 4;

    void InternalStart() override;
    void InternalUpdate() override;
    void PopulateBots(std::vector<engine::Ref<LobbyPlayerRow>>& rows) override;
    bool GotMinimalPlayers() override { return true; }
    /// In a royale everybody fights for himself: no team to join.
    bool ChoosesTeams() const override { return false; }

    /// A click on the map picture: the drop point there, published as the player's "#dp".
    void onMapClick();

    engine::Ref<engine::UiTexture> tx;
    std::vector<std::string> _botNames;
    std::vector<engine::Ref<engine::Object>> others;
    float nextRandom = 0;
    int _randomStep = 0;

private:
    void UpdateMarkers();
};

/// A duel starts its countdown with the second player.
class DuelBehaviour : public NoMapBehaviour {
public:
    static void Describe(engine::Type<DuelBehaviour>& type);
    bool GotMinimalPlayers() override;
};

/// A closed room that its master starts by hand.
class PrivateBehaviour : public NoMapBehaviour {
public:
    static void Describe(engine::Type<PrivateBehaviour>& type);
    void InternalStart() override;
    void InternalUpdate() override;
    void ManualBeginPlay() override;
};

/// A clan war waits for players of two clans.
class ClanWarBehabiour : public NoMapBehaviour {
public:
    static void Describe(engine::Type<ClanWarBehabiour>& type);
    bool GotMinimalPlayers() override;
    void InternalUpdate() override;

    std::vector<int> _clans;
};

}  // namespace velk
