/*
 * Checks which weapons and items each kind of quick slot takes, how the item screen opens on a
 * slot and fills it, and when a change of set is sent. The rules are tried directly as tables. The
 * screen tests share a small catalogue, a profile and an item menu: HideButtons ties the menu to a
 * slot, a click picks an entry, and Use writes the profile's current set. The last test counts the
 * requests that reach a scripted backend.
 */
#include "game/inventory_ui/equip_menu.h"

#include "engine/scene/object.h"
#include "game/backend/game_params_script.h"
#include "game/core/items/inventory_script.h"
#include "game/hud/fast_inventar_panel.h"
#include "game/inventory_ui/items3d_menu.h"
#include "game/inventory_ui/weapons_menu.h"
#include "game/weapons/weapon_params_obj.h"
#include "tests/game/backend/backend_client_fixture.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

TEST(SlotRulesTest, AWeaponFitsTheSlotOfItsGroupAndAnItemThatOfItsType) {
    using K = SlotKind;
    const struct {
        WeaponGroup group;
        std::vector<K> fits;
    } weapons[] = {
        {WeaponGroup::Melee, {K::MELEE}}, {WeaponGroup::Pistol, {K::PISTOL}},  {WeaponGroup::Shotgun, {K::GUN}},
        {WeaponGroup::Assault, {K::GUN}}, {WeaponGroup::Machinegun, {K::GUN}}, {WeaponGroup::Tactical, {K::GUN}},
        {WeaponGroup::Special, {K::GUN}},
    };
    // ANY takes each of these types except Cases, which fits no slot at all. No weapon group above
    // lists ANY, so that kind is for items only.
    const struct {
        ShopItemType type;
        std::vector<K> fits;
    } items[] = {
        {ShopItemType::Damage, {K::EXPLOSIVE, K::ANY}},
        {ShopItemType::Health, {K::ITEM, K::ANY}},
        {ShopItemType::Keys, {K::ANY}},
        {ShopItemType::None, {K::ANY}},
        {ShopItemType::Cases, {}},
    };
    // SPEC and PERS stand in no fits list above, so each row must refuse them.
    const K kinds[] = {K::MELEE, K::PISTOL, K::GUN, K::EXPLOSIVE, K::ITEM, K::ANY, K::SPEC, K::PERS};
    for (const auto& [group, fits] : weapons) {
        for (K kind : kinds) {
            // The count turns the list into a yes or no, so a wrongly accepted kind fails as
            // surely as a wrongly refused one. For Pistol, the count is 1 at PISTOL and 0 at the
            // seven other kinds.
            EXPECT_EQ(slot_rules::WeaponFits(group, kind), std::ranges::count(fits, kind) == 1)
                << "group " << static_cast<int>(group) << " in kind " << static_cast<int>(kind);
        }
    }
    for (const auto& [type, fits] : items) {
        for (K kind : kinds) {
            EXPECT_EQ(slot_rules::ItemFits(type, kind), std::ranges::count(fits, kind) == 1)
                << "type " << static_cast<int>(type) << " in kind " << static_cast<int>(kind);
        }
    }
}

// Items 0 to 3: a kit and a plate on page 0, a grenade on page 1, a gear item on page 2; weapon 0 a pistol.
class EquipScreensTest : public SceneTest {
protected:
    EquipScreensTest() {
        app = engine::Object::Create("app");
        catalogue = app->Add<InventoryScript>();
        const std::pair<int, ShopItemType> rows[] = {
            {0, ShopItemType::Health}, {0, ShopItemType::Health}, {1, ShopItemType::Damage}, {2, ShopItemType::None}};
        for (auto [page, type] : rows) {
            catalogue->itemDesc.push_back(std::make_shared<ItemDescObj>());
            catalogue->itemDesc.back()->page = page;
            catalogue->itemDesc.back()->itemType = type;
        }
        catalogue->weaponParams.push_back(std::make_shared<WeaponParamsObj>());
        catalogue->weaponParams.back()->weaponGroup = WeaponGroup::Pistol;
        profile = app->Add<GameParamsScript>();
        profile->Init();
        // One count for each of the four catalogue rows, all zero: the player owns nothing until a
        // test says so.
        profile->inventarItems.assign(4, 0);
        engine::Ref<engine::Object> screen = engine::Object::Create("items3d_menu");
        engine::Ref<engine::Object> list = engine::Object::Create("list", screen);
        menu = screen->Add<Items3DMenu>();
        menu->container = list->Add<engine::Grid>();
        // The template stands outside the container, so a search under the container does not find
        // it among the entries.
        menu->itemTemplate = engine::Object::Create("entry");
        menu->itemTemplate->Add<EquipItem>();
        menu->itemTemplate->SetActive(false);
        // A toggle's place in filters is its page number, which Visible and the start page checks
        // rely on.
        for (int i = 0; i < 3; ++i) {
            menu->filters.push_back(engine::Object::Create("page" + std::to_string(i), screen)->Add<engine::Toggle>());
        }
    }

