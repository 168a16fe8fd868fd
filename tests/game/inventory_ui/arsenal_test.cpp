#include <functional>
#include <optional>

#include "engine/assets/templates.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/widgets/ui_root.h"
#include "game/backend/game_params_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/items/weapon_skins.h"
#include "game/core/objects_holder_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/economy/not_enough_money_dialog.h"
#include "game/hud/menus/item_tiles.h"
#include "game/inventory_ui/view_weapon_menu.h"
#include "game/inventory_ui/weapons_menu.h"
#include "game/inventory_ui/weapons_room.h"
#include "game/net/chat/chat_manager.h"
#include "game/progression/unlock_dialog.h"
#include "game/ui/framework/dialogs.h"
#include "game/ui/framework/menu_roots.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

// The menu scene as the game ships it, with a profile of level 3 holding 1000 silver. From the game's catalogues:
// weapon 1 needs level 1 and costs 600 silver, weapon 12 level 4 and 900, row 30 is hidden; a level opened early
// costs 25 silver.
class ArsenalTest : public SceneTest {
protected:
    ~ArsenalTest() override { ChatManager::chatMode = ChatManager::kRealtimeMode; }
    ArsenalTest() {
        ChatManager::chatMode = 0;
        engine::UiRoot::SetWindowSize({1280, 720});
        app = engine::Object::Create("app");
        app->KeepAcrossScenes();
        app->Add<ObjectsHolderScript>();
        engine::Instantiate(engine::LoadTemplate("services/inventory"), app);
        profile = app->Add<GameParamsScript>();
        profile->Init();
        profile->playerLevelIndex = 2;
        profile->playerMoney = 1000;
        profile->weaponsPrice1[1] = {.amount = 600};  // as the login's price list gives them
        profile->weaponsPrice1[12] = {.amount = 900};
        Localize::table().Load(engine::AsBytes(
            "en_US\nUnlock;Unlock\nneed_level;You need level {0}\nui_notenoughtmoney;You need {0} more silver.\n"
            "ui_unlock_for;Unlock for {0}\nweaponNames[5];Assault Rifle\nweaponSkinNames[1];Desert\n"
            "weaponSkinNames[9];Lucky Die\nui_rarelabel[0];Standard\nui_buy_for;Buy for {0} {1}\n"
            "ui_shoptitlebucks;Silver\nui_keyshop_title;Keys\n"));
        engine::LoadScene("MainMenu");
        RunFrames(3);
        Lox2Menu::OpenTab("ARSENAL_QD", true);
        RunFrames(1);
        arsenal = WeaponsMenu::Instance();
    }

    /// The text of the open message box or shortfall dialog; nothing while none is open.
    std::optional<std::string> Message() {
        engine::Ref<engine::Object> box = engine::FindObject("ui/dialogs/dialog_message/frame/body/text");
        if (!box) box = engine::FindObject("ui/dialogs/dialog_notenoughmoney/frame/body/text");
        if (!box) return std::nullopt;
        std::string text = box->Get<engine::Label>()->text();
        Lox2UI::CloseAllDialogs();
        RunFrames(1);
        return text;
    }

    engine::Ref<engine::Object> app;
    engine::Ref<GameParamsScript> profile;
    engine::Ref<WeaponsMenu> arsenal;
};

// What buying a weapon answers, before any request: the unlock message below the level, the level for an owned
// weapon, nothing for what only cases hand out or for too few keys, and the shortfall of silver.
TEST_F(ArsenalTest, BuyingAnswersByLevelOwnershipAndBalance) {
    ASSERT_TRUE(arsenal);
    const struct {
        const char* what;
        int weapon;
        std::function<void(GameParamsScript&)> setUp;
        std::optional<std::string> message;
    } cases[] = {
        {"above the level", 12, [](GameParamsScript&) {}, "Unlock"},
        {"owned above the level", 12, [](GameParamsScript& p) { p.SetWeaponOwned(12); }, "You need level 4"},
        {"opened early, bought: request 27 goes", 12, [](GameParamsScript& p) { p.weaponUnlock.insert(12); },
         std::nullopt},
        {"a hidden row", 30, [](GameParamsScript&) {}, std::nullopt},
        {"short of silver", 1, [](GameParamsScript& p) { p.playerMoney = 500; }, "You need 100 more silver."},
        {"a key price beyond the keys", 1,
         [](GameParamsScript& p) { p.weaponsPrice1[1] = {.amount = 3, .gold = true}; }, std::nullopt},
    };
    for (const auto& c : cases) {
        PriceValue price = profile->weaponsPrice1[1];
        c.setUp(*profile);
        arsenal->onBuyWeapon(c.weapon);
        RunFrames(1);
        EXPECT_EQ(Message(), c.message) << c.what;
        // Only the purchase itself reaches for the backend, which this scene does not have.
        EXPECT_EQ(TakeErrors().size(), std::string_view(c.what).ends_with("goes") ? 1u : 0u) << c.what;
        EXPECT_FALSE(profile->WeaponOwned(c.weapon) && c.weapon != 12) << c.what;
        profile->inventarWeaponsExpireTime[12] = 0;
        profile->weaponUnlock.clear();
        profile->playerMoney = 1000;
        profile->weaponsPrice1[1] = price;
    }
}

