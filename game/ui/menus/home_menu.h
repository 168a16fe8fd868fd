#pragma once

#include "engine/render/camera.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/ui/widgets/position_controller.h"

/// The home view of the menu scene: the player's name and level in front of the room with the dressed character,
/// which turns when dragged, the balances, the menu buttons and Play.
namespace velk {

class UITaskItem;

class SquadPanel;

/// The level widget: the level, and the experience gathered within it as a text and a bar. Resting the pointer on
/// it tells in a tooltip how much experience the next level still needs; a click goes on to the button around it.
class Rank : public engine::Component, public engine::PointerListener {
public:
    static void Describe(engine::Type<Rank>& type);

    /// The tooltip's text: the level, and on a second line the experience still needed for the next one.
    static std::string TooltipText(std::string_view level, int levelIndex, int exp);
    void OnTooltip(bool show);
    void OnHover(bool over) override { OnTooltip(over); }
    void OnClick() override;
    void Disable() override { OnTooltip(false); }

    engine::Ref<engine::Label> label;
    engine::Ref<engine::Label> progressLabel;
    engine::Ref<engine::Sprite> progress;  // filled
    engine::Ref<engine::UiTexture> tx;     // the league picture, once the menu bundle has come
};

/// The area over the room character: a drag turns the character.
class CharacterDragArea : public engine::Component, public engine::PointerListener {
public:
    static void Describe(engine::Type<CharacterDragArea>& type);

    bool WantsDrag() const override { return true; }
    void OnDrag(engine::Vec2 delta) override;
    void OnClick() override;
};

/// The button that shows a game mode and opens the mode choice; the screen that holds it fills its parts.
class GameModeButton : public engine::Component {
public:
    static void Describe(engine::Type<GameModeButton>& type);

    engine::Ref<engine::Label> gameModeTexture;  // the mode's icon, a glyph
    engine::Ref<engine::Label> gameModeLabel;
    engine::Ref<engine::Object> background;
};

class HomeMenu : public engine::Component {
public:
    static void Describe(engine::Type<HomeMenu>& type);

    static constexpr float kDragTurn = -1.2f;  // degrees per unit of drag: across the character, half a turn
    static constexpr float kTurnFollow = 5;    // the stand covers this share of the way each second

    static engine::Ref<HomeMenu> Instance();

    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::Label> nickname, titul;
    engine::Ref<engine::Sprite> avatar;  // of the avatars' atlas, by number
    engine::Ref<Rank> rank;
    engine::Ref<engine::Label> version;
    /// The column of menu buttons, laid out again whenever the task badges change.
    engine::Ref<engine::Grid> rightMenuButtons;
    /// The current story task's item, then the daily task's; each hidden without its task.
    std::vector<engine::Ref<UITaskItem>> taskItems;
    engine::Ref<engine::Object> _battlepassButton;  // shown while the season runs
    engine::Ref<engine::Object> DragObj;
    engine::Ref<engine::Object> roomCharacter;
    float newCharRotation = 0;  // degrees of yaw that the stand turns to
    engine::Ref<PositionController> Cam;
    engine::Ref<engine::Object> _squadCamPosition;
    engine::Ref<engine::Object> createSquadBtns, playBtn, readyBtn, middleScreenBtns;
    /// Shown in a squad; only the squad's master may tap it, since only the master chooses the mode.
    engine::Ref<GameModeButton> gameModeButtonSquad;
    engine::Ref<SquadPanel> squadPanel;

    // Buttons. Every tab opens with the one it replaces remembered.

    void onPlayClick();
    void onOptionsClick();
    void onShopClick();
    void OpenArsenalMenu();
    void onTasksClick();
    void onBattlePassClick();
    /// The prize cards dialog, empty, with its button for the day's free box.
    void onFreeBoxClick();
    void onNewsClick();
    /// Opens the equipment screen on the profile's selected set.
    void OnCustomizeLoadoutClick();
    void onGameModeClick();
    /// Flips the squad panel's ready flag.
    void onReadyClick();
    /// The ready button's first child while the own flag is off, its second while it is on.
    void DisplayReadyState();
    /// The squad invitation dialog, which makes a squad when the player is in none.
    void OnInviteClick();
    /// The dialog that joins a squad by its code.
    void OnSquadCodeClick();
    /// Until the own profile screen opens from here, the name opens the nickname dialog.
    void onNameClick();

    /// The clan tasks' answer: each known task takes its progress as its first value.
    static void ApplyClanTaskProgress(const engine::Value& answer);

    /// A drag over the character, in units.
    void TurnCharacter(float horizontalDelta);

    // Broadcasts.

    /// Lights the task badges once for each finished task, until UpgradeTasks lets them light again.
    void InvalidateTasks();
    void UpgradeTasks();
    void ShowTaskItems();
    void UpdateName();
    void PlayerJoinSquad();
    void PlayerLeaveSquad();
    void MasterSquad() { RefreshSquadModeButton(); }

    void Wake() override;
    void Start() override;
    void Enable() override;
    void Disable() override;
    /// A bundle has come: the menu bundle brings the league pictures.
    void onAssetsLoaded();
    void Update() override;

private:
    void Show();
    void ShowRanking();
    /// A rating reward waits while the rank of the best rating reached lies above that of the last reward taken.
    void MarkRatingReward();
    void RefreshSquadModeButton();
    /// Opens the level-up dialog once the player's level has risen since the home tab last showed.
    void ShowLevelUp();
    /// The clan chat's newest message and, later in the run, the clan tasks' progress.
    void ProbeClan();

    static constexpr float kClanTaskProbeAfter = 180;  // seconds after the app started

    bool started = false;
    bool _hotMarked = false;
};

}  // namespace velk
