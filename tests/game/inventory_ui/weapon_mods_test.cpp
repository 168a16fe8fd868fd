#include <algorithm>
#include <cmath>
#include <set>

#include "engine/assets/assets.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "game/backend/game_params_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/items/weapon_skins.h"
#include "game/core/velk.h"
#include "game/inventory_ui/view_weapon_menu.h"
#include "game/inventory_ui/weapon_info.h"
#include "game/inventory_ui/weapons_room.h"
#include "game/progression/weapon_upgrade.h"
#include "game/ui/widgets/cell_items.h"
#include "game/weapons/weapon_params_obj.h"
#include "game/weapons/weapon_script.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

/// The game's own weapon table and skin catalogue.
class WeaponModsTest : public SceneTest {
protected:
    WeaponModsTest() {
        holder = engine::Object::Create("inventory");
        holder->SetActive(false);
        inventory = holder->Add<InventoryScript>();
        inventory->catalogueFiles = {engine::LoadAsset<Catalogues>("catalogues/weapons"),
                                     engine::LoadAsset<Catalogues>("catalogues/weapon_skins")};
        holder->SetActive(true);
    }

    /// The number a player sees for a statistic of the weapon, with one part in its setup or none.
    static float Shown(int weaponId, int part, int stat) {
        std::array<int, 7> setup{-1, -1, -1, -1, -1, -1, -1};
        const WSkinDescObj* desc = part >= 0 ? Velk::IS->allWeaponSkins()->all()[part].get() : nullptr;
        if (desc) setup[static_cast<int>(desc->group)] = part;
        return WeaponInfo::ToScreen(data::WeaponUpgrade::getUpgradeData(weaponId, setup, -1, -1).upgradeValue)[stat];
    }

    engine::Ref<engine::Object> holder;
    engine::Ref<InventoryScript> inventory;
};

TEST_F(WeaponModsTest, EachModificationChangesTheNumbersItClaims) {
    using S = WeaponUpgradeData;
    struct Case {
        const char* what;
        int weapon, part, stat;
        float before, after;
    };
    const Case cases[] = {
        {"pistol holo: spread 2 less 12% is 1.76", 0, 12, S::Accuracy, 100, 124},
        {"pistol magazine: 12 and 40% is 16.8", 0, 13, S::ClipSize, 12, 17},
        {"pistol magazine: a weight of -0.2 moves at 10 / 0.2, doubled", 0, 13, S::Weight, 0, 100},
        {"submachine gun silencer: 20 less 6% is 18.8", 1, 15, S::Damage, 20, 19},
        {"submachine gun laser: spread 2.5 less 15% is 2.125, 87.5 to the even 88", 1, 16, S::Accuracy, 50, 88},
        {"carbine compensator: a recoil of 0.85 less 25% is 0.6375, 63.75 to 64", 18, 19, S::Recoil, 8.5f, 6.4f},
        {"carbine scope: spread 1.8 less 30% is 1.26", 18, 22, S::Accuracy, 120, 174},
        {"carbine scope: a shot interval of 0.09 grows by 10% to 0.099", 18, 22, S::FireInterval, 11.1f, 10.1f},
        {"rifle drum: 30 and 50%", 5, 8, S::ClipSize, 30, 45},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Shown(c.weapon, -1, c.stat), c.before) << c.what;
        EXPECT_FLOAT_EQ(Shown(c.weapon, c.part, c.stat), c.after) << c.what;
    }
    // Parts of different slots compound: the carbine's holo (10%) and laser (15%) take 1.8 to 1.377.
    std::array<int, 7> both{-1, 18, -1, 20, -1, -1, -1};
    EXPECT_FLOAT_EQ(WeaponInfo::ToScreen(data::WeaponUpgrade::getUpgradeData(18, both, -1, -1).upgradeValue)[1], 162);
}

