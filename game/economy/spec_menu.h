#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/core/items/fast_inventar.h"

namespace engine {
class Label;
class Toggle;
class UiTexture;
}  // namespace engine

/// "items_menu", the store's list of items and special items: a row of page filters over a grid of tiles, each with
/// its picture, name, owned count or rent left, price and buy button. An item's purchase opens "dialog_buy_item"; a
/// special item is rented for one term in "dialog_rent_item".
namespace velk {

class SpecItem;

/// The time left of a rent, in days, or hours and minutes; nothing for a thing held for good.
class ExpireTimer : public engine::Component {
public:
    static void Describe(engine::Type<ExpireTimer>& type);

    engine::Ref<engine::Label> label;

    void SetValue(std::int64_t end);
    void Update() override;

private:
    std::int64_t _end = 0;
};

class SpecMenu : public engine::Component {
public:
    static void Describe(engine::Type<SpecMenu>& type);

    static constexpr int kItems = 3, kSpecItems = 7;

    engine::Ref<engine::Object> container;
    std::vector<engine::Ref<engine::Toggle>> filters;
    engine::Ref<engine::Object> tileTemplate;  // carries a SpecItem
    std::vector<engine::Ref<engine::Object>> specificInfo;
    std::vector<int> pageTypes{kItems, kItems};
    int inventoryPageType = -1;

    void Start() override;
    void Enable() override;

    void onChangeFilter();
    void SelectItemsForMenu(const engine::Ref<engine::Toggle>& toggle);
    void onSelectItem(SpecItem& item);
    void onBuyVelk(FastInventar fi);

    /// Numbers in catalogue order of the page's items that are offered, or owned though hidden.
    static std::vector<int> selectGameItems(int page);
    /// Numbers in catalogue order of the page's special items that are offered.
    static std::vector<int> selectSpecItems(int page);

private:
    void Init();

    bool _init = false;
    engine::Ref<SpecItem> _selected;
};

class SpecItem : public engine::Component {
public:
    static void Describe(engine::Type<SpecItem>& type);

    engine::Ref<engine::Object> checkmark;
    engine::Ref<engine::Object> rangLock;
    engine::Ref<engine::UiTexture> tx;
    engine::Ref<engine::Label> title;
    engine::Ref<engine::Label> cnt;
    engine::Ref<engine::Object> btn;
    engine::Ref<engine::Label> price;
    engine::Ref<engine::Object> silverIcon, goldIcon;
    engine::Ref<ExpireTimer> expire;
    engine::Ref<engine::Object> noPicture;  // shown in place of a picture that the game lacks
    FastInventar fi{InventarType::None, 0};

    /// A special item is held while its rent runs, or for good.
    static bool SpecHeld(int number);

    void Start() override { Invalidate(); }
    void Enable() override { Invalidate(); }
    void Update() override;

    void Invalidate();
    void SetValue(bool value);
    void OnBuyClick();
    void OnClick();

private:
    bool _held = false;
};

/// "dialog_rent_item": a special item's terms of one day, one week and thirty days, each at its own price; a press
/// rents the item for that term.
class RentItemDialog : public engine::Component {
public:
    static void Describe(engine::Type<RentItemDialog>& type);

    static constexpr std::string_view kName = "dialog_rent_item";

    int itemId = 0;
    engine::Ref<engine::UiTexture> tx;
    std::vector<engine::Ref<engine::Object>> buttons;  // one per term
    engine::Ref<engine::Label> title;
    engine::Ref<engine::Object> noPicture;  // shown in place of a picture that the game lacks

    static void Open(int item);

    void Enable() override;
    void onBuyClick(int term);
};

}  // namespace velk
