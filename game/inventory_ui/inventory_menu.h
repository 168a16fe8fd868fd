#pragma once

#include "engine/scene/component.h"

/// The equipment screen's ways to the screens that fill what its slots offer: the arsenal, where weapons are bought,
/// the player market and the skins of the player's character. It only opens tabs.
namespace velk {

class InventoryMenu : public engine::Component {
public:
    static void Describe(engine::Type<InventoryMenu>& type);

    /// The tab "ARSENAL_QD".
    void OpenArsenalMenu();
    /// The tab "CUSTOMIZECHAR_QD", on the character the player plays.
    void OpenCharMenu();
    /// The tab "MARKET_QD" of the player market, on the player's own skins.
    void OpenMarketMenu();
};

}  // namespace velk
