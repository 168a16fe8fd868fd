#pragma once

#include <vector>

#include "engine/base/value.h"
#include "engine/scene/component.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/toggle.h"
#include "game/hud/menus/item_tiles.h"

/// The crafting screen, the tab "Craft_menuQD": the owned copies of the weapon skins of one rarity and one
/// collection, ten of which the player picks to turn, for silver, into a skin of the next rarity of that collection.
/// The backend checks the copies, takes them and draws the new skin.
namespace velk {

class CraftMenu;
class PriceButton;

/// A copy among those the crafting screen offers; its toggle picks it.
class CraftItem : public MarketItem {
public:
    static void Describe(engine::Type<CraftItem>& type);

    engine::Ref<engine::Object> checkmark;

    bool picked() const;
    void onToggleClick();
};

class CraftMenu : public engine::Component {
public:
    static void Describe(engine::Type<CraftMenu>& type);

    static constexpr int kCraftCount = 10;

    /// Opens the screen for the rarity and collection of a skin.
    static void ShowFor(int skinId);
    void Show(int skinId);
    void Clear();
    void onCraftItem(CraftItem& item);
    /// Sends the ten picked copies to the backend.
    void onCraftButton();
    void onCrafted(const engine::Value& json);

    int pickedCount() const { return static_cast<int>(_items.size()); }

    engine::Ref<engine::Grid> grid;
    engine::Ref<engine::Label> craftCountLabel;
    engine::Ref<engine::Object> priceBtn;  // carries a PriceButton
    engine::Ref<engine::Object> inventoryItemPrefab;

    void Enable() override;

private:
    void SetCraftEnabled(bool enabled);

    std::vector<engine::Ref<CraftItem>> _items;
    int _skinId = -1;
    bool _waiting = false;
};

}  // namespace velk
