/*
 * Builds the offer, pack and bank dialogs, the offer tile and the purchase confirmation from bare
 * scene objects and checks what they show. The dialogs get their data and are then initialised by
 * a direct call, the tile is bound to an offer and followed over time, and the confirmation goes
 * through its static Open. A dialog that is opened more than once is the same object each time, so
 * leftovers of the previous opening show up as failures.
 */
#include "game/economy/offer_dialogs.h"

#include "engine/base/clock.h"
#include "engine/scene/object.h"
#include "engine/widgets/grid.h"
#include "game/backend/game_params_script.h"
#include "game/economy/not_enough_money_dialog.h"
#include "game/economy/pack_dialog.h"
#include "game/ui/framework/dialogs.h"
#include "game/ui/framework/menu_roots.h"
#include "game/ui/widgets/item_desc_icon.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

class OfferDialogsTest : public SceneTest {
protected:
    OfferDialogsTest() {
        app = engine::Object::Create("app");
        profile = app->Add<GameParamsScript>();
        profile->Init();
    }
    // OfferBox is static and outlives the fixture, so it is emptied after each test to keep one
    // test's offers from reaching the next.
    ~OfferDialogsTest() override { data::OfferBox::Reset(); }

    /// An icon template whose count shows in a label.
    static engine::Ref<engine::Object> IconTemplate() {
        engine::Ref<engine::Object> made = engine::Object::Create("icon");
        made->SetActive(false);
        engine::Ref<ItemDescIcon> icon = made->Add<ItemDescIcon>();
        icon->countLabel = engine::Object::Create("count", made)->Add<engine::Label>();
        return made;
    }

    // A thing in params is a letter with a number, optionally followed by the share of the price
    // that is left: w10=0.7 shows as -30%, and i0 without a share as -50%. A failed parse is
    // recorded, but the offer is returned all the same.
    static std::shared_ptr<data::OfferDiscount> Discount(std::string_view params) {
        auto offer = std::make_shared<data::OfferDiscount>();
        offer->type = 1;
        EXPECT_TRUE(offer->parse(params));
        return offer;
    }

    // The dialog names its icons thing0, thing1 and so on. A missing one yields "none", so the
    // comparison fails with a readable value and no null is dereferenced.
    static std::string CountOf(const engine::Ref<engine::Object>& cont, int i) {
        engine::Ref<engine::Object> thing = cont->Find(fmt::format("thing{}", i));
        return thing ? thing->Get<ItemDescIcon>()->countLabel->text() : "none";
    }

    engine::Ref<engine::Object> app;
    engine::Ref<GameParamsScript> profile;
};

TEST_F(OfferDialogsTest, ADiscountListsItsThingsAndLeadsWhereEachOpeningsThingsAreSold) {
    engine::Ref<OfferDialogDiscount> dialog = engine::Object::Create("dialog_offer_1")->Add<OfferDialogDiscount>();
    dialog->iconTemplate = IconTemplate();
    dialog->cont = engine::Object::Create("things", dialog->object());
    const struct {
        std::string_view params;
        bool weapon;
        std::vector<std::string> counts;
    } openings[] = {
        {"w10=0.7,i13=0.8", true, {"-30%", "-20%"}},
        // After a weapon's discount, one of items alone leads to the items.
        {"i0", false, {"-50%"}},
        {"", false, {}},
    };
    // The openings go from two things to one to none, so flag and icons must both be renewed each
    // time. One weapon among the things is enough to set isWeapon.
    for (const auto& [params, weapon, counts] : openings) {
        dialog->offer = Discount(params);
        dialog->OfferInit();
        // Icons are counted after frames have run, so the old ones need not be gone by the time
        // OfferInit returns.
        RunFrames();
        EXPECT_EQ(dialog->isWeapon, weapon) << params;
        for (std::size_t i = 0; i < counts.size(); ++i)
            EXPECT_EQ(CountOf(dialog->cont, static_cast<int>(i)), counts[i]);
        EXPECT_EQ(dialog->cont->childCount(), counts.size()) << params << ": the last opening's icons stay";
    }
}

// A pack with a weapon switches the grid off, and the pack of items opened next in the same dialog
// must switch it on again.
TEST_F(OfferDialogsTest, APackDialogLaysOutAWeaponPackOnlyForAPackWithAWeapon) {
    engine::Ref<engine::Object> object = engine::Object::Create("dialog_pack");
    object->SetActive(false);
    engine::Ref<PackDialog> dialog = object->Add<PackDialog>();
    dialog->iconTemplate = IconTemplate();
    dialog->cont = engine::Object::Create("things", object);
    dialog->cont->Add<engine::Grid>();
    const struct {
        std::vector<FastInventar> things;
        bool weapon;
    } openings[] = {
        {{{InventarType::Weapons, 2}, {InventarType::Items, 6}}, true},
        {{{InventarType::Items, 0}, {InventarType::Items, 13}}, false},
    };
    for (const auto& [things, weapon] : openings) {
        dialog->info.items = things;
        // Counts run parallel to the things, one for each.
        dialog->info.cnt = std::vector<int>(things.size(), 1);
        dialog->PackInit();
        EXPECT_EQ(dialog->isWeapon, weapon);
        EXPECT_EQ(dialog->cont->Get<engine::Grid>()->enabled(), !weapon);
    }
}

