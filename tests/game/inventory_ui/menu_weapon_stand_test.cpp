#include "game/inventory_ui/menu_weapon_stand.h"

#include "engine/scene/object.h"
#include "game/backend/game_params_script.h"
#include "game/backend/resource_manager.h"
#include "game/core/items/inventory_script.h"
#include "game/core/velk.h"
#include "game/ui/widgets/cell_items.h"
#include "game/weapons/skin_effects.h"
#include "game/weapons/weapon_params_obj.h"
#include "game/weapons/weapon_script.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

// Weapon 0 is a gun of level 1, 1 a gun whose template is missing, 2 a knife, 3 a gun of level 5.
class MenuWeaponStandTest : public SceneTest {
protected:
    MenuWeaponStandTest() {
        Velk::RM.charWeaponsGO.Clear();
        app = engine::Object::Create("app");
        catalogue = app->Add<InventoryScript>();
        const WeaponGroup groups[] = {WeaponGroup::Assault, WeaponGroup::Assault, WeaponGroup::Melee,
                                      WeaponGroup::Assault};
        const int levels[] = {1, 1, 1, 5};
        for (int w = 0; w < 4; ++w) {
            auto row = std::make_shared<WeaponParamsObj>();
            row->weaponGroup = groups[w];
            row->needLevel = levels[w];
            if (w != 1) row->go = MakeTemplate();
            catalogue->weaponParams.push_back(row);
        }
        profile = app->Add<GameParamsScript>();
        profile->Init();
        engine::Ref<engine::Object> rack = engine::Object::Create("rack");
        for (int w = 0; w < 4; ++w) {
            places.push_back(engine::Object::Create("place" + std::to_string(w), rack));
            places.back()->Add<IndexItem>()->index = w;
        }
        stand = rack->Add<MenuWeaponStand>();
    }
    ~MenuWeaponStandTest() override { Velk::RM.charWeaponsGO.Clear(); }

    static engine::Ref<engine::Object> MakeTemplate() {
        engine::Ref<engine::Object> weapon = engine::Object::Create("weapon");
        weapon->SetActive(false);
        engine::Ref<engine::Object> third = engine::Object::Create("third", weapon);
        weapon->Add<WeaponScript>()->thirdPersonGO = third;
        return weapon;
    }

    /// The model on a place, or null.
    engine::Object* ModelOn(int w) const {
        auto children = places[w]->childList();
        return children.empty() ? nullptr : children.front();
    }

    engine::Ref<engine::Object> app;
    engine::Ref<InventoryScript> catalogue;
    engine::Ref<GameParamsScript> profile;
    std::vector<engine::Ref<engine::Object>> places;
    engine::Ref<MenuWeaponStand> stand;
};