// The numbers of every weapon of the table, of every kind: none is negative or past what its sums allow, and a wider
// spread never shows as the better accuracy, the shotguns' pellets, wider than the scale, showing as its empty end.
TEST_F(WeaponModsTest, EveryWeaponOfTheTableShowsNumbersInTheirRange) {
    using S = WeaponUpgradeData;
    std::vector<std::pair<float, float>> accuracies;  // spread, shown
    int rows = 0;
    for (const auto& row : inventory->weaponParams) {
        if (!row || row->hidden) continue;
        std::array<float, S::kStats> raw = data::WeaponUpgrade::getUpgradeDataRaw(row->id).upgradeValue;
        std::vector<float> shown = WeaponInfo::ToScreen(raw);
        for (int stat = 0; stat < S::kStats; ++stat) {
            if (!WeaponInfo::RowShown(*row, stat, raw)) continue;
            EXPECT_TRUE(std::isfinite(shown[stat]) && shown[stat] >= 0) << row->title << " at " << stat;
            ++rows;
        }
        EXPECT_LE(shown[S::Accuracy], 300) << row->title;
        if (WeaponInfo::RowShown(*row, S::Accuracy, raw)) accuracies.emplace_back(raw[S::Accuracy], shown[S::Accuracy]);
        if (row->weaponGroup == WeaponGroup::Shotgun) {
            EXPECT_TRUE(WeaponInfo::RowShown(*row, S::Accuracy, raw)) << row->title;
            EXPECT_EQ(shown[S::Accuracy], 0) << row->title;
        }
    }
    EXPECT_GE(rows, 60);
    std::ranges::sort(accuracies);
    for (std::size_t i = 1; i < accuracies.size(); ++i) EXPECT_LE(accuracies[i].second, accuracies[i - 1].second);
    // One of each kind, as its row reads: a pistol, a rifle, a shotgun, a heavy sniper and a knife.
    const struct {
        int weapon;
        std::array<float, S::kStats> shown;
    } kinds[] = {
        {0, {18, 100, 4, 12, 48, 15, 0}},      {5, {25, 150, 10, 30, 90, 8, 0}}, {4, {50, 0, 1.2f, 8, 32, 35, 0}},
        {15, {150, 285, 0.6f, 5, 15, 48, 28}}, {16, {40, 300, 2, 1, 0, 0, 40}},
    };
    for (const auto& [weapon, expected] : kinds) {
        std::vector<float> shown = WeaponInfo::ToScreen(data::WeaponUpgrade::getUpgradeDataRaw(weapon).upgradeValue);
        for (int stat = 0; stat < S::kStats; ++stat)
            EXPECT_FLOAT_EQ(shown[stat], expected[stat]) << weapon << " at " << stat;
    }
}

// Every weapon's modifications are its own, but for the charm that any gun may carry, one per weapon level, and both
// its models can show each: the model held in the player's own view, and the one others see and the menus show.
TEST_F(WeaponModsTest, EveryModificationIsAWeaponsOwnOnePerLevelWithAPartOnBothModels) {
    int listed = 0;
    for (const auto& row : inventory->weaponParams) {
        if (!row || row->upgrades.empty()) continue;
        std::set<int> levels, own, shown;
        engine::Ref<WeaponScript> script = row->go ? row->go->GetInChildren<WeaponScript>() : nullptr;
        ASSERT_TRUE(script && script->firstPersonGOPrefab && script->thirdPersonGO) << row->title;
        for (const auto& marker : script->firstPersonGOPrefab->GetAllInChildren<UpgradeIndexItem>(engine::Search::All))
            own.insert(marker->index);
        for (const auto& marker : script->thirdPersonGO->GetAllInChildren<IndexItem>(engine::Search::All))
            shown.insert(marker->index);
        EXPECT_TRUE(shown.contains(-1)) << row->title << " has no base marker";
        for (const WSkinDesc& upgrade : row->upgrades) {
            ASSERT_TRUE(upgrade.obj) << row->title << " names a modification that the catalogue lacks";
            const WSkinDescObj& mod = *upgrade.obj;
            // The weapon's skins share its list, with no level.
            if (mod.group == WeaponUpgradeGroup::Skin) {
                EXPECT_EQ(upgrade.needLvl, 0) << mod.title;
                continue;
            }
            bool charm = mod.group == WeaponUpgradeGroup::Dec;  // for any gun, and only for its looks
            EXPECT_EQ(mod.weapon, charm ? -1 : row->id) << mod.title;
            EXPECT_TRUE(charm || !mod.upgradeTypes.empty()) << mod.title << " changes nothing";
            EXPECT_GT(mod.basePrice, 0) << mod.title;
            EXPECT_GE(upgrade.needLvl, 1) << mod.title;
            EXPECT_TRUE(levels.insert(upgrade.needLvl).second) << mod.title << " shares its level";
            EXPECT_TRUE(own.contains(mod.id)) << mod.title << " has no part in the held model";
            EXPECT_TRUE(shown.contains(mod.id)) << mod.title << " has no part in the model others see";
            ++listed;
        }
    }
    EXPECT_GE(listed, 55);
}

