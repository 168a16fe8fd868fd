#pragma once

#include <string>
#include <vector>

#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/ui/framework/menu_roots.h"

/// The small menus of a battle scene, which lie inactive beside the HUD: the game menu that Escape opens (resume,
/// the loadout shop, the control and crosshair settings, a team change, leaving with its question), the pause
/// screen, the mission briefing and the revive popup of a lost mission.
namespace velk {

class ControlsMenu;

class GameMenu : public Lox2Menu {
public:
    static void Describe(engine::Type<GameMenu>& type);

    engine::Ref<engine::Object> hud;
    engine::Ref<engine::Object> teamButton;
    engine::Ref<engine::Object> _battleShopButton;
    /// The settings pages that show beside the buttons, one at a time.
    std::vector<engine::Ref<engine::Object>> pages;

    void Resume();
    void ExitMain();
    void ChangeTeam();
    /// Opens the loadout shop in the game menu's place.
    void OpenShop();
    /// Opens the screen of that name under the battle's interface in the game menu's place.
    void OpenScreen(std::string name);
    /// Shows the page of that name beside the buttons, or hides it when it shows already.
    void ShowPage(std::string name);
    /// The page that shows, or none.
    engine::Ref<engine::Object> shownPage() const;
    void HidePages();

    void Enable() override;
    /// Escape belongs to the battle's menu keys here.
    void Update() override {}
};

class PauseMenu : public engine::Component {
public:
    static void Describe(engine::Type<PauseMenu>& type);
    void ResumeGame();
};

/// "popup_revive", after a lost mission.
class ReviveMenu : public engine::Component {
public:
    static void Describe(engine::Type<ReviveMenu>& type);
    void onClose();
    void onPlay() {}
};

class MissionPause : public engine::Component {
public:
    static void Describe(engine::Type<MissionPause>& type);

    engine::Ref<engine::Label> mission;
    engine::Ref<engine::UiTexture> tx;

    void Enable() override;
};

/// The keys of the battle's menus on a desktop: Escape opens the game menu and steps back out of what it opened,
/// B opens and closes the loadout shop. None of them acts while a text field has focus.
class BattleMenuKeys : public engine::Component {
public:
    static void Describe(engine::Type<BattleMenuKeys>& type);

    engine::Ref<GameMenu> gameMenu;
    engine::Ref<engine::Object> shop;
    engine::Ref<ControlsMenu> controls;  // the touch controls' editor

    /// Whether the battle's menus wait for a click, so that the pawn leaves the pointer free.
    static bool AnyOpen();
    /// The mode lets the player choose a loadout here.
    static bool ShopAllowed();

    void Update() override;

private:
    void OnEscape();
    void OnShopKey();
};

}  // namespace velk