// Without an offer the dialog falls back to row 0; with "b3,b5" it takes 3, the first row named.
// The gold shown is the row's last number, for row 3 2580, which is 1200 plus 1380.
TEST_F(OfferDialogsTest, ABankOfferShowsItsFirstRowOrRowZeroWithoutOne) {
    profile->exchangeSpec[0] = {6, 100, 0, 100};
    profile->exchangeSpec[3] = {68, 1200, 1380, 2580};
    engine::Ref<OfferDialogBank> dialog = engine::Object::Create("dialog_offer_2")->Add<OfferDialogBank>();
    dialog->goldValue = engine::Object::Create("gold", dialog->object())->Add<engine::Label>();
    dialog->OfferInit();
    EXPECT_EQ(dialog->_first_item, 0);
    EXPECT_EQ(dialog->goldValue->text(), "100");
    auto bank = std::make_shared<data::OfferBank>();
    ASSERT_TRUE(bank->parse("b3,b5"));
    dialog->offer = bank;
    dialog->OfferInit();
    EXPECT_EQ(dialog->_first_item, 3);
    EXPECT_EQ(dialog->goldValue->text(), "2580");
}

TEST_F(OfferDialogsTest, AnOfferTileCountsDownOnlyInItsLastTwoDaysAndGoesAtItsEnd) {
    const struct {
        std::int64_t left;  // seconds
        std::string_view shown;
    } cases[] = {{49 * 3600, ""}, {47 * 3600 + 61, "47:01:01"}};
    for (const auto& [left, shown] : cases) {
        engine::Ref<engine::Object> made = engine::Object::Create("tile");
        engine::Ref<UIOfferItem> tile = made->Add<UIOfferItem>();
        tile->label = engine::Object::Create("timer", made)->Add<engine::Label>();
        tile->sprite = engine::Object::Create("mark", made)->Add<engine::Label>();
        auto offer = std::make_shared<data::Offer>();
        offer->type = 3;
        // expire is a moment in Unix seconds and expireSeconds the time left from now, so the two
        // are set to agree.
        offer->expire = static_cast<std::int64_t>(engine::Clock::Unix()) + left;
        offer->expireSeconds = static_cast<int>(left);
        tile->Bind(offer);
        EXPECT_EQ(tile->sprite->text(), "ico_offer_3");
        EXPECT_EQ(tile->label->text(), shown) << left;
        RunSeconds(2.5);
        if (!shown.empty()) EXPECT_EQ(tile->label->text(), "47:00:59") << "the countdown follows the clock";
    }
    engine::Ref<engine::Object> made = engine::Object::Create("ending");
    engine::Ref<UIOfferItem> tile = made->Add<UIOfferItem>();
    tile->label = engine::Object::Create("timer", made)->Add<engine::Label>();
    auto offer = std::make_shared<data::Offer>();
    offer->expire = static_cast<std::int64_t>(engine::Clock::Unix()) + 2;
    offer->expireSeconds = 2;
    tile->Bind(offer);
    EXPECT_TRUE(made->activeSelf());
    RunSeconds(3.5);
    EXPECT_FALSE(made->activeSelf());
}

TEST_F(OfferDialogsTest, TheConfirmationAsksTheOpenersQuestionAndRunsItsActionOnYesOnly) {
    engine::Ref<engine::Object> ui = engine::Object::Create("ui");
    ui->Add<Lox2UI>();
    engine::Ref<engine::Object> object = engine::Object::Create("dialog_confirm_buy", ui);
    object->SetActive(false);
    object->Add<ModalChild>();
    engine::Ref<DialogConfirmBuy> dialog = object->Add<DialogConfirmBuy>();
    dialog->label = engine::Object::Create("text", object)->Add<engine::Label>();
    int runs = 0;
    // Open is static and gets only the question and the action, so it has to find the dialog in
    // the scene, where it stands under the ui root.
    ASSERT_EQ(DialogConfirmBuy::Open("Watch a video?", [&] { ++runs; }), dialog);
    EXPECT_TRUE(object->activeSelf());
    EXPECT_EQ(dialog->label->text(), "Watch a video?");
    dialog->onClickNO();
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(object->activeSelf());
    // A new action is given after the first was refused. Two clicks on OK leave the count at 1, so
    // an opening runs its action once and the refused one never runs.
    DialogConfirmBuy::Open("Buy?", [&] { ++runs; });
    dialog->onClickOK();
    dialog->onClickOK();
    EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace velk
