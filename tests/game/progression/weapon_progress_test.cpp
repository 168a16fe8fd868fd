/*
 * Pins down what a player sees of a weapon's progress: the row of level tiles, the preview of a
 * level-up bought with cards, and the price and time left of a boost. Those rules are plain
 * functions, called here with hand-built rows and numbers. The last test goes through a tile
 * widget instead: Bind picks what it shows, and its lock depends on the experience stored in the
 * profile. Level indexes count from 0 and shown levels from 1, so index 5 is shown as 6, and both
 * kinds occur in the numbers below.
 */
#include "game/progression/weapon_progress.h"

#include "engine/assets/content.h"
#include "engine/scene/object.h"
#include "game/backend/game_params_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/items/item_descriptors.h"
#include "game/core/text/localize.h"
#include "game/progression/weapon_exp.h"
#include "game/progression/weapon_exp_shop.h"
#include "game/weapons/weapon_params_obj.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

using data::ProgressTile;

/// A weapon row whose modifications are catalogue skins `id` at level `needLvl`, in that order.
WeaponParamsObj RowWith(std::vector<std::pair<int, int>> mods) {
    WeaponParamsObj row;
    // The order of the pairs is kept, which decides the tile when two modifications share a level.
    for (auto [id, level] : mods) {
        auto skin = std::make_shared<WSkinDescObj>();
        skin->id = id;
        row.upgrades.push_back({.obj = skin, .needLvl = level});
    }
    return row;
}

std::vector<int> Skins(const std::vector<ProgressTile>& tiles) {
    std::vector<int> skins;
    for (const ProgressTile& tile : tiles) skins.push_back(tile.skinId);
    return skins;
}

TEST(WeaponProgressRulesTest, ATileForEachLevelUpToTheLastModificationOrTwoPastTheWeapon) {
    // Out of order in the row, one of level 0 that no level opens, and two of one level.
    WeaponParamsObj row = RowWith({{7, 8}, {4, 2}, {9, 0}, {5, 5}, {6, 5}});
    // The number of tiles is the larger of the last modification's level and the level index plus
    // 2. With modifications up to level 8, index 3 gives max(8, 5) = 8 tiles and index 9 gives
    // max(8, 11) = 11. Skins 5 and 6 both sit at level 5, and the one that comes first in the row
    // gets the tile.
    const struct {
        int levelIndex;
        std::vector<int> skins;  // by shown level from 1
    } cases[] = {
        {3, {-1, 4, -1, -1, 5, -1, -1, 7}},
        {9, {-1, 4, -1, -1, 5, -1, -1, 7, -1, -1, -1}},
        {0, {-1, 4, -1, -1, 5, -1, -1, 7}},
    };
    for (const auto& [level, skins] : cases) {
        std::vector<ProgressTile> tiles = data::ProgressTiles(row, level);
        EXPECT_EQ(Skins(tiles), skins) << level;
        for (int i = 0; i < std::ssize(tiles); ++i) EXPECT_EQ(tiles[i].level, i + 1);
    }
    // Without modifications only the weapon's own bound is left: index 4 plus 2 makes six empty
    // tiles.
    EXPECT_EQ(Skins(data::ProgressTiles(RowWith({}), 4)), std::vector<int>(6, -1));
}

TEST(WeaponProgressRulesTest, CardsShowTheLevelTheyReachAndHowFarItIsFilled) {
    WeaponExp curve;
    // 2400 stored lies below level index 6, which 700 more reach with 50 of its 650.
    data::LevelUpPreview reached = data::PreviewLevelUp(curve, 2400, 700);
    // 2400 + 700 = 3100, which is 50 into the level, so index 6 starts at 3050. The bars are drawn
    // for the level reached, and the stored experience does not get that far, hence a stored fill
    // of 0.
    EXPECT_EQ(reached.level, 6);
    EXPECT_EQ(reached.inLevel, 50);
    EXPECT_EQ(reached.span, 650);
    EXPECT_EQ(reached.storedFill, 0);
    EXPECT_FLOAT_EQ(reached.totalFill, 50.f / 650);
    // Without cards both bars stand where the weapon is.
    data::LevelUpPreview stays = data::PreviewLevelUp(curve, 2775, 0);
    // Index 5 runs from 2500 to 3050, so 2775 is 275 of 550.
    EXPECT_EQ(stays.level, 5);
    EXPECT_FLOAT_EQ(stays.storedFill, 0.5f);
    EXPECT_FLOAT_EQ(stays.totalFill, 0.5f);
}

