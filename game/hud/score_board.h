#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/battle/battle_controller_script.h"

/// The score board of a running battle, shown while the player holds it up: one table chosen by the game type, a
/// single list for the free-for-all modes (with its survival variant) or two team columns under their heads. Every
/// table shows the mode, the map and the time left, redraws each frame while shown, marks the own row and highlights
/// players who are dead while the battle runs.
namespace velk {

class Tab;

/// A player's avatar and title from a profile text "avatar;title": a missing or unreadable part, or an id beyond its
/// table, takes the default; surplus parts are ignored.
struct ProfileLook {
    int avatar = 0;
    int title = 0;
};
ProfileLook ParseProfileLook(const std::string& profCustom, int defaultAvatar, int defaultTitle, int avatarCount,
                             int titleCount);

/// One player's row.
class TabRow : public engine::Component, public engine::PointerListener {
public:
    static void Describe(engine::Type<TabRow>& type);

    void Update() override;
    void OnClick() override;
    bool isCurrent() const { return _isCurrent; }
    void SetCurrent(bool current);
    void HighlightTab(bool highlight);

    int serverId = 0;
    engine::Ref<engine::UiTexture> rank;  // optional league icon
    engine::Ref<engine::Label> name;
    std::vector<engine::Ref<engine::Label>> cols;  // title, -, frags or kills, deaths, assists
    engine::Ref<engine::Object> current;
    engine::Ref<engine::Sprite> ava;
    engine::Ref<engine::Object> defBackgoundSprite, highlightSprite;

private:
    bool _isCurrent = false;
};

/// A team's head row: its name and score.
class TabHead : public engine::Component {
public:
    static void Describe(engine::Type<TabHead>& type);

    engine::Ref<engine::Sprite> bg;
    engine::Ref<engine::Label> title, info;
};

/// The base of the tables.
class Tab : public engine::Component {
public:
    static void Describe(engine::Type<Tab>& type);

    void Start() override;
    void Enable() override;
    virtual void Initialize() {}
    virtual void ClickRow(TabRow& tabRow);
    void UpdateTitle();
    void UpdateTimer();
    /// How tall its rows stand, in its own units, as last placed.
    float contentHeight() const { return _contentHeight; }

    engine::Ref<engine::Object> rowTemplate;
    engine::Ref<engine::Label> title, mapname, timer;  // optional

protected:
    float _contentHeight = 0;

    /// Fills what every table shows of a player: id, name, highlight, avatar and title.
    void FillCommon(TabRow& row, const BattleControllerScript::PlayerInfo& p) const;
    static bool BattleRuns();
};

class SingleTab : public Tab {
public:
    static void Describe(engine::Type<SingleTab>& type);

    engine::Ref<engine::Object> headerTemplate;
    engine::Ref<engine::Object> grid;
};

/// Every player in one list, in the players table's order.
class DmTab : public SingleTab {
public:
    static void Describe(engine::Type<DmTab>& type);

    void Update() override;
    void Initialize() override;
    void UpdateColumn();
    virtual void FillCols(TabRow& row, const BattleControllerScript::PlayerInfo& p);
    std::size_t rowCount() const { return _dict.size(); }

private:
    std::map<std::string, engine::Ref<engine::Object>> _dict;
};

/// Survival counts monsters.
class SurvTab : public DmTab {
public:
    static void Describe(engine::Type<SurvTab>& type);

    void FillCols(TabRow& row, const BattleControllerScript::PlayerInfo& p) override;
};

/// Two columns, one per team, each under its head row.
class TeamTab : public Tab {
public:
    static void Describe(engine::Type<TeamTab>& type);

    void Update() override;
    void Initialize() override;
    void UpdateCoulumns();
    void UpdateColumn(engine::Object& container, int j);
    void FillRow(TabRow& row, const BattleControllerScript::PlayerInfo& p);

    std::vector<engine::Ref<engine::Object>> _grids;
    std::vector<engine::Ref<TabHead>> _headrows;

private:
    std::map<std::string, engine::Ref<engine::Object>> _rows;
};

/// How tall the board stands and how much its table is shrunk: the table's rows and the units above and below them
/// (`chrome`), within `room`; a table too tall for it shrinks, never below `kSmallestTableScale`, and what is left over
/// is cut off at the bottom.
struct BoardFit {
    float height = 0;
    float scale = 1;
};
inline constexpr float kSmallestTableScale = 0.5f;
BoardFit FitBoard(float content, float chrome, float room);

/// Picks the table of the game type each time it is shown, and stands as tall as the table's rows, down to the free
/// space above the bottom row of the HUD.
class ScoreBoard : public engine::Component {
public:
    static void Describe(engine::Type<ScoreBoard>& type);

    void Start() override;
    void Enable() override;
    void LateUpdate() override;
    void Init();
    void BeginGame();
    Tab* shown() const { return _tab.get(); }

    engine::Ref<Tab> dm, survival, team;
    float bottomMargin = 148;  // units at the bottom of the screen that the board leaves free, for the weapon row

private:
    void FitToTable();

    std::vector<engine::Ref<Tab>> tabs;
    engine::Ref<Tab> _tab;
};

/// The player's id at the backend from his room entry; 0 when unknown.
int PlayerServerId(const BattleControllerScript::PlayerInfo& p);
/// Seconds left of the running battle; 0 when it does not run.
int BattleSecondsLeft();

}  // namespace velk