// All guns, special item 0 held, open every gun of the arsenal as at level 0: at level 1 the gun of level 4 shows no
// lock and offers no early unlock, and buying it goes to the backend, which is not here to answer.
TEST_F(ArsenalTest, AllGunsOpenEveryGunAsAtLevelZero) {
    ASSERT_TRUE(arsenal);
    profile->playerLevelIndex = 0;
    engine::Ref<engine::Object> tile = engine::FindObject("ui/menu/tabs/ARSENAL_QD/products/list/grid/w12");
    ASSERT_TRUE(tile);
    engine::Ref<WeaponItem> gun = tile->Get<WeaponItem>();
    for (bool allGuns : {false, true}) {
        profile->inventarSpecItems[0] = allGuns ? 1 : 0;
        gun->OnClick();
        arsenal->WeaponsUpdate();
        RunFrames(1);
        EXPECT_EQ(gun->lockSprite->activeSelf(), !allGuns) << allGuns;
        EXPECT_EQ(engine::FindObject("ui/menu/tabs/ARSENAL_QD/unlock") != nullptr, !allGuns) << allGuns;
        EXPECT_EQ(Velk::IS->needLevel({InventarType::Weapons, 12}), allGuns ? 0 : 4);
        arsenal->onBuyWeapon(12);
        RunFrames(1);
        EXPECT_EQ(Message(), allGuns ? std::nullopt : std::optional<std::string>("Unlock")) << allGuns;
        EXPECT_EQ(TakeErrors().size(), allGuns ? 1u : 0u) << allGuns;
    }
}

// The price names the currency that the purchase checks and the backend charges: a flagged weapon price is keys.
TEST_F(ArsenalTest, TheBuyButtonNamesKeysForAFlaggedPrice) {
    ASSERT_TRUE(arsenal && arsenal->priceLabel);
    engine::Ref<engine::Object> tile = engine::FindObject("ui/menu/tabs/ARSENAL_QD/products/list/grid/w1");
    ASSERT_TRUE(tile);
    tile->Get<WeaponItem>()->OnClick();
    RunFrames(1);
    EXPECT_EQ(arsenal->priceLabel->text(), "Buy for 600 silver");
    profile->weaponsPrice1[1] = {.amount = 3, .gold = true};
    tile->Get<WeaponItem>()->OnClick();
    RunFrames(1);
    EXPECT_EQ(arsenal->priceLabel->text(), "Buy for 3 keys");
}

