/*
 * Tests the amounts on a bank tile, and the order of tiles and the notice in the menu that lists
 * them. Tiles take their numbers from the profile's exchangeSpec rows and learn of an offer from
 * the static OfferBox::bank, so both are set before a tile is invalidated. The second test builds
 * the whole menu from a prototype tile.
 */
#include "game/economy/bank_menu.h"

#include "engine/scene/object.h"
#include "game/backend/game_params_script.h"
#include "game/economy/offer_box.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

class BankMenuTest : public SceneTest {
protected:
    BankMenuTest() { profile = engine::Object::Create("app")->Add<GameParamsScript>(); }
    // The offer list is static and would otherwise carry a row on offer into the next test.
    ~BankMenuTest() override { data::OfferBox::bank.clear(); }

    engine::Ref<BankButtonItem> Tile(int row) {
        engine::Ref<engine::Object> tile = engine::Object::Create("tile");
        engine::Ref<BankButtonItem> item = tile->Add<BankButtonItem>();
        item->index = row;
        item->money2 = engine::Object::Create("amount", tile)->Add<engine::Label>();
        item->moneyold = engine::Object::Create("old", tile)->Add<engine::Label>();
        return item;
    }

    engine::Ref<GameParamsScript> profile;
};

TEST_F(BankMenuTest, ATileShowsItsRowsTotalAndStrikesOutTheAmountBeforeIt) {
    profile->exchangeSpec[0] = {6, 50, 0, 50};
    // The tile shows the fourth number, 120, and strikes out the second, 100; in row 0 the two are
    // equal and nothing is struck out.
    profile->exchangeSpec[2] = {30, 100, 20, 120};
    profile->exchangeSpec[3] = {12, 12.5f, 0, 12.5f};
    const struct {
        int row;
        bool offer;
        std::string_view amount, old;  // an empty old: none struck out
    } cases[] = {
        {2, false, "120", "100"},
        {2, true, "120", "60"},  // a bank offer strikes out half the total
        {0, false, "50", ""},
        {3, true, "12.50", "6.25"},  // gold as the balances write it
    };
    for (const auto& [row, offer, amount, old] : cases) {
        data::OfferBox::bank = offer ? std::vector<int>{row} : std::vector<int>{};
        engine::Ref<BankButtonItem> tile = Tile(row);
        tile->Invalidate();
        EXPECT_EQ(tile->money2->text(), amount) << row << offer;
        EXPECT_EQ(tile->moneyold->object()->activeSelf(), !old.empty()) << row << offer;
        if (!old.empty()) EXPECT_EQ(tile->moneyold->text(), old) << row << offer;
    }
}

TEST_F(BankMenuTest, TheFirstTileShowsTheLastRowAndAPaymentHidesTheFirstPurchasesNotice) {
    engine::Ref<engine::Object> screen = engine::Object::Create("bank");
    // Kept inactive until panel, firstTwice and bankitem are set, because the menu builds its
    // buttons when the screen is activated.
    screen->SetActive(false);
    engine::Ref<BankMenu> bank = screen->Add<BankMenu>();
    bank->panel = engine::Object::Create("rows", screen);
    bank->firstTwice = engine::Object::Create("first", screen);
    engine::Ref<engine::Object> tile = engine::Object::Create("tile");
    tile->SetActive(false);
    tile->Add<engine::Button>();
    tile->Add<BankButtonItem>();
    bank->bankitem = tile;
    screen->SetActive(true);
    ASSERT_EQ(bank->buttons.size(), 6u);
    // Rows run backwards: with six buttons, the first shows row 5 and the last row 0.
    EXPECT_EQ(bank->buttons.front()->object()->Get<BankButtonItem>()->index, 5);
    EXPECT_EQ(bank->buttons.back()->object()->Get<BankButtonItem>()->index, 0);
    EXPECT_TRUE(bank->firstTwice->activeSelf());
    profile->playerVoices = 1;
    bank->EventUpdatePlayerMoney();
    EXPECT_FALSE(bank->firstTwice->activeSelf());
}

}  // namespace
}  // namespace velk