    std::vector<int> Visible() const {
        std::vector<int> shown;
        for (int i = 0; i < 3; ++i) {
            // Reads the toggle object's own flag, so the state of its parents does not matter.
            // Pages come out in ascending order and can be compared with a plain list.
            if (menu->filters[i]->object()->activeSelf()) shown.push_back(i);
        }
        return shown;
    }

    engine::Ref<engine::Object> app;
    engine::Ref<InventoryScript> catalogue;
    engine::Ref<GameParamsScript> profile;
    engine::Ref<Items3DMenu> menu;
};

// A slot shows the pages with items that fit it and starts on the page of the item it holds. What the slot holds is
// read as an item only when it is one: a weapon's number names no item.
TEST_F(EquipScreensTest, AnItemSlotShowsThePagesThatFitItAndStartsOnItsItemsPage) {
    // In the second case the slot holds item 2, a grenade of page 1, but an ITEM slot shows only
    // page 0, so the start falls back to that page. The same item in an ANY slot starts on page 1.
    // Read as an item, the weapon numbered 3 would wrongly start on page 2.
    const struct {
        SlotKind kind;
        FastInventar held;
        std::vector<int> shown;
        int start;
    } cases[] = {
        {SlotKind::EXPLOSIVE, FastInventar(), {1}, 1},
        {SlotKind::ITEM, FastInventar(InventarType::Items, 2), {0}, 0},
        {SlotKind::ANY, FastInventar(InventarType::Items, 3), {0, 1, 2}, 2},
        {SlotKind::ANY, FastInventar(InventarType::Items, 2), {0, 1, 2}, 1},
        {SlotKind::ANY, FastInventar(InventarType::Weapons, 3), {0, 1, 2}, 0},  // no item 3's page
        {SlotKind::ANY, FastInventar(InventarType::Character, 2), {0, 1, 2}, 0},
    };
    for (const auto& [kind, held, shown, start] : cases) {
        // The slot is filled before HideButtons, which looks at its content to choose the start
        // page. One menu serves all the cases, so a page hidden by one call must come back in the
        // next: page 0 is hidden in the first case and shown in the second.
        profile->fastInventar()[5] = held;
        menu->HideButtons(kind, 5);
        EXPECT_EQ(Visible(), shown) << static_cast<int>(kind) << " holding " << held.num;
        EXPECT_EQ(menu->selectedSlot, start) << static_cast<int>(kind) << " holding " << held.num;
        EXPECT_TRUE(menu->filters[start]->value());
    }
    // With no page to show, the result is -1 and must not be used as an index into filters.
    EXPECT_EQ(Items3DMenu::StartPage({false, false}, -1), -1);
}

