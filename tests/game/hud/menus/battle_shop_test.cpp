/*
 * Checks how the shop menu sorts a catalogue into product pages, puts a clicked product into a
 * loadout slot, and saves the sets when it closes or is destroyed. The fixture builds a small
 * catalogue and an inactive shop screen; a test adds whatever profile, battle or set toggles it
 * needs and only then activates the screen, which fills the pages. From there the tests click
 * tiles and read the result from the menu's temporary sets, the profile's quick slots or the
 * logged request errors.
 */
#include "game/hud/menus/battle_shop.h"

#include "engine/assets/templates.h"
#include "engine/scene/object.h"
#include "game/backend/game_params_script.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/items/inventory_script.h"
#include "game/economy/case_data.h"
#include "game/hud/menus/battle_shop_menu.h"
#include "game/weapons/weapon_params_obj.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

/// Weapons: 0 rifle, 1 pistol, 2 knife (order 2), 3 sniper (order 1), 4 kill-streak, 5 a hidden rifle; items: 0 a
/// grenade, 1 a smoke (no damage), 2 a hidden grenade, 3 an experience card.
class BattleShopTest : public SceneTest {
protected:
    // The catalogue is filled while its holder is inactive, so anything that runs on activation
    // finds complete lists. The shop screen is left inactive for the same reason: each test
    // decides what exists before the menu starts.
    BattleShopTest() {
        engine::Ref<engine::Object> holder = engine::Object::Create("Inventory");
        holder->SetActive(false);
        catalogue = holder->Add<InventoryScript>();
        struct Row {
            WeaponGroup group;
            int order;
            bool hidden;
        };
        for (Row row : {Row{WeaponGroup::Assault, 0, false}, Row{WeaponGroup::Pistol, 0, false},
                        Row{WeaponGroup::Melee, 2, false}, Row{WeaponGroup::Tactical, 1, false},
                        Row{WeaponGroup::Special, 0, false}, Row{WeaponGroup::Assault, 0, true}}) {
            auto weapon = std::make_shared<WeaponParamsObj>();
            weapon->weaponGroup = row.group;
            weapon->order = row.order;
            weapon->hidden = row.hidden;
            catalogue->weaponParams.push_back(weapon);
        }
        // Only the damage differs between these rows: 100 puts item 0 on the assault page and 0
        // puts item 1 on the tactical page. Item 2 would join item 0 if it were not hidden below.
        for (float damage : {100.f, 0.f, 100.f}) {
            auto item = std::make_shared<GrenadeItemDesc>();
            item->damage = damage;
            catalogue->itemDesc.push_back(item);
        }
        catalogue->itemDesc[2]->hidden = true;
        catalogue->itemDesc.push_back(std::make_shared<ExpCardObj>());
        holder->SetActive(true);
        // Each weapon's id equals its position in the list, so expected names such as "w3" and
        // values such as FastInventar(InventarType::Weapons, 3) can be read straight from the
        // table of rows above.
        for (int i = 0; i < std::ssize(catalogue->weaponParams); ++i) catalogue->weaponParams[i]->id = i;

        screen = engine::Object::Create("shop");
        screen->SetActive(false);
        menu = screen->Add<BattleShopMenu>();
        menu->ShopItemTemplate = engine::LoadTemplate("battle_menus/shop_tile");
        menu->ProductsGrid = engine::Object::Create("grid", screen)->Add<engine::Grid>();
        for (int i = 0; i < 6; ++i) {
            engine::Ref<engine::Object> tile = engine::Instantiate(menu->ShopItemTemplate, screen);
            tile->SetActive(true);
            menu->LoadoutItems.push_back(tile->Get<ShopItem>());
        }
    }

    // Gives the page's products as text in tile order, so a comparison checks the sorting as well
    // as the contents.
    std::vector<std::string> Page(ProductPage page) {
        std::vector<std::string> names;
        for (const engine::Ref<ShopItem>& tile : menu->Products[page]) names.push_back(tile->value().ToString());
        return names;
    }

    engine::Ref<InventoryScript> catalogue;
    engine::Ref<engine::Object> screen;
    engine::Ref<BattleShopMenu> menu;
};

TEST_F(BattleShopTest, WeaponGroupsFillTheirSlotsPages) {
    struct Case {
        WeaponGroup group;
        ProductPage page;
    };
    // The cast value 9 must map to none instead of landing on a real page. The group's number is
    // printed on failure because all cases share one expectation.
    for (Case c : {Case{WeaponGroup::Melee, ProductPage::melee}, Case{WeaponGroup::Pistol, ProductPage::secondary},
                   Case{WeaponGroup::Shotgun, ProductPage::main}, Case{WeaponGroup::Machinegun, ProductPage::main},
                   Case{WeaponGroup::Tactical, ProductPage::main}, Case{WeaponGroup::Special, ProductPage::killstreak},
                   Case{static_cast<WeaponGroup>(9), ProductPage::none}}) {
        EXPECT_EQ(BattleShopBase::GetPage(c.group), c.page) << static_cast<int>(c.group);
    }
}

