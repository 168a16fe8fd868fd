#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/economy/pack_box.h"
#include "game/hud/menus/item_tiles.h"

/// The store's black market: six weapon skins a day for gold, the same for every player on one server UTC day, with
/// a countdown to the next UTC midnight, at which the next day's six take their places.
namespace velk {

class BlackMarket : public engine::Component, public IMarketItemList {
public:
    static void Describe(engine::Type<BlackMarket>& type);

    static constexpr int kSlots = 6;
    static constexpr std::string_view kTodayKey = "black_market_day";

    std::vector<engine::Ref<MarketItem>> _itemsPoints;  // per slot: the skin's tile
    std::vector<engine::Ref<engine::Button>> _viewButtons;
    std::vector<engine::Ref<engine::Label>> _priceLabels;
    std::vector<engine::Ref<engine::Button>> _buyButtons;
    std::vector<engine::Ref<engine::Object>> _purchasedFields;
    engine::Ref<engine::Label> _timerLabel;
    int _currentItemId = -1;

    /// Seconds from the server's UTC now to the end of the market day; 0 or below once it is over.
    static std::int64_t TimeLeft();
    /// The day's selection, drawn anew when there is none or its day is over.
    static const std::vector<std::optional<data::PackInfo>>& Packs();
    /// Forgets the day, as a new run starts.
    static void Reset();

    void FillItems();
    void FillItem(const std::optional<data::PackInfo>& pack, int slot);
    void CheckAvailability(int skinId, int slot);
    void ItemsCubesUpdate();
    void OnBuyClick();
    void OnViewClick();
    void onItemClick(MarketItem& item) override;
    void ShowPurchase();
    void ToStore();
    void UpdateMinutes();
    void OnTimerExpired();

    void Start() override;
    void Enable() override;

private:
    /// The skin of a slot's pack; nothing for an empty slot.
    static std::optional<int> SkinOf(int slot);
    static void NewDay();
    void ShowSkin(int skinId);
};

/// The black market's tile on the home tab: the time until the next six, and a badge lit until the player has opened
/// the market on the server's UTC day. A press opens the market.
class UIBlackMarketItem : public engine::Component {
public:
    static void Describe(engine::Type<UIBlackMarketItem>& type);

    engine::Ref<engine::Label> _timerLabel;
    engine::Ref<engine::UiTexture> _itemTexture;  // the picture of the day's dearest pack
    engine::Ref<engine::Object> mark;             // the glyph shown until the picture has come

    /// The filled position of the day's selection with the highest price, the earliest on ties; none for an empty day.
    static std::optional<data::PackInfo> SelectExpensivePack();
    /// Looked up again at every read.
    const std::optional<data::PackInfo>& expensivePack();
    /// Waits for the menu's pictures, then shows the dearest pack's picture by its texture code.
    engine::Routine LoadTexture();

    void SetTimer();
    void UpdateMinutes();
    void OnTimerExpired();
    void CheckMarker();
    void OnClick();

    void Start() override;
    void Enable() override;

private:
    std::int64_t _expire = 0;  // Unix seconds
    std::optional<data::PackInfo> _expensivePack;
    engine::RoutineHandle loading;
};

}  // namespace velk
