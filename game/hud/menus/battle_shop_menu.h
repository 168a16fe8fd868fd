#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/widgets/button.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/toggle.h"
#include "game/hud/menus/shop_item.h"

namespace velk {

class IBattleShop;
enum class GameType;

/// The screen of the in-battle shop, and in the menu scene of the loadout editor. It owns the tiles and the working
/// copies of the three loadout sets; what differs by game type is the shop object's (`Instance`), which outlives
/// the screen's closing and is made again for a new screen.
class BattleShopMenu : public engine::Component {
public:
    static void Describe(engine::Type<BattleShopMenu>& type);

    static constexpr int kSets = 3;

    /// The current shop object, made for the battle's shop screen (or the scene's first) when there is none or its
    /// screen is gone; none when the scene has no shop screen.
    static std::shared_ptr<IBattleShop> Instance();
    /// The shop object as it is, none included.
    static std::shared_ptr<IBattleShop> current();
    static std::shared_ptr<IBattleShop> CreateShop(BattleShopMenu& menu, GameType type);
    /// Whether some shop screen is open, for the pawn to leave the pointer free.
    static bool IsOpen();

    float TimeToShopping = 0;  // game time until which the shopping window is open
    engine::Ref<engine::Grid> ProductsGrid;
    engine::Ref<engine::Object> ShopItemTemplate;
    std::vector<engine::Ref<ShopItem>> LoadoutItems;  // index = loadout slot
    std::vector<engine::Ref<engine::Sprite>> LoadoutLockSprites;
    std::vector<engine::Ref<engine::Toggle>> SetsToggles;
    engine::Ref<engine::Object> SetsOverrideLabel;
    engine::Ref<engine::Label> MoneyLabel;
    engine::Ref<engine::Button> _closeButton;  // optional
    engine::Ref<engine::Sprite> _timerFillSprite;
    engine::Ref<engine::Object> emptyPage;  // says so while the chosen slot's page offers nothing

    std::map<ProductPage, std::vector<engine::Ref<ShopItem>>> Products;
    ProductPage CurrentProductPage = ProductPage::none;
    std::array<std::vector<FastInventar>, kSets> TemporaryABCInventory;
    int CurrentSetIndex = -1;
    int LoadoutItemIndex = -1;
    std::vector<std::function<void()>> OnCloseEvent, OnEnableEvent;
    std::vector<engine::Ref<engine::Button>> LoadoutButtons;

    engine::Ref<engine::ScrollView> ProductsScrollView();
    void OnProductTypeChanged(int index);
    void SelectLoadoutItem(int index);
    void ShowPageProducts(int page);
    void FillSetsToggles();
    void ChangeSet(int index);
    void RedrawLoadout();
    void RedrawLoadoutItem(int index);
    void Initialize();
    /// The change handler of the set toggles.
    void OnChangeSet();
    /// The second click handler of every product tile.
    void OnProductClick();
    /// The close button's handler.
    void OnCloseClick();

    void Wake() override;
    void Enable() override;
    void Disable() override;
    void Update() override;
    void Destroy() override;

private:
    void SetLoadoutClick(int index);

    engine::Ref<ShopItem> _selectedLoadoutItem;
    engine::Ref<engine::ScrollView> _productsScrollView;
    bool _initialized = false;
};

}  // namespace velk