// Outside a battle the screen is the loadout editor, which offers what the battle's classic shop offers.
TEST_F(BattleShopTest, TheShopOffersVisibleRowsByOrderAndSplitsGrenadesByDamage) {
    screen->SetActive(true);
    // Weapons 0, 3 and 5 all belong to the main page. Orders 0 and 1 put the rifle before the
    // sniper, and weapon 5 is left out because it is hidden.
    EXPECT_THAT(Page(ProductPage::main), testing::ElementsAre("w0", "w3")) << "rows without an order come first";
    EXPECT_THAT(Page(ProductPage::secondary), testing::ElementsAre("w1"));
    EXPECT_THAT(Page(ProductPage::melee), testing::ElementsAre("w2"));
    EXPECT_THAT(Page(ProductPage::killstreak), testing::ElementsAre("w4"));
    EXPECT_THAT(Page(ProductPage::assaultItem), testing::ElementsAre("i0"));
    EXPECT_THAT(Page(ProductPage::tacticalItem), testing::ElementsAre("i1")) << "a card is never carried";
    EXPECT_EQ(menu->LoadoutItemIndex, 0);
    EXPECT_EQ(menu->CurrentSetIndex, 0);
}

TEST_F(BattleShopTest, AClickPutsTheProductIntoTheSlotAndAChosenOneRefusesTheNext) {
    screen->SetActive(true);
    // Slot 2 is the melee slot, and it is selected before the click so that the knife has a
    // matching place to go.
    menu->SelectLoadoutItem(2);
    engine::Ref<ShopItem> knife = menu->Products[ProductPage::melee].at(0);
    knife->OnProductClick();
    menu->OnProductClick();
    // The first index is the set and the second the slot: set 0 is current here, since there is no
    // profile to choose another.
    EXPECT_EQ(menu->TemporaryABCInventory[0][2], FastInventar(InventarType::Weapons, 2));
    EXPECT_TRUE(knife->Setted());
    EXPECT_EQ(menu->LoadoutItems[2]->value(), FastInventar(InventarType::Weapons, 2));

    // The knife is in the set already, so a click on it, for whatever slot, does nothing.
    menu->SelectLoadoutItem(0);
    knife->OnProductClick();
    EXPECT_EQ(menu->TemporaryABCInventory[0][0], FastInventar::NONE);
}

// The shop opens before the first spawn and while watching too; closed then, the choice waits in the profile's sets.
TEST_F(BattleShopTest, ClosedWithoutAPawnTheShopSavesTheSetsAndHides) {
    engine::Ref<GameParamsScript> profile = engine::Object::Create("profile")->Add<GameParamsScript>();
    profile->Init();  // signed in
    // Set 1 is selected before the screen opens because the menu takes its current set on
    // activation. Using 1 instead of 0 tells the profile's choice apart from the default.
    profile->quickSlots.Select(1);
    // The battle controller has to exist before activation too: with it the menu's instance is a
    // ClassicBattleShop, without it the loadout editor.
    engine::Object::Create("battle")->Add<BattleControllerScript>();
    for (int i = 0; i < 3; ++i) {
        engine::Ref<engine::Object> toggle = engine::Object::Create("set", screen);
        menu->SetsToggles.push_back(toggle->Add<engine::Toggle>());
    }
    screen->SetActive(true);
    ASSERT_TRUE(dynamic_cast<ClassicBattleShop*>(BattleShopMenu::Instance().get()));
    EXPECT_EQ(menu->CurrentSetIndex, 1) << "the shop edits the profile's selected set";
    // Position 1 on the main page is weapon 3, the sniper, as the rifle sorts first. No slot was
    // selected beforehand, and the choice is expected in slot 0 of set 1.
    menu->Products[ProductPage::main].at(1)->OnProductClick();
    BattleShopMenu::Instance()->Close();
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_EQ(profile->quickSlots.set(1)[0], FastInventar(InventarType::Weapons, 3));
    EXPECT_EQ(profile->quickSlots.selected(), 1);

    // When the battle's scene goes, the set chosen and the sets are sent; here there is nobody to send them to.
    engine::Destroy(screen);
    // A frame is run so that the destroyed screen is gone before the errors are collected.
    RunFrames(1);
    // The match is exact: two errors, with request 669 ahead of request 668.
    EXPECT_THAT(TakeErrors(),
                testing::ElementsAre(testing::HasSubstr("Request 669"), testing::HasSubstr("Request 668")));
}

TEST_F(BattleShopTest, AfterALogoutTheShopThatGoesSendsNoSets) {
    engine::Ref<GameParamsScript> profile = engine::Object::Create("profile")->Add<GameParamsScript>();
    profile->Init();
    engine::Object::Create("battle")->Add<BattleControllerScript>();
    engine::Ref<engine::Object> toggle = engine::Object::Create("set", screen);
    menu->SetsToggles.push_back(toggle->Add<engine::Toggle>());
    screen->SetActive(true);
    // The session ends while the shop is still open, and Close is not called, so destroying the
    // screen is the only thing left that could send the sets.
    profile->ResetInit();
    engine::Destroy(screen);
    RunFrames(1);
    EXPECT_THAT(TakeErrors(), testing::IsEmpty()) << "no request in the name of the ended session";
}

}  // namespace
}  // namespace velk
