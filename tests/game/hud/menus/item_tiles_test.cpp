/*
 * Checks what a market tile shows for a skin or a weapon, and which list hears its click. The
 * fixture builds a catalogue of two weapons and two skins, loads their names, and wires a tile's
 * labels by hand. Bind chooses the skin and Show then writes the labels, so a test must call both
 * in that order, while ShowWeapon writes the name by itself. A click is passed up through the
 * tile's parents.
 */
#include "game/hud/menus/item_tiles.h"

#include "engine/base/bytes.h"
#include "engine/scene/object.h"
#include "game/core/items/inventory_script.h"
#include "game/core/text/localize.h"
#include "game/weapons/weapon_params_obj.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

/// Weapon 1 is the rifle; skin 0 is its "Tiger", skin 1 the "Lucky" charm of no weapon.
class MarketItemTest : public SceneTest {
protected:
    MarketItemTest() {
        engine::Ref<engine::Object> holder = engine::Object::Create("Inventory");
        // The holder stays inactive until the lists are filled, so that the script finds them
        // complete when it becomes active.
        holder->SetActive(false);
        catalogue = holder->Add<InventoryScript>();
        for (int i = 0; i < 2; ++i) catalogue->weaponParams.push_back(std::make_shared<WeaponParamsObj>());
        // The order sets the skin ids: skin 0 belongs to weapon 1, and skin 1 has weapon -1, which
        // means none.
        for (int weapon : {1, -1}) {
            auto skin = std::make_shared<WSkinDescObj>();
            skin->weapon = weapon;
            skin->rareType = RareType::Rare;
            catalogue->weaponSkins.push_back(skin);
        }
        holder->SetActive(true);
        // Index 48 lies beyond the two skins; its text is the one expected on the StatTrak label.
        Localize::table().Load(
            engine::AsBytes("key;en_US\nweaponNames[1];Rifle\nweaponSkinNames[0];Tiger\n"
                            "weaponSkinNames[1];Lucky\nweaponSkinNames[48];StatTrak\n"));
        tile = engine::Object::Create("tile");
        item = tile->Add<MarketItem>();
        item->nameLabel = engine::Object::Create("name", tile)->Add<engine::Label>();
        item->countLabel = engine::Object::Create("count", tile)->Add<engine::Label>();
        item->priceLabel = engine::Object::Create("price", tile)->Add<engine::Label>();
        item->_stattrackLabel = engine::Object::Create("st", tile)->Add<engine::Label>();
    }

    std::string Name() const { return item->nameLabel->text(); }

    engine::Ref<InventoryScript> catalogue;
    engine::Ref<engine::Object> tile;
    engine::Ref<MarketItem> item;
};

TEST_F(MarketItemTest, ATileNamesWeaponAndSkinAndMarksAStattrackCopy) {
    item->Bind(0);
    item->Show();
    EXPECT_EQ(Name(), "Rifle: Tiger");
    EXPECT_FALSE(item->_stattrackLabel->object()->activeSelf());
    EXPECT_EQ(item->rareType, static_cast<int>(RareType::Rare));

    // The copy has an id of its own, derived from skin 0; binding that id must lead back to the
    // name of skin 0.
    std::optional<int> copy = catalogue->allWeaponSkins()->GetStattrackSkinId(0);
    ASSERT_TRUE(copy);
    item->Bind(*copy);
    item->Show();
    EXPECT_EQ(Name(), "Rifle: Tiger") << "a copy shows its catalogue skin";
    EXPECT_TRUE(item->_stattrackLabel->object()->activeSelf());
    EXPECT_EQ(item->_stattrackLabel->text(), "StatTrak");

    item->Bind(1);
    item->Show();
    EXPECT_EQ(Name(), "Lucky") << "a charm has no weapon part";
}

TEST_F(MarketItemTest, CountsAndPricesShowOnlyWhatTheyHave) {
    item->Bind(0);
    struct Case {
        int count;
        float price;
        const char* countText;
        const char* priceText;
    };
    // One tile runs through all the cases in order, so its texts carry over. A count shows only
    // above 1, and otherwise the label is cleared. A price of 0 or less leaves the label alone:
    // the first case keeps "before", and the last keeps the "3" of the case before it. Whole
    // prices have no decimals, others have two.
    item->priceLabel->SetText("before");
    for (const Case& c :
         {Case{1, 0, "", "before"}, Case{2, 2.5f, "x2", "2.50"}, Case{0, 3, "", "3"}, Case{5, -1, "x5", "3"}}) {
        item->cnt = c.count;
        item->price = c.price;
        item->Show();
        EXPECT_EQ(item->countLabel->text(), c.countText) << c.count;
        EXPECT_EQ(item->priceLabel->text(), c.priceText) << c.price;
    }
}

// Death screens bind the killer's skin as another player sent it.
TEST_F(MarketItemTest, AnIdOutsideTheRegistryOrANegativeWeaponClearsTheTile) {
    // The catalogue's skins are 0 and 1, so these ids lie just below it, just past it and far past
    // it.
    for (int skin : {-1, 2, 100000}) {
        // Old text is put in first, because a tile that merely skipped the bad id would otherwise
        // pass with an empty label.
        item->nameLabel->SetText("stale");
        item->Bind(skin);
        item->Show();
        EXPECT_EQ(Name(), "") << skin;
    }
    item->ShowWeapon(1);
    EXPECT_EQ(Name(), "Rifle");
    item->ShowWeapon(-1);
    EXPECT_EQ(Name(), "");
    // Only weapons 0 and 1 exist, so 7 is past the end of the list.
    item->ShowWeapon(7);
    EXPECT_EQ(Name(), "");
}

// A list is found as a component that also implements IMarketItemList. This one only remembers the
// address of the clicked tile and does not own it.
struct Listing : engine::Component, IMarketItemList {
    static void Describe(engine::Type<Listing>& type) { type.Base<engine::Component>(); }
    void onItemClick(MarketItem& clicked) override { pressed = &clicked; }
    MarketItem* pressed = nullptr;
};

TEST_F(MarketItemTest, APressGoesToTheNearestListAbove) {
    item->OnClick();  // no list: nothing happens
    engine::Ref<engine::Object> list = engine::Object::Create("list");
    engine::Ref<Listing> listing = list->Add<Listing>();
    engine::Ref<engine::Object> rows = engine::Object::Create("rows", list);
    // The rows object has no list of its own, so the click must climb past the direct parent to
    // reach one.
    tile->SetParent(rows, false);
    item->OnClick();
    EXPECT_EQ(listing->pressed, item.get());
}

}  // namespace
}  // namespace velk
