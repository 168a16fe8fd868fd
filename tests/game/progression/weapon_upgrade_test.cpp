/*
 * Checks how installed parts change a weapon's figures, and how a player's stored setups are read
 * back and cut down to what he may use. A setup is seven skin ids, one for each slot, with -1 for
 * an empty slot. The figures start from the weapon's raw values, and the records of the installed
 * parts are applied on top. The second test feeds one JSON object to three parsers, with the owned
 * skins read before the setups that are checked against them.
 */
#include "game/progression/weapon_upgrade.h"

#include "engine/base/json.h"
#include "engine/scene/object.h"
#include "game/backend/game_params_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/items/weapon_setups.h"
#include "tests/support/scene_test.h"

namespace velk::data {
namespace {

using Record = WSkinDescObj::WeaponUpgradeRecord;

/// Weapon 1 with damage 100; skins 0 (nothing), 1 (+10 % damage twice over), 2 (a sight needing level 3) and 3 (a
/// charm for any weapon).
class WeaponUpgradeTest : public SceneTest {
protected:
    WeaponUpgradeTest() {
        app = engine::Object::Create("app");
        engine::Ref<engine::Object> holder = engine::Object::Create("Inventory", app);
        holder->SetActive(false);
        catalogue = holder->Add<InventoryScript>();
        // The weapons have equal figures; the third, weapon 2, is there to compete with weapon 1
        // for the charm.
        for (int id = 0; id < 3; ++id) {
            auto row = std::make_shared<WeaponParamsObj>();
            row->Damage = {100, 200};
            row->AccuracyArray = {0.04f};
            row->DeltaShotArray = {0.5f};
            row->clipSize = {30};
            row->initialAmountArray = {90};
            row->recoil = {1, 2, 3};
            row->Weight = -1;
            catalogue->weaponParams.push_back(row);
        }
        for (int id = 0; id < 4; ++id) {
            auto skin = std::make_shared<WSkinDescObj>();
            skin->weapon = id == 3 ? -1 : 1;
            catalogue->weaponSkins.push_back(skin);
        }
        // Damage is given in percent, whereas weight is an amount added as it stands.
        catalogue->weaponSkins[1]->upgradeTypes = {Record{WeaponUpgradeType::Damage, 10},
                                                   Record{WeaponUpgradeType::Weight, 0.5f}};
        catalogue->weaponSkins[2]->upgradeTypes = {Record{WeaponUpgradeType::Accuracy, 50},
                                                   Record{WeaponUpgradeType::Rateoffire, 20}};
        catalogue->weaponParams[1]->upgrades = {{catalogue->weaponSkins[2], 0, 0, 3}};
        holder->SetActive(true);
        profile = app->Add<GameParamsScript>();
        profile->Init();
    }

    engine::Ref<engine::Object> app;
    engine::Ref<InventoryScript> catalogue;
    engine::Ref<GameParamsScript> profile;
};

TEST_F(WeaponUpgradeTest, PartsCompoundSlotBySlot) {
    WeaponUpgradeData raw = WeaponUpgrade::getUpgradeDataRaw(1);
    // Each list contributes one number: 100 of the damages, 3 of the recoils.
    EXPECT_EQ(raw.upgradeValue, (std::array<float, 7>{100, 0.04f, 0.5f, 30, 90, 3, -1}));
    // Skin 1 sits in slots 0 and 5, the sight in slot 1. Damage compounds to 100 * 1.1 * 1.1 =
    // 121, while weight adds up to -1 + 0.5 + 0.5 = 0. Accuracy and fire interval shrink by their
    // percentages: 0.04 * 0.5 = 0.02 and 0.5 * 0.8 = 0.4.
    std::array<int, 7> setup{1, 2, -1, -1, -1, 1, -1};
    WeaponUpgradeData data = WeaponUpgrade::getUpgradeData(1, setup, -1, -1);
    EXPECT_FLOAT_EQ(data.upgradeValue[WeaponUpgradeData::Damage], 121);
    EXPECT_FLOAT_EQ(data.upgradeValue[WeaponUpgradeData::Weight], 0);
    EXPECT_FLOAT_EQ(data.upgradeValue[WeaponUpgradeData::Accuracy], 0.02f);
    EXPECT_FLOAT_EQ(data.upgradeValue[WeaponUpgradeData::FireInterval], 0.4f);
    // Emptying the skin slot, or a skin without records, leaves only the other parts.
    EXPECT_FLOAT_EQ(WeaponUpgrade::getUpgradeData(1, setup, 0, -1).upgradeValue[0], 110);
    // The last two arguments put a skin into a slot for this calculation. Slot 0 loses its 10 %,
    // slot 5 keeps its own.
    EXPECT_FLOAT_EQ(WeaponUpgrade::getUpgradeData(1, setup, 0, 0).upgradeValue[0], 110);
    // Without a setup, the installed one.
    profile->weaponsCurrentSkin[1][0] = 1;
    EXPECT_FLOAT_EQ(WeaponUpgrade::getUpgradeData(1, std::nullopt, -1, -1).upgradeValue[0], 110);
    // The rate is the reciprocal of the interval: 1 / 0.5 = 2.
    EXPECT_FLOAT_EQ(WeaponUpgrade::getUpgradeValue(1)[WeaponUpgradeData::FireInterval], 2);
}

TEST_F(WeaponUpgradeTest, TheProfilesSkinObjectCarriesSetupsAndKillCounters) {
    // Key s1:1 is skin 1 owned for weapon 1, and w1 is the setup of weapon 1. Counters may come as
    // numbers or as strings.
    std::optional<engine::Value> wpu = engine::ParseJson(
        R"({"s1:1": 1, "s2:1": 1, "s3": 1, "w1": "1;2;-1;-1;-1;3;-1", "w2": "1;-1;-1;-1;-1;3;-1",
            "trk": {"1": 12, "0": "7"}})");
    ASSERT_TRUE(wpu);
    catalogue->allWeaponSkins()->Parse(*wpu);
    WeaponSetups::Parse(*wpu);
    WeaponUpgrade::Parse(*wpu);
    // The sight needs weapon level 3; the skin is not owned for weapon 2; the charm has one copy for two weapons.
    EXPECT_EQ(profile->WeaponSetup(1), (std::array<int, 7>{1, -1, -1, -1, -1, -1, -1}));
    // Both setups claim the single charm, and weapon 2 ends up with it.
    EXPECT_EQ(profile->WeaponSetup(2), (std::array<int, 7>{-1, -1, -1, -1, -1, 3, -1}));
    EXPECT_THAT(TakeErrors(), testing::ElementsAre("breloque cheat detected"));
    EXPECT_EQ(WeaponUpgrade::killcnt[1], 12);
    EXPECT_EQ(WeaponUpgrade::killcnt[0], 7);

    // Now the sight's level is reached, and parsing the same object again installs it.
    profile->weaponExp.SetWeaponExp(1, 2000);
    WeaponSetups::Parse(*wpu);
    EXPECT_EQ(profile->WeaponSetup(1)[1], 2);
    // The second parse meets the same shared charm, so whatever it logs is taken out here without
    // being compared.
    TakeErrors();
}

}  // namespace
}  // namespace velk::data