TEST_F(MenuWeaponStandTest, GunsStandOnTheirPlacesOnceTheLevelIsReachedAndAMissingTemplateIsGivenUp) {
    stand->LocalUpdateWeapons();
    RunFrames(MenuWeaponStand::kTemplateWaitFrames + 5);
    ASSERT_TRUE(ModelOn(0));
    EXPECT_TRUE(ModelOn(0)->active());
    EXPECT_EQ(ModelOn(2), nullptr);  // no place for a knife
    ASSERT_TRUE(ModelOn(3));
    EXPECT_FALSE(ModelOn(3)->activeSelf());  // level 5 is not reached
    EXPECT_EQ(ModelOn(1), nullptr);

    // The stand waited a while for weapon 1, then gave it up: a template that comes later is not waited for.
    catalogue->weaponParams[1]->go = MakeTemplate();
    RunFrames(5);
    EXPECT_EQ(ModelOn(1), nullptr);
    // The next showing of the home view puts it up, and a higher level shows weapon 3.
    profile->playerLevelIndex = 4;
    stand->LocalUpdateWeapons();
    RunFrames(2);
    EXPECT_TRUE(ModelOn(1) && ModelOn(1)->active());
    EXPECT_TRUE(ModelOn(3)->active());
    EXPECT_EQ(places[0]->childList().size(), 1u);  // made once, dressed again
    EXPECT_TRUE(TakeErrors().empty());
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

// The game's catalogues and templates: weapon 0 is the pistol, whose model carries the kill counter (marker 48), 5
// the rifle; 2 is a pistol skin and 58 a rifle skin.
class StandSetupTextsTest : public SceneTest {
protected:
    StandSetupTextsTest() {
        Velk::RM.charWeaponsGO.Clear();
        app = engine::Object::Create("app");
        app->SetActive(false);
        catalogue = app->Add<InventoryScript>();
        catalogue->catalogueFiles = {engine::LoadAsset<Catalogues>("catalogues/weapons"),
                                     engine::LoadAsset<Catalogues>("catalogues/weapon_skins")};
        profile = app->Add<GameParamsScript>();
        app->SetActive(true);
        profile->Init();
        engine::Ref<engine::Object> rack = engine::Object::Create("rack");
        for (int w : {0, 5}) engine::Object::Create("place" + std::to_string(w), rack)->Add<IndexItem>()->index = w;
        stand = rack->Add<MenuWeaponStand>();
    }
    ~StandSetupTextsTest() override { Velk::RM.charWeaponsGO.Clear(); }

    engine::Object* Part(int weapon, std::string_view name) const {
        engine::Ref<engine::Object> place = stand->object()->FindDescendant("place" + std::to_string(weapon));
        return place ? place->FindDescendant(name).get() : nullptr;
    }

    engine::Ref<engine::Object> app;
    engine::Ref<InventoryScript> catalogue;
    engine::Ref<GameParamsScript> profile;
    engine::Ref<MenuWeaponStand> stand;
};

TEST_F(StandSetupTextsTest, ASetupTextReadsSkinCodeAndSlotsAndAnythingMissingIsEmpty) {
    data::WeaponSkins& registry = *catalogue->allWeaponSkins();
    int stattrack = *registry.GetStattrackSkinId(2);
    using Setup = std::array<int, MenuWeaponStand::kSetupSlots>;
    const struct {
        std::string text;
        Setup setup;
    } cases[] = {
        {"", {-1, -1, -1, -1, -1, -1, -1}},
        {"-1;-1;-1;-1;-1;-1;-1", {-1, -1, -1, -1, -1, -1, -1}},
        {"58;4;6;7;8;9;48", {58, 4, 6, 7, 8, 9, 48}},
        {"58;4", {58, 4, -1, -1, -1, -1, -1}},
        {"58;sight;;7", {58, 0, 0, 7, -1, -1, -1}},
        {"58;4;6;7;8;9;48;99", {58, 4, 6, 7, 8, 9, 48}},
        {registry.GetCustomCodeById(stattrack) + ";-1", {stattrack, -1, -1, -1, -1, -1, -1}},
    };
    for (const auto& [text, setup] : cases) EXPECT_EQ(MenuWeaponStand::ReadSetupText(text), setup) << text;
    EXPECT_TRUE(TakeErrors().empty());
}

// Another player's stand: the pistol in its stattrack skin shows its kill counter with no slot holding it, the rifle
// without a text stands plain with its iron sight.
TEST_F(StandSetupTextsTest, AnotherPlayersStandShowsTheCounterOfAStattrackSkin) {
    data::WeaponSkins& registry = *catalogue->allWeaponSkins();
    int stattrack = *registry.GetStattrackSkinId(2);
    const std::vector<std::string> texts{registry.GetCustomCodeById(stattrack) + ";-1;-1;-1;-1;-1;-1"};
    stand->UpdateStand(texts, 30);
    RunFrames(2);
    ASSERT_TRUE(Part(0, "counter"));
    EXPECT_TRUE(Part(0, "counter")->active());
    ASSERT_TRUE(Part(5, "model"));
    EXPECT_TRUE(Part(5, "model")->active());
    EXPECT_TRUE(Part(5, "iron_sight") && Part(5, "iron_sight")->active());

    stand->UpdateStand(std::vector<std::string>{"2;-1;-1;-1;-1;-1;-1"}, 30);
    RunFrames(2);
    EXPECT_FALSE(Part(0, "counter")->active()) << "the catalogue skin counts no kills";
    EXPECT_TRUE(TakeErrors().empty());
}

// The player's own stand: a skin that leaves the holdings comes off the pistol there too.
TEST_F(StandSetupTextsTest, AWeaponWhoseSkinIsLostStandsPlainAgain) {
    data::WeaponSkins& registry = *catalogue->allWeaponSkins();
    registry.SetOwned(2, 1);
    profile->weaponsCurrentSkin[0][0] = 2;
    stand->LocalUpdateWeapons();
    RunFrames(2);
    engine::Ref<engine::Object> place = stand->object()->FindDescendant("place0");
    ASSERT_TRUE(place && !place->childList().empty());
    engine::Ref<SkinnedDisplay> display = place->childList().front()->Get<SkinnedDisplay>();
    ASSERT_TRUE(display);
    EXPECT_EQ(display->dressedSkin(), 2);
    registry.SetOwned(2, 0);
    profile->CheckWeaponItemSetupValidity(2);
    RunFrames(2);
    EXPECT_EQ(display->dressedSkin(), -1);
    EXPECT_TRUE(TakeErrors().empty());
}

}  // namespace
}  // namespace velk
