/*
 * Covers the purchase dialog's count and total, the dialog for missing money and the black market
 * page. Each screen is built by hand with the widgets it needs, and the tests call the handlers
 * that those widgets would call. Prices come from the profile made in the fixture. Screens that
 * set themselves up on activation are kept inactive until their parts are attached.
 */
#include "engine/base/bytes.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "game/backend/game_params_script.h"
#include "game/core/text/localize.h"
#include "game/economy/black_market.h"
#include "game/economy/buy_item_dialog.h"
#include "game/economy/not_enough_money_dialog.h"
#include "game/ui/framework/dialogs.h"
#include "game/ui/widgets/price_widgets.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

class StoreDialogsTest : public SceneTest {
protected:
    StoreDialogsTest() {
        app = engine::Object::Create("app");
        profile = app->Add<GameParamsScript>();
        profile->Init();
    }

    engine::Ref<engine::Object> app;
    engine::Ref<GameParamsScript> profile;
};

TEST_F(StoreDialogsTest, TheCountComesFromTheSliderTheButtonsOrTheTextAndTheTotalFromAllOfIt) {
    constexpr int kItem = 6;
    // At 25 apiece, each expected total below is 25 times the count.
    profile->inventarItemPrice1[kItem] = PriceValue(25, false);
    engine::Ref<engine::Object> object = engine::Object::Create("dialog_buy_item");
    object->SetActive(false);
    engine::Ref<BuyItemDialog> dialog = object->Add<BuyItemDialog>();
    engine::Ref<engine::Object> input = engine::Object::Create("count", object);
    engine::Ref<engine::Label> typed = engine::Object::Create("text", input)->Add<engine::Label>();
    dialog->cnt = input->Add<engine::TextInput>();
    dialog->cnt->label = typed;
    dialog->slider = engine::Object::Create("slider", object)->Add<engine::Slider>();
    dialog->btn = engine::Object::Create("price", object)->Add<PriceButton>();
    dialog->btn->text = engine::Object::Create("amount", dialog->btn->object())->Add<engine::Label>();
    // The item is chosen before the dialog is activated; opening then starts from a count of 1 and
    // a total of 25.
    dialog->SetItemId(kItem);
    object->SetActive(true);
    EXPECT_EQ(dialog->itemCount, 1);
    EXPECT_EQ(dialog->slider->value(), 0);
    EXPECT_EQ(dialog->btn->text->text(), "25");

    // The slider's range from 0 to 1 stands for the counts 1 to 101, so its far end gives 1 + 100
    // = 101 and a total of 101 * 25 = 2525.
    dialog->slider->SetValue(1);
    dialog->onSlider();
    EXPECT_EQ(dialog->cnt->value(), "101");
    EXPECT_EQ(dialog->btn->text->text(), "2525");
    dialog->slider->SetValue(0.025f);  // 2.5 counts up: halves go to the even count
    dialog->onSlider();
    // 0.025 of 100 steps is 2.5, which rounds to 2, and the base count of 1 makes 3. Rounding
    // halves up would give 4.
    EXPECT_EQ(dialog->itemCount, 3);

    // Text that is no number, is empty or gives less than one counts as a single item, so the
    // total never falls below one price.
    const struct {
        std::string_view text;
        int count;
        std::string_view total;
    } cases[] = {
        {"250", 250, "6250"}, {"x", 1, "25"}, {"0", 1, "25"}, {"-3", 1, "25"}, {"", 1, "25"},
        // Beyond what 32 bits hold, and still counted whole, so that no balance covers it.
        {"999999999", 999999999, "24999999975"},
    };
    for (const auto& [text, count, total] : cases) {
        dialog->cnt->SetValue(std::string(text));
        dialog->onEditCount();
        EXPECT_EQ(dialog->itemCount, count) << text;
        EXPECT_EQ(dialog->btn->text->text(), total) << text;
        EXPECT_EQ(dialog->cnt->value(), text) << "the typed text stays as it was typed";
        // A count above 101 lies beyond the slider, which rests at its end while the typed count
        // still sets the total.
        if (count > 100) EXPECT_EQ(dialog->slider->value(), 1) << text;
    }
    // The last case is still in force: 999999999 * 25 needs more than 32 bits, so the cost has to
    // be kept in a wider type.
    EXPECT_EQ(dialog->cost(), 24'999'999'975);

    // One is the lowest count, so onDec leaves it alone. onInc writes the new count into the
    // input, whereas onEditCount leaves the typed text as it is.
    dialog->cnt->SetValue("1");
    dialog->onEditCount();
    dialog->onDec();
    EXPECT_EQ(dialog->itemCount, 1);
    dialog->onInc();
    EXPECT_EQ(dialog->cnt->value(), "2");
}

TEST_F(StoreDialogsTest, TheShortfallsActionRunsOnlyOnConfirmationAndOnce) {
    engine::Ref<DialogNotEnoughMoney> dialog = engine::Object::Create("dialog_notenoughmoney")->Add<DialogNotEnoughMoney>();
    int runs = 0;
    dialog->cb = [&] { ++runs; };
    dialog->onClickOK();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(dialog->object()->activeSelf());
    // Confirming closed the dialog and dropped the action. It is opened again by hand to show that
    // a second confirmation has nothing to run.
    dialog->object()->SetActive(true);
    dialog->onClickOK();
    EXPECT_EQ(runs, 1) << "the action was kept for the next opening";
    dialog->cb = [&] { ++runs; };
    dialog->onClickNO();
    EXPECT_EQ(runs, 1);
    // Declining drops the action without running it, so it cannot run at a later opening.
    EXPECT_FALSE(dialog->cb);
}

TEST_F(StoreDialogsTest, TheShortfallWritesGoldAsTheBalancesDo) {
    data::LocalizeUtils::Load(engine::AsBytes("header\nui_notenoughtrubin;gold {0}\nui_notenoughtmoney;silver {0}\n"));
    engine::Ref<engine::Object> ui = engine::Object::Create("ui");
    // OpenFor is static and is given no dialog, so the dialog has to be found through this UI.
    ui->Add<Lox2UI>();
    engine::Ref<engine::Object> object = engine::Object::Create("dialog_notenoughmoney", ui);
    object->SetActive(false);
    object->Add<ModalChild>();
    engine::Ref<DialogNotEnoughMoney> dialog = object->Add<DialogNotEnoughMoney>();
    dialog->label = engine::Object::Create("text", object)->Add<engine::Label>();
    // A gold amount with a fraction gets two decimals, so 37.5 reads 37.50, while a whole one gets
    // none.
    const struct {
        bool gold;
        double missing;
        std::string_view text;
    } cases[] = {{true, 37.5, "gold 37.50"}, {true, 80, "gold 80"}, {false, 14150, "silver 14150"}};
    for (const auto& [gold, missing, text] : cases) {
        ASSERT_EQ(DialogNotEnoughMoney::OpenFor(gold, missing), dialog);
        EXPECT_EQ(dialog->label->text(), text);
        // onClickNO clears the action at the end of each round, so OpenFor must have set it anew.
        EXPECT_TRUE(dialog->cb);
        dialog->onClickNO();
    }
}

TEST_F(StoreDialogsTest, AMarketWithoutCandidatesShowsSixEmptySlots) {
    // Packs and market state are static and outlive any page, so both are reset before this one is
    // built.
    data::PackBox::Reset();
    BlackMarket::Reset();
    engine::Ref<engine::Object> page = engine::Object::Create("BlackMarket");
    page->SetActive(false);
    engine::Ref<BlackMarket> market = page->Add<BlackMarket>();
    // The page gets one buy button and one owned mark for each slot before it is activated, as
    // both lists are indexed by slot.
    for (int slot = 0; slot < BlackMarket::kSlots; ++slot) {
        market->_buyButtons.push_back(engine::Object::Create("buy", page)->Add<engine::Button>());
        market->_purchasedFields.push_back(engine::Object::Create("owned", page));
    }
    page->SetActive(true);
    RunFrames(2);
    EXPECT_TRUE(BlackMarket::Packs().empty());
    for (int slot = 0; slot < BlackMarket::kSlots; ++slot) {
        EXPECT_FALSE(market->_buyButtons[slot]->object()->activeSelf()) << slot;
        EXPECT_FALSE(market->_purchasedFields[slot]->activeSelf()) << slot;
    }
    // Its buttons act on nothing.
    market->OnBuyClick();
    market->ItemsCubesUpdate();
    // With no packs, neither call picks an item, and the current id keeps its value of -1.
    EXPECT_EQ(market->_currentItemId, -1);
}

}  // namespace
}  // namespace velk
