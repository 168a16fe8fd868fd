#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/routine.h"
#include "engine/widgets/button.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/ui/framework/menu_roots.h"

/// The team choice of a team battle in a private room ("start_teams"): the players of each team in a list, and a
/// join button on each team that may be joined, which keeps the teams even. A player who does not choose in time is
/// placed in the smaller team. The game menu's team change opens it again.
namespace velk {

class GameTypeControllerBase;

/// One team's block: its title, its join button and the list of its players.
class TeamShortList : public engine::Component {
public:
    static void Describe(engine::Type<TeamShortList>& type);

    engine::Ref<engine::Sprite> bg;
    engine::Ref<engine::Label> title;
    engine::Ref<engine::Button> join;
    engine::Ref<engine::Grid> grid;
};

class TeamStartMenu : public Lox2MenuBase {
public:
    static void Describe(engine::Type<TeamStartMenu>& type);

    /// A player's avatar and title as the profile text "avatar;title" gives them. A missing text or part takes the
    /// defaults, a title that is no number is 0, and parts after the second are ignored.
    struct Profile {
        std::string avatar;
        int title = 0;
        bool operator==(const Profile&) const = default;
    };
    static Profile ParseProfile(const std::string* text, int defaultAvatar, int defaultTitle);
    /// Whether `team` may be joined, by the players counted in it and in the other one and the team of the local
    /// pawn (none: -1 without a pawn): never into the larger team, and a player stays welcome in its own.
    static bool MayJoin(int team, std::array<int, 2> playersInTeam, int pawnTeam, bool hasPawn);
    /// The smaller team, team 0 when they are even.
    static int RandomTeam(std::array<int, 2> playersInTeam);

    std::vector<engine::Ref<TeamShortList>> teams;  // index = team number
    engine::Ref<engine::Object> rowTemplate;
    float _randomTeamTime = 30;  // seconds
    bool initialized = false;
    float _choiceTimer = 0;  // game time
    std::map<std::string, engine::Ref<engine::Object>> _dict;
    std::array<int, 2> playersInTeam{};
    std::vector<engine::Ref<engine::Object>> _list;
    bool _isEntering = false;

    static constexpr float kEntryTimeout = 5;  // seconds

    void OnJoinTeam();
    void JoinRandomTeam();
    void Initialize();
    engine::Routine EnterGame(int index);

    void Enable() override;
    void Start() override;
    void Update() override;

private:
    void Join(int team);
};

}  // namespace velk
