/*
 * Drives the small battle menus and the keys that open and leave them. BattleMenuKeys::Update
 * turns a key press into one action, chosen by what is open at that moment: close the shop or the
 * controls editor, step back inside the game menu, or open something new. The game menu recomputes
 * its buttons in Enable, so showing it through SetActive is enough to match them to the current
 * battle. Screens replace one another by switching objects: the next one is found first, then the
 * game menu hides, then the other shows. The shared state is the Velk globals, which may be null
 * and are tested before use.
 */
#include "game/hud/menus/game_menu.h"

#include "engine/input/input.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/widgets/label.h"
#include "engine/widgets/ui_events.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/tutorial/tutorial_controller.h"
#include "game/core/objects_holder_script.h"
#include "game/core/velk.h"
#include "game/hud/end/end_round_menu.h"
#include "game/hud/menus/battle_shop.h"
#include "game/hud/menus/battle_shop_menu.h"
#include "game/hud/menus/controls_menu.h"
#include "game/hud/ui_hud.h"
#include "game/player/input/velk_input.h"
#include "game/player/player_script.h"
#include "game/progression/mission_box.h"

namespace velk {
namespace {

// A null object is ignored and one already in the wanted state is left alone, so optional fields
// can be passed unchecked.
void ShowObject(const engine::Ref<engine::Object>& object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

// Null without a battle, and also when the battle has no controller yet, so callers test the
// result.
GameTypeControllerBase* Mode() { return Velk::BCS ? Velk::BCS->controller() : nullptr; }

}  // namespace

void GameMenu::Describe(engine::Type<GameMenu>& type) {
    type.Base<Lox2Menu>()
        .Field("hud", &GameMenu::hud)
        .Field("teamButton", &GameMenu::teamButton)
        .Field("_battleShopButton", &GameMenu::_battleShopButton)
        .Field("pages", &GameMenu::pages)
        .Message("Resume", &GameMenu::Resume)
        .Message("ExitMain", &GameMenu::ExitMain)
        .Message("ChangeTeam", &GameMenu::ChangeTeam)
        .Message("OpenShop", &GameMenu::OpenShop)
        .Message("OpenScreen", &GameMenu::OpenScreen)
        .Message("ShowPage", &GameMenu::ShowPage);
}

// What the menu offers depends on the battle, so it is worked out again at each showing. Without a
// battle controller the team, shop and briefing entries all stay hidden.
void GameMenu::Enable() {
    Lox2Menu::Enable();
    HidePages();
    bool privateRoom = Velk::OH && Velk::OH->tempMap && Velk::OH->tempMap->privateRoom();
    bool spectator = Velk::BCS && Velk::BCS->isSpectator();
    // Changing team needs all of these at once: a player who is not spectating, a private room and
    // the teams mode.
    ShowObject(teamButton, !spectator && privateRoom && Velk::BCS && Velk::BCS->gameMode == GameMode::teams);
    bool tutorial = Velk::BCS && Velk::BCS->tutorialGO;
    ShowObject(_battleShopButton, BattleMenuKeys::ShopAllowed() && !tutorial);
    ShowObject(FindChild("mission_pause"), Velk::BCS && Velk::BCS->gameType == GameType::mission && !tutorial);
}

void GameMenu::Resume() { object()->SetActive(false); }

void GameMenu::ExitMain() {
    if (engine::Ref<engine::Object> exit = FindChild("EXIT_MENU")) exit->SetActive(true);
}

// The pause comes before the team menu opens; without a player script the menu still opens.
void GameMenu::ChangeTeam() {
    if (Velk::BCS && Velk::BCS->ps) Velk::BCS->ps->SetPaused(true);
    Lox2UI::FindAndOpenMenu<engine::Component>("start_teams");
}

void GameMenu::OpenShop() {
    engine::Ref<BattleShopMenu> shop = Lox2UI::Find<BattleShopMenu>("battle_shop");
    // The named lookup comes first and the wider search is the fallback. Both run before the game
    // menu hides, so a battle without this shop keeps the game menu on screen.
    if (!shop) shop = engine::FindFirst<BattleShopMenu>(engine::Search::All);
    if (!shop) return;
    object()->SetActive(false);
    shop->object()->SetActive(true);
}

void GameMenu::OpenScreen(std::string name) {
    engine::Ref<engine::Object> screen = Lox2UI::FindObjectNamed(name);
    // An unknown name leaves the game menu open instead of hiding it with nothing in its place.
    if (!screen) return;
    object()->SetActive(false);
    screen->SetActive(true);
}

void GameMenu::ShowPage(std::string name) {
    for (const engine::Ref<engine::Object>& page : pages) {
        // One pass both shows and hides. With page A open, asking for B hides A and shows B;
        // asking for A again finds it active and hides it, so no page is left.
        if (page) ShowObject(page, page->name() == name && !page->activeSelf());
    }
}

engine::Ref<engine::Object> GameMenu::shownPage() const {
    for (const engine::Ref<engine::Object>& page : pages) {
        if (page && page->activeSelf()) return page;
    }
    return {};
}

void GameMenu::HidePages() {
    for (const engine::Ref<engine::Object>& page : pages) ShowObject(page, false);
}

void PauseMenu::Describe(engine::Type<PauseMenu>& type) {
    type.Base<engine::Component>().Message("ResumeGame", &PauseMenu::ResumeGame);
}

// Closes whichever menu Lox2UI holds as current, which need not be the object this component sits
// on.
void PauseMenu::ResumeGame() {
    if (engine::Ref<engine::Object> menu = Lox2UI::currentMenu()) menu->SetActive(false);
}

void ReviveMenu::Describe(engine::Type<ReviveMenu>& type) {
    type.Base<engine::Component>().Message("onClose", &ReviveMenu::onClose).Message("onPlay", &ReviveMenu::onPlay);
}

// The battle's end holds back a lost mission's end for this popup; closing it completes that end as an exit, which
// a repeated end call would otherwise ignore and leave the player stuck.
void ReviveMenu::onClose() {
    object()->SetActive(false);
    if (Velk::BCS) Velk::BCS->EndGame(EndGameType::exit);
}

void MissionPause::Describe(engine::Type<MissionPause>& type) {
    type.Field("mission", &MissionPause::mission).Field("tx", &MissionPause::tx);
}

// The text is looked up from the mission id of the current map at each showing; without a map or
// label the old text stays.
void MissionPause::Enable() {
    if (!mission || !Velk::OH || !Velk::OH->tempMap) return;
    mission->SetText(data::MissionBox::GetMissionDesc(data::MissionBox::FindMissionById(Velk::OH->tempMap->missionId)));
}

// Keys.

void BattleMenuKeys::Describe(engine::Type<BattleMenuKeys>& type) {
    type.Field("gameMenu", &BattleMenuKeys::gameMenu)
        .Field("shop", &BattleMenuKeys::shop)
        .Field("controls", &BattleMenuKeys::controls);
}

bool BattleMenuKeys::AnyOpen() {
    return Lox2UI::menuShown() || BattleShopMenu::IsOpen() || ControlsMenu::IsOpen() || EndRoundMenu::IsOpen();
}

// No running mode counts as not allowed.
bool BattleMenuKeys::ShopAllowed() {
    GameTypeControllerBase* mode = Mode();
    return mode && mode->CanCustomizeSetsAndLoadouts();
}

void BattleMenuKeys::Update() {
    // While a text field has focus its keys are typing: none of them opens a menu, and Escape only leaves the field.
    if (VelkInput::TextFocused()) {
        if (engine::Input::KeyDown("escape")) engine::UiEvents::Select({});
        return;
    }
    // One key is handled per update; if both go down together, Escape wins.
    if (engine::Input::KeyDown("escape")) {
        OnEscape();
    } else if (engine::Input::KeyDown("b")) {
        OnShopKey();
    }
}

// Peels off one layer per press, innermost first. With the exit question over an open settings
// page, the first press closes the question, the second the page and the third the menu itself.
// The shop and the controls editor are tested earlier because they replace the game menu rather
// than lie inside it.
void BattleMenuKeys::OnEscape() {
    if (shop && shop->activeSelf()) {
        // The shop is closed through its own Close, not by switching its object off, and the key
        // is used up even when no instance is found.
        if (std::shared_ptr<IBattleShop> current = BattleShopMenu::Instance()) current->Close();
        return;
    }
    if (controls && controls->object()->activeSelf()) return controls->CloseMenu();
    if (!gameMenu) return;
    engine::Object& menu = *gameMenu->object();
    if (!menu.activeSelf()) {
        // Another menu of the battle (the team choice, the revive popup) keeps Escape to itself.
        if (!Lox2UI::menuShown()) menu.SetActive(true);
        return;
    }
    if (engine::Ref<engine::Object> exit = Lox2Menu::FindChild("EXIT_MENU"); exit && exit->activeSelf()) {
        return exit->SetActive(false);
    }
    if (gameMenu->shownPage()) return gameMenu->HidePages();
    gameMenu->Resume();
}

void BattleMenuKeys::OnShopKey() {
    if (shop && shop->activeSelf()) {
        if (std::shared_ptr<IBattleShop> current = BattleShopMenu::Instance()) current->Close();
        return;
    }
    // Tested after the closing branch, so that B can still close the shop but cannot open it on
    // top of another menu.
    if (Lox2UI::menuShown() || !shop) return;
    if (Velk::BCS && Velk::BCS->tutorialGO) {
        // The tutorial offers its shop at the one step that points at it.
        if (TutorialController::instance && TutorialController::instance->ShopOffered()) shop->SetActive(true);
        return;
    }
    if (ShopAllowed()) {
        shop->SetActive(true);
    } else if (Velk::BCS && Velk::BCS->hud) {
        // A mode without the sets still sells at the spawn, as the HUD's shop button does.
        Velk::BCS->hud->OpenShop();
    }
}

}  // namespace velk
