#include "game/inventory_ui/weapons_menu.h"

#include "engine/scene/object.h"
#include "game/backend/game_params_script.h"
#include "game/core/items/inventory_script.h"
#include "game/hud/fast_inventar_panel.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

// Weapons 0 to 3: a pistol, a knife, an assault rifle and a special weapon.
class WeaponsMenuTest : public SceneTest {
protected:
    WeaponsMenuTest() {
        app = engine::Object::Create("app");
        catalogue = app->Add<InventoryScript>();
        for (WeaponGroup group :
             {WeaponGroup::Pistol, WeaponGroup::Melee, WeaponGroup::Assault, WeaponGroup::Special}) {
            catalogue->weaponParams.push_back(std::make_shared<WeaponParamsObj>());
            catalogue->weaponParams.back()->weaponGroup = group;
        }
        profile = app->Add<GameParamsScript>();
        profile->Init();
        engine::Ref<engine::Object> screen = engine::Object::Create("ARSENAL_QD");
        menu = screen->Add<WeaponsMenu>();
        for (int i = 0; i < 5; ++i) {
            menu->filters.push_back(
                engine::Object::Create("filter" + std::to_string(i), screen)->Add<engine::Toggle>());
        }
    }

    engine::Ref<engine::Object> app;
    engine::Ref<InventoryScript> catalogue;
    engine::Ref<GameParamsScript> profile;
    engine::Ref<WeaponsMenu> menu;
};

// A slot shows the filters of what fits it, and starts on the filter of the weapon it holds.
TEST_F(WeaponsMenuTest, ASlotShowsItsOwnFiltersAndStartsOnThatOfItsWeapon) {
    using F = WeaponsMenu::Filter;
    const struct {
        SlotKind kind;
        int held;  // -1: nothing
        std::vector<int> shown;
        int start;
    } cases[] = {
        {SlotKind::MELEE, 1, {F::Melee}, F::Melee},
        {SlotKind::PISTOL, 0, {F::Pistols}, F::Pistols},
        {SlotKind::GUN, 2, {F::Guns, F::Special}, F::Guns},
        {SlotKind::GUN, 3, {F::Guns, F::Special}, F::Special},  // group 6 is no filter's place
        {SlotKind::GUN, -1, {F::Guns, F::Special}, F::Guns},
        {SlotKind::GUN, 0, {F::Guns, F::Special}, F::Guns},  // a pistol where a gun belongs
        {SlotKind::EXPLOSIVE, -1, {F::Grenades}, F::Grenades},
    };
    for (const auto& [kind, held, shown, start] : cases) {
        const int slot = 2;
        profile->fastInventar()[slot] = held < 0 ? FastInventar() : FastInventar(InventarType::Weapons, held);
        menu->HideButtons(kind, slot);
        std::vector<int> visible;
        for (int i = 0; i < 5; ++i) {
            if (menu->filters[i]->object()->activeSelf()) visible.push_back(i);
        }
        EXPECT_EQ(visible, shown) << static_cast<int>(kind) << " holding " << held;
        EXPECT_EQ(menu->selectedSlot, start) << static_cast<int>(kind) << " holding " << held;
        EXPECT_TRUE(menu->filters[start]->value());
        EXPECT_EQ(menu->_currentFISlot, slot);
    }

    // A hidden special weapon that the player does not hold lists nothing, so its filter is not offered.
    catalogue->weaponParams[3]->hidden = true;
    profile->fastInventar()[2] = FastInventar();
    menu->HideButtons(SlotKind::GUN, 2);
    EXPECT_TRUE(menu->filters[F::Guns]->object()->activeSelf());
    EXPECT_FALSE(menu->filters[F::Special]->object()->activeSelf());
}

}  // namespace
}  // namespace velk
