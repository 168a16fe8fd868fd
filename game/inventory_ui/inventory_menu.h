#pragma once

#include "engine/scene/component.h"

/// The equipment screen's ways to the screens that fill what its slots offer: the arsenal, where weapons are bought,
/// and the skins of the player's character. It only opens tabs.
namespace velk {

class InventoryMenu : public engine::Component {
public:
    static void Describe(engine::Type<InventoryMenu>& type);

    /// The tab "ARSENAL_QD".
    void OpenArsenalMenu();
    /// The tab "CUSTOMIZECHAR_QD", on the character the player plays.
    void OpenCharMenu();
    // TODO(economy): OpenMarketMenu, the tab "MARKET_QD" of the player market, with its button.
};

}  // namespace velk
