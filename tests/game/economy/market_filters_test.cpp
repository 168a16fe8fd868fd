#include "engine/scene/object.h"
#include "game/core/items/inventory_script.h"
#include "game/economy/player_market.h"
#include "game/weapons/weapon_params_obj.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

using Kind = FilterItem::FilterType;

/// Weapons 0 and 1 have rows; skin 0 is an epic of weapon 0 in the first collection, skin 1 a rare of weapon 1 in
/// the second, skin 2 an epic charm of no weapon and no collection.
class MarketFiltersTest : public SceneTest {
protected:
    MarketFiltersTest() {
        app = engine::Object::Create("app");
        engine::Ref<engine::Object> holder = engine::Object::Create("Inventory", app);
        holder->SetActive(false);
        engine::Ref<InventoryScript> catalogue = holder->Add<InventoryScript>();
        for (int w = 0; w < 2; ++w) catalogue->weaponParams.push_back(std::make_shared<WeaponParamsObj>());
        struct Row {
            int weapon;
            RareType rare;
            MarketCaseType collection;
        };
        for (Row row : {Row{0, RareType::Epic, MarketCaseType::FirstCollection},
                        Row{1, RareType::Rare, MarketCaseType::SecondCollection},
                        Row{-1, RareType::Epic, MarketCaseType::None}}) {
            auto skin = std::make_shared<WSkinDescObj>();
            skin->weapon = row.weapon;
            skin->rareType = row.rare;
            skin->marketCaseType = row.collection;
            catalogue->weaponSkins.push_back(skin);
        }
        holder->SetActive(true);
        menu = engine::Object::Create("FILTER_QD", app)->Add<FiltersMarketMenu>();
        skins = catalogue->weaponSkins;
    }

    void Apply(Kind kind, int value) {
        engine::Ref<FilterItem> filter = engine::Object::Create("filter", menu->object())->Add<FilterItem>();
        switch (kind) {
            case Kind::weapon: filter->SetWeapon(value); break;
            case Kind::rare: filter->SetRarer(static_cast<RareType>(value)); break;
            case Kind::colection: filter->SetColection(static_cast<MarketCaseType>(value)); break;
        }
        menu->filters.push_back(filter);
    }

    std::vector<bool> Passing() const {
        std::vector<bool> passing;
        for (const auto& skin : skins) passing.push_back(menu->Passes(*skin));
        return passing;
    }

    engine::Ref<engine::Object> app;
    engine::Ref<FiltersMarketMenu> menu;
    std::vector<std::shared_ptr<WSkinDescObj>> skins;
};

TEST_F(MarketFiltersTest, OneOfEachKindAppliedMustMatchAndKindsWithoutFiltersPassAll) {
    EXPECT_EQ(Passing(), (std::vector<bool>{true, true, true}));
    // Either of two weapons, and epic: the rare of weapon 1 fails the rarity; the charm's own id 2 is no weapon here.
    Apply(Kind::weapon, 0);
    Apply(Kind::weapon, 1);
    Apply(Kind::rare, static_cast<int>(RareType::Epic));
    EXPECT_EQ(Passing(), (std::vector<bool>{true, false, false}));
    // A charm is picked by its own id in place of a weapon's.
    Apply(Kind::weapon, 2);
    EXPECT_EQ(Passing(), (std::vector<bool>{true, false, true}));
    // "No collection" keeps only the skins of none.
    Apply(Kind::colection, static_cast<int>(MarketCaseType::None));
    EXPECT_EQ(Passing(), (std::vector<bool>{false, false, true}));
}

TEST_F(MarketFiltersTest, PickingTogglesAndResetUnpicksAndUnapplies) {
    engine::Ref<FilterItem> entry = engine::Object::Create("entry", menu->object())->Add<FilterItem>();
    entry->SetRarer(RareType::Rare);
    menu->OnSelect(*entry);
    EXPECT_TRUE(entry->selected);
    menu->filters.push_back(entry);
    menu->OnSelect(*entry);
    EXPECT_FALSE(entry->selected);
    menu->OnSelect(*entry);
    menu->OnReset(*entry);
    EXPECT_FALSE(entry->selected);
    EXPECT_TRUE(menu->filters.empty());
    FilterItem chip;
    chip.SetRarer(RareType::Rare);
    EXPECT_TRUE(chip.SameAs(*entry));
    chip.SetWeapon(2);
    EXPECT_FALSE(chip.SameAs(*entry));
}

}  // namespace
}  // namespace velk
