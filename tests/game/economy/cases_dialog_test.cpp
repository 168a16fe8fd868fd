/*
 * Opens boxes through the dialog against a scripted backend and follows the keys, the silver and
 * the gifts. The fixture joins a catalogue, a profile and a dialog bound to item 5; each test
 * scripts its answers, presses the button or grants the box, and runs half a second for the
 * request to complete. The recorded posts show whether the backend was asked at all.
 */
#include "game/economy/cases_dialog.h"

#include "game/core/items/inventory_script.h"
#include "game/core/items/weapon_skins.h"
#include "game/economy/case_data.h"
#include "game/economy/open_boxes_dialog.h"
#include "game/ui/framework/dialogs.h"
#include "game/ui/framework/menu_roots.h"
#include "tests/game/backend/backend_client_fixture.h"

namespace velk {
namespace {

// Returns a marker for a missing key, so that it cannot be mistaken for a field sent empty.
std::string Field(const httplib::Params& params, const std::string& key) {
    auto found = params.find(key);
    return found == params.end() ? "(none)" : found->second;
}

/// The box dialog over a catalogue whose item 3 is the key and item 5 a box of three keys, with two weapon skins.
class CasesDialogTest : public BackendClientTest {
protected:
    static constexpr int kKey = 3, kBox = 5;

    CasesDialogTest() {
        engine::Ref<engine::Object> holder = engine::Object::Create("Inventory", app);
        holder->SetActive(false);
        catalogue = holder->Add<InventoryScript>();
        // Eight plain items fill the list first, so that the key and the box can take their fixed
        // numbers 3 and 5.
        for (int i = 0; i < 8; ++i) catalogue->itemDesc.push_back(std::make_shared<ItemDescObj>());
        catalogue->itemDesc[kKey]->itemType = ShopItemType::Keys;
        auto box = std::make_shared<BoxDescObj>();
        box->itemType = ShopItemType::Cases;
        box->needKeyCount = 3;
        box->records = {{.type = BoxInventarType::Money, .probMul = 1}};
        catalogue->itemDesc[kBox] = box;
        for (int i = 0; i < 2; ++i) catalogue->weaponSkins.push_back(std::make_shared<WSkinDescObj>());
        holder->SetActive(true);
        profile->Init();
        profile->playerId = 42;
        // Every unpacking price is 500 silver, more than any test here has, so a charge made by
        // mistake would show.
        profile->unboxPrice.fill(500);
        PointAt(backend.address());
        engine::Ref<engine::Object> object = engine::Object::Create("dialog_box", app);
        object->SetActive(false);
        dialog = object->Add<BoxesDialog>();
        dialog->fi = {InventarType::Items, kBox};
    }

    ScriptedBackend backend;
    engine::Ref<InventoryScript> catalogue;
    engine::Ref<BoxesDialog> dialog;
};

// Covers three presses: too few keys, a refusal and a success. With two of three keys nothing is
// sent and nothing is taken.
TEST_F(CasesDialogTest, ABoxTakesAllItsKeysAndARefusalGivesThemBack) {
    dialog->Open();
    profile->inventarItems[kKey] = 2;  // one key would have done before; the box takes three
    dialog->onOpenBtn();
    RunSeconds(0.5);
    EXPECT_TRUE(backend.posts().empty());
    EXPECT_EQ(profile->inventarItems[kKey], 2);

    profile->inventarItems[kKey] = 3;
    // Answers are used in order. The first has an empty "arr" and counts as a refusal, the second
    // grants silver, a skin and a key.
    backend.Script({{200, R"({"arr": "", "money3": 20})"}, {200, R"({"arr": "$0;150;q1;1;i3;1", "money3": 20})"}});
    dialog->onOpenBtn();
    // The keys leave as soon as the button is pressed, before the answer, so they cannot be spent
    // twice while the request runs.
    EXPECT_EQ(profile->inventarItems[kKey], 0);
    RunSeconds(0.5);
    EXPECT_EQ(profile->inventarItems[kKey], 3) << "the refused box keeps its keys";

    profile->playerMoney = 10;
    dialog->onOpenBtn();
    RunSeconds(0.5);
    // All three keys are spent and the box itself holds one, so one is left; the silver goes from
    // 10 to 10 + 150 = 160.
    EXPECT_EQ(profile->inventarItems[kKey], 1);
    EXPECT_EQ(profile->playerMoney, 160);
    EXPECT_EQ(catalogue->allWeaponSkins()->Owned(1), 1);
    ASSERT_EQ(dialog->gifts().size(), 3u);
    ASSERT_EQ(backend.posts().size(), 2u);
    EXPECT_EQ(Field(backend.posts()[1], "box_id"), "5");
}

// The box is opened from the holdings with no silver and no keys granted, so a successful request
// shows that neither was asked for.
TEST_F(CasesDialogTest, AHeldBoxOfNoCaseTypeCostsNoUnpackingSilver) {
    profile->inventarItems[kBox] = 1;
    profile->playerMoney = 0;
    dialog->caseType = CaseType::None;
    dialog->Open();
    backend.Script({{200, R"({"arr": "$0;150"})"}});
    dialog->onOpenBtn();
    RunSeconds(0.5);
    ASSERT_EQ(backend.posts().size(), 1u);
    // The held box is used up by its own opening, and the full 150 arrive without a deduction.
    EXPECT_EQ(profile->inventarItems[kBox], 0);
    EXPECT_EQ(profile->playerMoney, 150);
}

TEST_F(CasesDialogTest, ABoxThatAnAnswerGrantsOpensAtOnceIntoItsCards) {
    engine::Ref<engine::Object> ui = engine::Object::Create("ui", app);
    ui->Add<Lox2UI>();
    engine::Ref<engine::Object> cards = engine::Object::Create("dialog_openbox", ui);
    // The cards start hidden, so finding them active later proves that the answer brought them up.
    cards->SetActive(false);
    cards->Add<ModalChild>();
    engine::Ref<OpenBoxesDialog> result = cards->Add<OpenBoxesDialog>();
    dialog->object()->SetParent(ui);
    dialog->object()->Add<ModalChild>();
    dialog->object()->SetName("dialog_box");

    backend.Script({{200, R"({"arr": "$0;150;i3;1;q0;1", "money3": 20})"}});
    // Granting a case starts its opening within the same call: the count is back to zero before
    // any frame has run.
    catalogue->GiveItem({InventarType::Items, kBox}, 1);
    EXPECT_EQ(profile->inventarItems[kBox], 0);
    RunSeconds(0.5);
    ASSERT_EQ(backend.posts().size(), 1u);
    EXPECT_EQ(Field(backend.posts()[0], "box_id"), "5");
    EXPECT_TRUE(cards->activeSelf());
    EXPECT_EQ(result->_gifts.size(), 3u);
    EXPECT_EQ(profile->inventarItems[kKey], 1);

    // The grant adds to the key won from the box, 1 + 2 = 3, and the number of posts must stay at
    // one.
    catalogue->GiveItem({InventarType::Items, kKey}, 2);  // no case: nothing is opened
    RunSeconds(0.5);
    EXPECT_EQ(backend.posts().size(), 1u);
    EXPECT_EQ(profile->inventarItems[kKey], 3);
}

}  // namespace
}  // namespace velk
