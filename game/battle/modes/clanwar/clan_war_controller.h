#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "game/battle/modes/team_controllers.h"

/// The clan war: a team battle between the squads of two clans, one team a clan. The master registers the war with
/// the backend and publishes both clans' ratings and the war's id; the war waits until both teams are manned, and at
/// its end every client reports the result and shows its clan's new rating.
namespace velk {

/// The two clan ids of "cids", each a 4-digit server-code numeral; a numeral that does not decode is 0.
std::array<int, 2> DecodeClanwarIds(std::string_view cids);
/// The team of a player of that clan: 0 for the first id, 1 for the second; none for another clan. No clan (0) is
/// neither, whatever the ids.
std::optional<int> ClanwarTeam(int clanId, const std::array<int, 2>& clanIds);

class GTClanWar : public TeamShooterController {
public:
    static void Describe(engine::Type<GTClanWar>& type);

    /// The new rating of a clan rated `Ra` after a war against one rated `Rb`, `lsa` being its own score minus the
    /// other's.
    static int calcRating(float Ra, float Rb, int lsa);

    void InternalAwake() override;
    void BeginGame() override;
    void UpdateState(const engine::Table& properties) override;
    EndGameStats CalcGameStats(EndGameStats stats) override;
    void MasterClientSwitched(const std::shared_ptr<KelvorPlayer>& newMaster) override;
    void EndRoundAndRestart() override;
    void UpdateHUD() override;
    void UpdateTick() override;

    /// The master's request 8370, whose answer it writes into the room.
    void RegisterClanWar();
    /// Request 837; no answer is awaited.
    void SendClanWarEnd(const EndGameStats& stats);

    const std::array<int, 2>& clanids() const { return _clanids; }
    bool started() const { return _started; }
    int warId() const { return _warId; }

private:
    engine::Routine _BeginGame();
    /// Both teams manned and every current player spawned.
    bool ReadyForWar() const;
    /// `_clanids` from the room's "cids"; false while the room has none.
    bool ReadClanIds();

    std::array<int, 2> _clanids{};
    bool _started = false;
    bool _restartSent = false;  // the master sends the war's start once
    int teamMinCount = 1;
    int _warId = 0;
    engine::RoutineHandle _entering;
};

}  // namespace velk