// Apply takes the room's setup only when the weapon and each part are held and the weapon's level opens its sight and
// muzzle, since the profile takes a setup at once and the backend would keep the old one.
TEST_F(WeaponModsTest, ASetupGoesOnAWeaponHeldWithPartsHeldAndOpened) {
    engine::Ref<engine::Object> app = engine::Object::Create("app");
    engine::Ref<GameParamsScript> profile = app->Add<GameParamsScript>();
    profile->Init();
    engine::Ref<engine::Object> roomObject = engine::Object::Create("weapons_room");
    engine::Object::Create("turntable", roomObject);
    engine::Ref<engine::Object> eye = engine::Object::Create("camera", roomObject);
    eye->SetActive(false);
    roomObject->SetActive(false);
    engine::Ref<WeaponsRoom> room = roomObject->Add<WeaponsRoom>();
    room->turntable = roomObject->FindDescendant("turntable");
    room->camera = eye->Add<engine::Camera>();
    roomObject->SetActive(true);
    data::WeaponSkins& registry = *inventory->allWeaponSkins();
    profile->SetWeaponOwned(0);
    const int level2 = profile->weaponExp.GetExp(1);  // the pistol's second level
    struct Case {
        const char* what;
        int weapon, slot, part;
        bool partHeld;
        int experience;
        bool valid;
    };
    const Case cases[] = {
        {"the pistol's holo, held", 0, 1, 12, true, 0, true},
        {"the pistol's holo, not held", 0, 1, 12, false, 0, false},
        {"the silencer of level 2 at level 1", 0, 2, 10, true, 0, false},
        {"the silencer of level 2 at level 2", 0, 2, 10, true, level2, true},
        {"the laser of level 3 at level 1: the level only gates sights and muzzles", 0, 3, 11, true, 0, true},
        {"the submachine gun's holo on a gun not held", 1, 1, 14, true, 0, false},
    };
    for (const Case& c : cases) {
        registry.SetOwned(c.part, c.partHeld ? 1 : 0);
        profile->weaponExp.SetWeaponExp(c.weapon, c.experience);
        room->ChangeUpgrade(c.weapon, c.slot, c.part);
        EXPECT_EQ(room->setup()[c.slot], c.part) << c.what;
        EXPECT_EQ(ViewWeaponMenu::CheckValidity(c.weapon), c.valid) << c.what;
    }

    // One charm goes on one gun: a copy on the rifle leaves none for the pistol until a second is held.
    registry.SetOwned(9, 1);
    profile->weaponsCurrentSkin[5][5] = 9;
    room->ChangeUpgrade(0, 5, 9);
    EXPECT_FALSE(ViewWeaponMenu::CheckValidity(0));
    registry.SetOwned(9, 2);
    EXPECT_TRUE(ViewWeaponMenu::CheckValidity(0));
    profile->weaponsCurrentSkin[5][5] = -1;
    registry.SetOwned(9, 1);
    EXPECT_TRUE(ViewWeaponMenu::CheckValidity(0));
}

}  // namespace
}  // namespace velk
