/*
 * Sends each entry of the popup to its screen and hides the popup first. Most entries share
 * OpenTab, which takes the tab's name.
 */
#include "game/ui/screens/burger_popup.h"

#include "engine/scene/object.h"
#include "game/ui/framework/menu_roots.h"
#include "game/ui/menus/main_menu.h"

namespace velk {

void BurgerPopup::Describe(engine::Type<BurgerPopup>& type) {
    type.Message("onRatingClick", &BurgerPopup::onRatingClick)
        .Message("onClansClick", &BurgerPopup::onClansClick)
        .Message("onStatisticClick", &BurgerPopup::onStatisticClick)
        .Message("onFriendsClick", &BurgerPopup::onFriendsClick)
        .Message("onSettingsClick", &BurgerPopup::onSettingsClick)
        .Message("onCloseClick", &BurgerPopup::onCloseClick);
}

void BurgerPopup::OpenTab(std::string_view name) {
    // Closing comes before opening, so the popup is already inactive when the new tab appears.
    onCloseClick();
    Lox2Menu::OpenTab(name, true);
}

void BurgerPopup::onRatingClick() { OpenTab("career_menu"); }

// Clans go through MainMenu instead of a tab name, so this handler has to close the popup itself.
void BurgerPopup::onClansClick() {
    onCloseClick();
    MainMenu::OpenClanMenu();
}

void BurgerPopup::onStatisticClick() { OpenTab("MY_INFORMATION_QD"); }

void BurgerPopup::onFriendsClick() { OpenTab("Friends_menuQD"); }

void BurgerPopup::onSettingsClick() { OpenTab("options_menu"); }

void BurgerPopup::onCloseClick() { object()->SetActive(false); }

}  // namespace velk
