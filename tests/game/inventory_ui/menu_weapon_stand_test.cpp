#include "game/inventory_ui/menu_weapon_stand.h"

#include "engine/scene/object.h"
#include "game/backend/game_params_script.h"
#include "game/backend/resource_manager.h"
#include "game/core/items/inventory_script.h"
#include "game/core/velk.h"
#include "game/ui/widgets/cell_items.h"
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