// Use puts an owned item into the slot being filled and empties the slot that held it; an item the player lacks
// changes nothing, and the unchanged sets are not sent again.
TEST_F(EquipScreensTest, UseMovesAnOwnedItemIntoTheSlotAndLeavesALackingOneOut) {
    // Only the grenade is owned. The kit keeps its count of zero although slot 4 already names it,
    // so being in a slot does not count as being held.
    profile->inventarItems[2] = 3;
    // A reference to the live set, so the checks below see what Use has written.
    QuickSlotSets::Set& set = profile->fastInventar();
    set[3] = FastInventar(InventarType::Items, 2);
    set[4] = FastInventar(InventarType::Items, 0);
    // Slot 5 becomes the target of both presses of Use below.
    menu->HideButtons(SlotKind::ANY, 5);
    engine::Ref<EquipItem> grenade, kit;
    for (const engine::Ref<EquipItem>& entry :
         menu->container->object()->GetAllInChildren<EquipItem>(engine::Search::All)) {
        // Entries are recognised by item number, so the test does not depend on their order in the
        // grid.
        if (entry->itemId == 2) grenade = entry;
        if (entry->itemId == 0) kit = entry;
    }
    ASSERT_TRUE(grenade && kit);
    grenade->OnClick();
    menu->onUseClick();
    EXPECT_EQ(set[5], FastInventar(InventarType::Items, 2));
    EXPECT_EQ(set[3], FastInventar::NONE);
    kit->OnClick();
    menu->onUseClick();
    EXPECT_EQ(set[5], FastInventar(InventarType::Items, 2));
    EXPECT_EQ(set[4], FastInventar(InventarType::Items, 0));
    // Two presses leave one message. Moving the grenade tried to send the sets, and the refused
    // kit did not get that far.
    EXPECT_THAT(TakeErrors(), testing::ElementsAre("Request 668 was not sent: there is no backend client"));
}

TEST_F(EquipScreensTest, OwnedWeaponsAndItemsAreFilteredBySlotKind) {
    // The weapon table has a single row, so 7 is past its end and -1 is before its start. Both are
    // dropped, and only the pistol remains.
    EXPECT_EQ(EquipMenu::filterKind({0, 7, -1}, SlotKind::PISTOL), std::vector<int>{0});
    EXPECT_TRUE(EquipMenu::filterKind({0}, SlotKind::GUN).empty());
    // Item 9 is past the four rows and is dropped. The profile's counts are all zero here, yet
    // items 0 and 1 pass: the filter looks at the type alone and leaves ownership to its caller.
    EXPECT_EQ(EquipMenu::filterItemKind({0, 1, 2, 3, 9}, SlotKind::ITEM), (std::vector<int>{0, 1}));
    EXPECT_EQ(EquipMenu::filterItemKind({0, 1, 2, 3}, SlotKind::EXPLOSIVE), std::vector<int>{2});
}

// A set's toggle switched on tells the server of the new choice once; the toggle of the set already chosen, or one
// switched off, sends nothing.
class SetTogglesTest : public BackendClientTest {};

TEST_F(SetTogglesTest, OnlyANewChoiceOfSetIsSent) {
    ScriptedBackend backend;
    PointAt(backend.address());
    profile->playerId = 9;
    std::vector<engine::Ref<SetItem>> sets;
    std::vector<engine::Ref<engine::Toggle>> toggles;
    for (int index = 0; index < 3; ++index) {
        engine::Ref<engine::Object> made = engine::Object::Create("set" + std::to_string(index));
        // The object stays inactive until its index is set, so SetItem does not start up with the
        // wrong set number.
        made->SetActive(false);
        toggles.push_back(made->Add<engine::Toggle>());
        sets.push_back(made->Add<SetItem>());
        sets.back()->index = index;
        made->SetActive(true);
    }
    // On activation the toggles already reflect the profile's choice, which is set 0 here.
    EXPECT_TRUE(toggles[0]->value());
    EXPECT_FALSE(toggles[2]->value());
    sets[0]->onChange();  // the set already chosen
    toggles[1]->SetValue(false);
    sets[1]->onChange();  // switched off
    toggles[2]->SetValue(true);
    sets[2]->onChange();
    EXPECT_EQ(profile->quickSlots.selected(), 2);  // at once, before the answer
    // The choice changed before any answer came, so this repeat finds set 2 already chosen and
    // sends nothing.
    sets[2]->onChange();
    // Gives the request time to reach the backend before its posts are read.
    RunSeconds(1);
    std::vector<httplib::Params> posts = backend.posts();
    // Of the four direct calls to onChange, only the first one for set 2 may send.
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].find("requestCode")->second, "669");
    // The set travels as its index counted from zero, so the third toggle sends 2.
    EXPECT_EQ(posts[0].find("set")->second, "2");
}

}  // namespace
}  // namespace velk
