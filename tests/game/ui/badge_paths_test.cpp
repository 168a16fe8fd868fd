/*
 * Checks the menu paths built for inventory items and the badges lit along them. BuildURI turns an
 * item's kind and index into a path from the inventory menu down to the item, and ToggleFIMark
 * sets or clears the marks that HotMarker reports. Both rely on the catalogues that the fixture
 * loads.
 */
#include "engine/assets/templates.h"
#include "game/ui/framework/hot_marker.h"
#include "game/ui/framework/menu_roots.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

/// The game's own catalogues.
class BadgePathTest : public SceneTest {
protected:
    BadgePathTest() { engine::Instantiate(engine::LoadTemplate("services/inventory"), engine::Object::Create("app")); }
};

// For (6 << 16) | 0 the upper part gives weapon 6 - 1 = 5 and the lower part skin 0, so the path
// runs through w005 to q0. A bare 0 names no weapon, and like an index outside the catalogue it
// gives no path at all, not a partial one.
TEST_F(BadgePathTest, AnItemsPathFollowsTheMenusDownToIt) {
    const struct {
        FastInventar item;
        std::optional<std::string> path;
    } cases[] = {
        {{InventarType::Character, 5}, "inventory_menu/slot6/char_menu/C005"},
        {{InventarType::Weapons, 0}, "inventory_menu/slot1/Arsenal_menu/pistol/w000"},
        {{InventarType::Weapons, 16}, "inventory_menu/slot2/Arsenal_menu/melee/w016"},
        {{InventarType::Weapons, 5}, "inventory_menu/slot0/Arsenal_menu/assault/w005"},
        {{InventarType::WeaponSkin, 2}, "inventory_menu/slot1/Arsenal_menu/pistol/w000/wskins_menu/skin/q2"},
        // A skin of no weapon names the weapon that wears it above its 16 bits, plus one.
        {{InventarType::WeaponSkin, (6 << 16) | 0},
         "inventory_menu/slot0/Arsenal_menu/assault/w005/wskins_menu/skin/q0"},
        {{InventarType::WeaponSkin, 0}, std::nullopt},
        {{InventarType::Skin, 3}, "inventory_menu/slot6/char_menu/C001/customizechar_menu/skin/k003"},
        {{InventarType::Weapons, -1}, std::nullopt},
        {{InventarType::Weapons, 900}, std::nullopt},
        {{InventarType::Avatar, 0}, std::nullopt},
    };
    for (const auto& [item, path] : cases) EXPECT_EQ(Lox2UI::BuildURI(item), path) << item.ToString();
}

TEST_F(BadgePathTest, AGiftLightsTheBadgesAboveIt) {
    Lox2UI::ToggleFIMark({InventarType::Character, 5}, true);
    EXPECT_TRUE(HotMarker::IsMarked("inventory_menu/slot6"));
    // A mark is also found by the tail of its path, without the menus above it.
    EXPECT_TRUE(HotMarker::IsMarked("char_menu/C005"));
    EXPECT_FALSE(HotMarker::IsMarked("inventory_menu/slot0"));
    Lox2UI::ToggleFIMark({InventarType::Character, 5}, false);
    EXPECT_FALSE(HotMarker::IsMarked("inventory_menu/slot6"));
}

}  // namespace
}  // namespace velk
