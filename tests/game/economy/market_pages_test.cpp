/*
 * Checks the market's inventory and history pages against a small catalogue built by hand. The
 * fixture fills InventoryScript with five skins, loads names for three of them, and wires an
 * InventoryPage to a grid, a tile prefab and a label for the empty state. The first test gives out
 * copies through the skin registry, has the page present them and reads the tiles back through
 * Listed. The second hands parsed answers straight to HistoryPage and watches the gold in the
 * profile.
 */
#include <algorithm>
#include <cmath>

#include "engine/base/bytes.h"
#include "engine/base/json.h"
#include "engine/scene/object.h"
#include "engine/widgets/grid.h"
#include "game/backend/game_params_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/text/localize.h"
#include "game/economy/player_market.h"
#include "game/weapons/weapon_params_obj.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

/// Skins 0 (rare, weapon 0), 1 (legendary, weapon 1) and 2 (an epic charm) are listed when owned; skin 3 is broken
/// and skin 4 a sight, which never are.
class MarketInventoryTest : public SceneTest {
protected:
    MarketInventoryTest() {
        engine::Ref<engine::Object> holder = engine::Object::Create("Inventory");
        // The holder stays inactive until weapons and skins are filled in, so that InventoryScript
        // first becomes active with a complete catalogue.
        holder->SetActive(false);
        catalogue = holder->Add<InventoryScript>();
        for (int i = 0; i < 2; ++i) catalogue->weaponParams.push_back(std::make_shared<WeaponParamsObj>());
        struct Row {
            int weapon;
            RareType rare;
            WeaponUpgradeGroup group;
            bool broken;
        };
        // A row's position is the skin's number, used again in the name keys and the registry
        // calls, so reordering the rows changes what the test expects.
        for (Row row : {Row{0, RareType::Rare, WeaponUpgradeGroup::Skin, false},
                        Row{1, RareType::Legendary, WeaponUpgradeGroup::Skin, false},
                        Row{-1, RareType::Epic, WeaponUpgradeGroup::Dec, false},
                        Row{0, RareType::Mythic, WeaponUpgradeGroup::Skin, true},
                        Row{0, RareType::Mythic, WeaponUpgradeGroup::Pricel, false}}) {
            auto skin = std::make_shared<WSkinDescObj>();
            skin->weapon = row.weapon;
            skin->rareType = row.rare;
            skin->group = row.group;
            skin->broken = row.broken;
            catalogue->weaponSkins.push_back(skin);
        }
        holder->SetActive(true);
        Localize::table().Load(
            engine::AsBytes("key;en_US\nweaponNames[0];Pistol\nweaponNames[1];Rifle\n"
                            "weaponSkinNames[0];Tiger\nweaponSkinNames[1];Sun\n"
                            "weaponSkinNames[2];Lucky\n"));

        prefab = engine::Object::Create("tile");
        prefab->SetActive(false);
        engine::Ref<MarketItem> item = prefab->Add<MarketItem>();
        item->nameLabel = engine::Object::Create("name", prefab)->Add<engine::Label>();
        item->countLabel = engine::Object::Create("count", prefab)->Add<engine::Label>();

        engine::Ref<engine::Object> pageObject = engine::Object::Create("Inventory");
        pageObject->SetActive(false);
        page = pageObject->Add<InventoryPage>();
        page->grid = engine::Object::Create("grid", pageObject);
        engine::Ref<engine::Grid> layout = page->grid->Add<engine::Grid>();
        // Vertical cells 10 apart give each tile its own y, which Listed needs to recover the
        // order.
        layout->arrangement = engine::Arrangement::Vertical;
        layout->cellHeight = 10;
        page->inventoryItemPrefab = prefab;
        page->emptyInventoryLabel = engine::Object::Create("empty", pageObject);
        pageObject->SetActive(true);
    }

    /// The names and counts of the tiles in their laid-out order.
    std::vector<std::string> Listed() const {
        std::vector<engine::Ref<engine::Object>> shown;
        for (engine::Object* child : page->grid->childList()) {
            if (child->activeSelf()) shown.emplace_back(child);
        }
        // Children need not stand in the order they are laid out in, so position decides. The
        // absolute value makes it the distance from the grid's origin, whichever way the column
        // runs.
        std::ranges::sort(shown, {},
                          [](const engine::Ref<engine::Object>& tile) { return std::abs(tile->localPosition().y); });
        std::vector<std::string> listed;
        for (const engine::Ref<engine::Object>& tile : shown) {
            engine::Ref<MarketItem> item = tile->Get<MarketItem>();
            listed.push_back(item->nameLabel->text() + "|" + item->countLabel->text());
        }
        return listed;
    }

    engine::Ref<InventoryScript> catalogue;
    engine::Ref<engine::Object> prefab;
    engine::Ref<InventoryPage> page;
};

// Legendary comes before epic and epic before rare. Skin 0 has two copies and reads "x2", a single
// copy leaves the count empty, and the charm has no weapon name before its own.
TEST_F(MarketInventoryTest, OwnedSkinsAndCharmsShowRarestFirstWithTheirCopies) {
    EXPECT_TRUE(Listed().empty());
    EXPECT_TRUE(page->emptyInventoryLabel->activeSelf());

    data::WeaponSkins& registry = *catalogue->allWeaponSkins();
    ASSERT_TRUE(registry.SetOwnedFor(0, 0, 2));
    ASSERT_TRUE(registry.SetOwnedFor(1, 1, 1));
    ASSERT_TRUE(registry.SetOwned(2, 1));
    // The registry accepts copies of the broken skin and of the sight as well, so it is the page
    // that has to leave them out.
    ASSERT_TRUE(registry.SetOwnedFor(3, 0, 1));
    ASSERT_TRUE(registry.SetOwnedFor(4, 0, 1));
    page->Present();
    RunFrames();
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Rifle: Sun|", "Lucky|", "Pistol: Tiger|x2"}));
    EXPECT_FALSE(page->emptyInventoryLabel->activeSelf());
}

TEST_F(MarketInventoryTest, AHistoryAnswerWhoseGoldDoesNotReadKeepsTheBalance) {
    engine::Ref<engine::Object> app = engine::Object::Create("app");
    engine::Ref<GameParamsScript> profile = app->Add<GameParamsScript>();
    profile->Init();
    profile->playerMoney3 = 40;
    engine::Ref<HistoryPage> history = engine::Object::Create("History")->Add<HistoryPage>();
    // Gold that is no number, gold that is absent and a prow that is no object each leave the 40
    // in place.
    for (const char* unreadable : {R"({"prow": {"money3": "lots"}})", R"({"prow": {}})", R"({"prow": "x"})"}) {
        history->onItemsLoaded(*engine::ParseJson(unreadable));
        EXPECT_FLOAT_EQ(profile->playerMoney3, 40) << unreadable;
    }
    // A number inside a string is read too. The value replaces the balance and is not added to it:
    // 40 becomes 12.5, and then 7.
    history->onItemsLoaded(*engine::ParseJson(R"({"prow": {"money3": "12.5"}, "items": []})"));
    EXPECT_FLOAT_EQ(profile->playerMoney3, 12.5f);
    history->onItemsLoaded(*engine::ParseJson(R"({"prow": {"money3": 7}})"));
    EXPECT_FLOAT_EQ(profile->playerMoney3, 7);
    EXPECT_EQ(history->_sid, HistoryPage::kNoOrder);
}

}  // namespace
}  // namespace velk
