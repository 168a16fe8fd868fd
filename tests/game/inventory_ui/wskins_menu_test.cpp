#include "game/inventory_ui/wskins_menu.h"

#include "engine/scene/object.h"
#include "game/backend/game_params_script.h"
#include "game/core/items/inventory_script.h"
#include "game/economy/battle_pass.h"
#include "game/inventory_ui/weapons_room.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

// The game's catalogue: 2 is the pistol's (weapon 0) skin, 58 the rifle's (weapon 5), 9 a charm for any weapon and 4
// a rifle sight that no upgrade record of the rifle lists.
class WSkinsMenuTest : public SceneTest {
protected:
    WSkinsMenuTest() {
        app = engine::Object::Create("app");
        app->SetActive(false);
        catalogue = app->Add<InventoryScript>();
        catalogue->catalogueFiles = {engine::LoadAsset<Catalogues>("catalogues/weapons"),
                                     engine::LoadAsset<Catalogues>("catalogues/weapon_skins")};
        profile = app->Add<GameParamsScript>();
        app->SetActive(true);
        profile->Init();
        engine::Ref<engine::Object> place = engine::Object::Create("room");
        place->SetActive(false);
        room = place->Add<WeaponsRoom>();
        room->turntable = engine::Object::Create("turntable", place);
        room->camera = engine::Object::Create("camera", place)->Add<engine::Camera>();
        place->SetActive(true);
        menu = engine::Object::Create("WSKINS_QD")->Add<WSkinsMenu>();
    }

    engine::Ref<engine::Object> app;
    engine::Ref<InventoryScript> catalogue;
    engine::Ref<GameParamsScript> profile;
    engine::Ref<WeaponsRoom> room;
    engine::Ref<WSkinsMenu> menu;
};

TEST_F(WSkinsMenuTest, ASetupIsValidWithOwnedSkinsAndCharmsAndListedSights) {
    data::WeaponSkins& skins = *catalogue->allWeaponSkins();
    skins.SetOwnedFor(58, 5, 1);
    skins.SetOwnedFor(2, 0, 1);
    skins.SetOwnedFor(9, 0, 1);
    const struct {
        int weapon, slot, value;
        bool valid;
    } cases[] = {
        {5, 0, 58, true}, {5, 0, 59, false},                    // not owned
        {5, 0, 2, false},                                       // owned, for the pistol
        {0, 0, 2, true},  {0, 5, 9, true},   {5, 5, 9, false},  // the charm is held for the pistol only
        {5, 1, 4, true},  {5, 1, 5, false},                     // the holo sight opens at level 1, the scope at 5
        {5, 0, -1, true},
    };
    for (const auto& [weapon, slot, value, valid] : cases) {
        room->ChangeUpgrade(weapon, slot, value);
        EXPECT_EQ(room->setup()[slot], value);
        EXPECT_EQ(WSkinsMenu::CheckValidity(weapon), valid) << weapon << " slot " << slot << ": " << value;
    }
}

// The pass of the season under way is found by its number, whatever its place in the list.
TEST_F(WSkinsMenuTest, TheBattlePassOfTheRunningSeasonNamesItsSkins) {
    auto season = [](int number, int freeSkin, int vipSkin) {
        auto made = std::make_shared<SeasonConfigObj>();
        made->SeasonIndex = number;
        auto card = std::make_shared<BPCardParamsObj>();
        card->item = {.typeItem = InventarType::WeaponSkin, .indexItem = freeSkin};
        card->itemVIP = {.typeItem = InventarType::WeaponSkin, .indexItem = vipSkin};
        auto vipOnly = std::make_shared<BPCardParamsObj>();
        vipOnly->itemVIP = {.typeItem = InventarType::WeaponSkin, .indexItem = vipSkin + 1};
        made->cards = {card, vipOnly};
        return made;
    };
    profile->seasonItems = {season(7, 50, 51), season(3, 58, 59)};
    profile->currentSeasonIndex = 3;
    EXPECT_TRUE(menu->isInBP(58));
    EXPECT_TRUE(menu->isInBP(60));   // a card with only a VIP reward
    EXPECT_FALSE(menu->isInBP(59));  // a card with a free reward names that one
    EXPECT_FALSE(menu->isInBP(50));
}

}  // namespace
}  // namespace velk