// The unlock button of a gun above the level opens the dialog with the gun's level and price; without the silver the
// dialog closes and the shortfall shows, and nothing is paid.
TEST_F(ArsenalTest, TheUnlockDialogPricesTheGunsLevelAndRefusesAShortBalance) {
    ASSERT_TRUE(arsenal);
    engine::Ref<engine::Object> tile = engine::FindObject("ui/menu/tabs/ARSENAL_QD/products/list/grid/w12");
    ASSERT_TRUE(tile);
    tile->Get<WeaponItem>()->OnClick();
    RunFrames(1);
    engine::Ref<engine::Object> unlock = engine::FindObject("ui/menu/tabs/ARSENAL_QD/unlock");
    ASSERT_TRUE(unlock);
    EXPECT_EQ(unlock->Find("label")->Get<engine::Label>()->text(), "Unlock for 100");
    arsenal->onUnlockClick();
    RunFrames(1);
    engine::Ref<UnlockDialog> dialog = Lox2UI::FindDialog<UnlockDialog>("dialog_unlock");
    ASSERT_TRUE(dialog && dialog->object()->active());
    EXPECT_EQ(dialog->itemCode, "w12");
    EXPECT_EQ(dialog->needLevel, 4);
    EXPECT_EQ(dialog->label->text(), "You need level 4");
    EXPECT_EQ(dialog->price->text(), "100");
    profile->playerMoney = 99;
    dialog->onUnlock();
    RunFrames(1);
    EXPECT_FALSE(dialog->object()->active());
    EXPECT_EQ(profile->playerMoney, 99);
    // The shortfall names what is missing and leads to the bank's silver page.
    engine::Ref<DialogNotEnoughMoney> shortfall = Lox2UI::FindDialog<DialogNotEnoughMoney>("dialog_notenoughmoney");
    ASSERT_TRUE(shortfall && shortfall->object()->active());
    EXPECT_EQ(shortfall->label->text(), "You need 1 more silver.");
    shortfall->onClickOK();
    RunFrames(1);
    EXPECT_FALSE(shortfall->object()->active());
    EXPECT_TRUE(engine::FindObject("ui/menu/tabs/Shop_menu_QD2/Silver"));
    Lox2Menu::OpenTab("ARSENAL_QD", true);
    RunFrames(1);

    // A gun that the level reaches, or that is owned, offers no unlock.
    profile->playerLevelIndex = 3;
    arsenal->WeaponsUpdate();
    EXPECT_FALSE(engine::FindObject("ui/menu/tabs/ARSENAL_QD/unlock"));
}

// The weapon view shows a skin on its weapon with its full name, a charm alone turned to the camera and closer, and
// closing it gives the room back its field of view and yaw.
TEST_F(ArsenalTest, TheWeaponViewShowsASkinOnItsWeaponAndACharmAlone) {
    engine::Ref<ViewWeaponMenu> view = Lox2Menu::OpenTab<ViewWeaponMenu>("ViewWeaponMenu", true);
    ASSERT_TRUE(view && view->camera);
    const float ownFieldOfView = view->camera->fieldOfView;
    data::WeaponSkins& registry = *Velk::IS->allWeaponSkins();
    std::optional<int> stattrack = registry.GetStattrackSkinId(1);
    ASSERT_TRUE(stattrack);
    const struct {
        int skin;
        bool applyAsked;
        std::string fullName;
        bool apply;
        float yaw, fieldOfView;
    } cases[] = {
        {1, true, "Assault Rifle \"Desert\" ", true, 0, ownFieldOfView},
        {*stattrack, false, "Assault Rifle \"Desert\" [D9C736]Stattrack[-]", false, 0, ownFieldOfView},
        {9, true, "Lucky Die", false, 180, 15},
    };
    // Put on shows only for a skin that the player holds, on a gun that he holds.
    profile->SetWeaponOwned(5);
    registry.SetOwned(1, 1);
    for (const auto& c : cases) {
        view->newWpnRotation = 0;
        view->ShowSkin(c.skin, c.applyAsked);
        EXPECT_EQ(view->fullNameLabel->text(), c.fullName) << c.skin;
        EXPECT_EQ(view->_applyButton->activeSelf(), c.apply) << c.skin;
        EXPECT_EQ(view->btn->activeSelf(), c.applyAsked) << c.skin;
        EXPECT_FLOAT_EQ(view->newWpnRotation, c.yaw) << c.skin;
        EXPECT_FLOAT_EQ(view->camera->fieldOfView, c.fieldOfView) << c.skin;
    }

    // No skin at all names no descriptor and shows the lowest rarity.
    view->ShowSkin(-1, true);
    EXPECT_EQ(view->rareLabel->text(), "Standard");
    EXPECT_TRUE(TakeErrors().empty());

    // Apply puts the shown setup on the starting pistol, weapon 0, as on any other weapon held.
    profile->SetWeaponOwned(0);
    registry.SetOwnedFor(2, 0, 1);  // the pistol's carbon skin
    view->ShowSkin(2, true);
    ASSERT_EQ(WeaponsRoom::Instance()->CurrentWeaponId(), 0);
    view->OnApplyClick();
    EXPECT_EQ(profile->weaponsCurrentSkin[0][0], 2);
    EXPECT_EQ(TakeErrors().size(), 1u);  // request 702 finds no backend in this scene

    Lox2Menu::CloseAndPopTab();
    RunFrames(1);
    EXPECT_FLOAT_EQ(view->camera->fieldOfView, ownFieldOfView);
    EXPECT_FLOAT_EQ(view->newWpnRotation, 0);
}

}  // namespace
}  // namespace velk
