#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace engine {
class Label;
}

namespace velk {
struct UserStatistic;
namespace data {
struct ClanInfo;
}

/// The clan war as the clan page offers it: the war window by the server's UTC clock with its countdown, the war
/// controls of the own clan page and the countdown widget that other screens place, and the start of a war by a
/// squad of clan-mates, which is squad matchmaking of the clan war.
namespace ClanWarClock {
/// Whether the window is open now; `diff` receives the seconds to the next change.
bool isClanWar(int& diff);
/// "h:mm:ss".
std::string Countdown(int seconds);
}  // namespace ClanWarClock

/// Why a squad cannot start a war ("No squad", "Not master", "Not 3 players", "Bad clan"); none when it can.
std::optional<std::string_view> ClanWarStartRefusal(bool inSquad, bool squadMaster,
                                                    const std::vector<UserStatistic>& members, int ownClan);

/// The war controls of the own clan page: open or closed with the countdown, and the start button for a member
/// whose role is above the plain member's.
class ClanWarControls : public engine::Component {
public:
    static void Describe(engine::Type<ClanWarControls>& type);

    static constexpr int kSquadOfWar = 3;

    void Enable() override;
    void ClanWarTick();
    void onOpenWar();
    /// Opens "dialog_clanwar".
    void onRules();
    void cbDone(const std::string& ans);

    engine::Ref<engine::Object> clanWarOn, clanWarOff, clanWarBtn, blockClanWarLabel;
    engine::Ref<engine::Label> timerClanWarOn, timerClanWarOff, timerClanWarFilter;

private:
    engine::Routine Ticking();
    engine::RoutineHandle _ticking;
};

/// A countdown of the war window; a clanless player sees `clanLabel` instead.
class ClanWarTimer : public engine::Component {
public:
    static void Describe(engine::Type<ClanWarTimer>& type);

    void Enable() override;
    void onOpen();

    engine::Ref<engine::Object> clanLabel;
    engine::Ref<engine::Label> timerClanWarOn, timerClanWarOff;

private:
    engine::Routine Ticking();
    engine::RoutineHandle _ticking;
};

/// The dialog that tells about clan wars; its content is the scene's.
class ClanWarDialog : public engine::Component {
public:
    static void Describe(engine::Type<ClanWarDialog>& type);
};

}  // namespace velk