TEST(WeaponProgressRulesTest, TheBoostsTariffsAndItsTimeLeft) {
    SpecialItemThreePrices boost;
    boost.goldPrice1 = 20;
    boost.goldPrice7 = 100;
    boost.goldPrice30 = 300;
    // A tariff is an index from 0 to 2 into the three prices. An item that is not of the
    // three-price type has no tariff price, not even for index 0.
    for (auto [tariff, price] : {std::pair{0, 20}, {1, 100}, {2, 300}}) {
        EXPECT_EQ(data::BoostTariffPrice(&boost, tariff), price) << tariff;
    }
    EXPECT_EQ(data::BoostTariffPrice(&boost, 3), std::nullopt) << "a fourth button has no price";
    ItemDescObj single;
    EXPECT_EQ(data::BoostTariffPrice(&single, 0), std::nullopt);

    // The days format takes over once a whole day is left: 90000 seconds are 86400 + 3600, while
    // 86399 still reads as a clock. Only the fields marked 00 are padded to two digits.
    Localize::table().Load(
        engine::AsBytes("key;en_US\nui_timer;{0}:{1:00}:{2:00}\nui_timerformatdays;{0}d {1:00}h {2:00}m\n"));
    EXPECT_EQ(data::BoostTimeLeftText(90000), "1d 01h 00m");
    EXPECT_EQ(data::BoostTimeLeftText(3600), "1:00:00");
    EXPECT_EQ(data::BoostTimeLeftText(86399), "23:59:59");
    // With no time left there is no text at all, rather than a row of zeros.
    EXPECT_EQ(data::BoostTimeLeftText(0), std::nullopt);
    EXPECT_EQ(data::BoostTimeLeftText(-5), std::nullopt);
}

/// Weapon 0 with its rarer skin 1 at level 4; the profile's weapon stands at level index 5, shown 6.
class ProgressTileTest : public SceneTest {
protected:
    ProgressTileTest() {
        engine::Ref<engine::Object> app = engine::Object::Create("app");
        // Both components are added and the catalogue is filled while the object is inactive, so
        // activation and then Init find the rows in place.
        app->SetActive(false);
        catalogue = app->Add<InventoryScript>();
        catalogue->weaponParams.push_back(std::make_shared<WeaponParamsObj>());
        for (int i = 0; i < 2; ++i) catalogue->weaponSkins.push_back(std::make_shared<WSkinDescObj>());
        catalogue->weaponSkins[0]->hidden = true;
        catalogue->weaponSkins[1]->weapon = 0;
        catalogue->weaponSkins[1]->rareType = RareType::Rare;
        profile = app->Add<GameParamsScript>();
        app->SetActive(true);
        profile->Init();
        profile->weaponExp.SetWeaponExp(0, 2500);
        Localize::table().Load(engine::AsBytes("key;en_US\nweaponNames[0];Pistol\nweaponSkinNames[1];Holo Sight\n"));

        engine::Ref<engine::Object> made = engine::Object::Create("tile");
        tile = made->Add<WeaponUpgradeItem>();
        // The tile's parts are wired by hand. The name hangs below the content object, but the
        // level label hangs below the tile itself, apart from the two panels that Bind switches
        // between.
        tile->closedItem = engine::Object::Create("lock", made);
        tile->_contentObject = engine::Object::Create("content", made);
        tile->_plainObject = engine::Object::Create("plain", made);
        tile->nameLabel = engine::Object::Create("name", tile->_contentObject)->Add<engine::Label>();
        tile->requiredLevelLabel = engine::Object::Create("level", made)->Add<engine::Label>();
    }

    engine::Ref<InventoryScript> catalogue;
    engine::Ref<GameParamsScript> profile;
    engine::Ref<WeaponUpgradeItem> tile;
};

TEST_F(ProgressTileTest, ATileShowsItsModificationAndStaysLockedAboveTheWeaponsLevel) {
    // The arguments are weapon, skin and shown level.
    tile->Bind(0, 1, 4);
    EXPECT_EQ(tile->requiredLevelLabel->text(), "4");
    EXPECT_TRUE(tile->_contentObject->active());
    EXPECT_FALSE(tile->_plainObject->active());
    EXPECT_EQ(tile->nameLabel->text(), "Holo Sight");
    EXPECT_FALSE(tile->closedItem->active()) << "level 4 is open at level 6";

    tile->Bind(0, 1, 7);
    EXPECT_TRUE(tile->closedItem->active()) << "level 7 is closed at level 6";
    profile->weaponExp.SetWeaponExp(0, 4000);  // level index 7, shown 8
    // Refreshes the lock of the tile as it is bound, without another Bind.
    tile->WeaponsExpUpdate();
    EXPECT_FALSE(tile->closedItem->active());

    // Level 9 is still above the shown 8, so a tile without a modification locks by the same rule.
    tile->Bind(0, -1, 9);
    EXPECT_FALSE(tile->_contentObject->active()) << "a level without a modification";
    EXPECT_TRUE(tile->_plainObject->active());
    EXPECT_EQ(tile->GetName(), "");
    EXPECT_TRUE(tile->closedItem->active());
}

}  // namespace
}  // namespace velk
