/*
 * Binds three messages to methods that each open another screen, two by tab name through Lox2Menu
 * and the market through MarketplaceMenu; it keeps no state and needs no order of calls.
 */
#include "game/inventory_ui/inventory_menu.h"

#include "game/economy/player_market.h"
#include "game/ui/framework/menu_roots.h"

namespace velk {

void InventoryMenu::Describe(engine::Type<InventoryMenu>& type) {
    type.Base<engine::Component>()
        .Message("OpenArsenalMenu", &InventoryMenu::OpenArsenalMenu)
        .Message("OpenMarketMenu", &InventoryMenu::OpenMarketMenu)
        .Message("OpenCharMenu", &InventoryMenu::OpenCharMenu);
}

void InventoryMenu::OpenArsenalMenu() { Lox2Menu::OpenTab("ARSENAL_QD", true); }

void InventoryMenu::OpenMarketMenu() { MarketplaceMenu::Open(); }

void InventoryMenu::OpenCharMenu() { Lox2Menu::OpenTab("CUSTOMIZECHAR_QD", true); }

}  // namespace velk
