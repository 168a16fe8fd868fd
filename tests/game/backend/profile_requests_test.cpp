/*
 * Drives the profile and the item catalogue against a scripted backend and checks what they send
 * and what an answer changes. A test fills in the profile, queues answers with Script, makes
 * calls, and lets RunSeconds carry the requests and answers before it reads the state back.
 * Answers are used up in the order the requests go out, so the calls must follow the order of the
 * script. Profile, catalogue and backend live for one test and are shared by all its steps, so
 * later expectations build on counts left by earlier ones.
 */
#include "engine/base/clock.h"
#include "engine/base/text.h"
#include "game/backend/game_params_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/items/weapon_skins.h"
#include "game/core/text/localize.h"
#include "game/economy/offer_box.h"
#include "game/ui/framework/hot_marker.h"
#include "game/ui/framework/menu_roots.h"
#include "services/wire/signature.h"
#include "tests/game/backend/backend_client_fixture.h"

namespace velk {
namespace {

// A missing key gives "(none)" rather than an end iterator, so a request without the field fails a
// comparison with a readable value instead of reading past the map.
std::string Field(const httplib::Params& params, const std::string& key) {
    auto found = params.find(key);
    return found == params.end() ? "(none)" : found->second;
}

/// The profile's services with a small catalogue that holds the key item 3 and weapon skins 0 to 2.
class ProfileRequestsTest : public BackendClientTest {
protected:
    // The holder stays inactive while its lists are filled, so the catalogue is complete before it
    // becomes active and before the profile's Init runs. The player id is set before any test body
    // because the signed answers are built from it.
    ProfileRequestsTest() {
        engine::Ref<engine::Object> holder = engine::Object::Create("Inventory", app);
        holder->SetActive(false);
        catalogue = holder->Add<InventoryScript>();
        for (int i = 0; i < 10; ++i) catalogue->weaponParams.push_back(std::make_shared<WeaponParamsObj>());
        for (int i = 0; i < 14; ++i) catalogue->itemDesc.push_back(std::make_shared<ItemDescObj>());
        catalogue->itemDesc[3]->itemType = ShopItemType::Keys;
        for (int i = 0; i < 3; ++i) {
            auto skin = std::make_shared<WSkinDescObj>();
            // All three skins belong to weapon 4, which is why the tests below ask for
            // OwnedFor(id, 4) and WeaponSetup(4).
            skin->weapon = 4;
            catalogue->weaponSkins.push_back(skin);
        }
        // The profile in these tests is below this level, so skin 2 is the one that a requested
        // setup loses.
        catalogue->weaponSkins[2]->needLevel = 30;
        holder->SetActive(true);
        profile->Init();
        profile->playerId = 42;
        PointAt(backend.address());
    }

    /// A signed purchase answer as the backend writes it.
    std::string Signed(std::string status, std::vector<std::string> payload) const {
        // The answer is signed for the current player id and the engine clock's present time, so
        // build it after the id is set and close to the request that it answers.
        return services::wire::SignedAnswer(profile->playerId, status, "27", payload,
                                            static_cast<std::int64_t>(engine::Clock::Unix()), kClientKey);
    }

    ScriptedBackend backend;
    engine::Ref<InventoryScript> catalogue;
};

TEST_F(ProfileRequestsTest, AnItemUsedInABattleIsSpentAndTheLastOneLeavesTheQuickSlots) {
    FastInventar grenade{InventarType::Items, 2};
    profile->inventarItems[2] = 2;
    // The same item sits in two slots, 3 and 8, so the test can tell clearing every slot with the
    // item from clearing just the first one found.
    profile->fastInventar()[3] = profile->fastInventar()[8] = grenade;

    // UseItem returns false in all the calls here, also when an item is spent, so the count in
    // inventarItems is what shows the effect: 2 stays 2 without spending, then goes to 1 and 0.
    EXPECT_FALSE(catalogue->UseItem(2, false));
    EXPECT_EQ(profile->inventarItems[2], 2) << "a mode that spends nothing";
    EXPECT_FALSE(catalogue->UseItem(2, true));
    EXPECT_EQ(profile->inventarItems[2], 1);
    EXPECT_EQ(profile->fastInventar()[3], grenade);
    EXPECT_FALSE(catalogue->UseItem(2, true));
    EXPECT_EQ(profile->inventarItems[2], 0);
    EXPECT_EQ(profile->fastInventar()[3], FastInventar::NONE);
    EXPECT_EQ(profile->fastInventar()[8], FastInventar::NONE);
    // With the count at 0, and with an index of -1, the call neither lowers a count nor sends a
    // report.
    EXPECT_FALSE(catalogue->UseItem(2, true));
    EXPECT_FALSE(catalogue->UseItem(-1, true));
    RunSeconds(0.5);
    std::vector<httplib::Params> posts = backend.posts();
    ASSERT_EQ(posts.size(), 2u) << "one report per item spent, none once there are none";
    for (const httplib::Params& post : posts) EXPECT_EQ(Field(post, "numitem"), "2");
}

TEST_F(ProfileRequestsTest, AKeyPricedWeaponNeedsTheKeysAndARefusalChangesNothing) {
    // The price is 4 keys, and item 3 is the key item. With 3 keys the purchase stops before a
    // request is sent; with 4 it goes out and the backend decides.
    profile->weaponsPrice1[5] = PriceValue{4, true};
    profile->inventarItems[3] = 3;
    profile->BuyWeapon(5, 0, catalogue->object(), "BuyWeaponDone");
    RunSeconds(0.5);
    EXPECT_TRUE(backend.posts().empty());
    EXPECT_EQ(catalogue->itemUnlockStruct().fi, FastInventar(InventarType::Weapons, 5));  // the record stays

    profile->inventarItems[3] = 4;
    profile->playerMoney = 70;
    // The answer is properly signed but carries status "1", a refusal. The weapon must stay
    // unowned, and both the money (70) and the keys (4) must keep their values.
    backend.Script({{200, Signed("1", {"0", "0", "0;0;0;0;0;1"})}});
    profile->BuyWeapon(5, 2, catalogue->object(), "BuyWeaponDone");
    RunSeconds(0.5);
    ASSERT_EQ(backend.posts().size(), 1u);
    EXPECT_EQ(Field(backend.posts()[0], "weaponnum"), "5");
    EXPECT_EQ(Field(backend.posts()[0], "tarif"), "2");
    EXPECT_FALSE(profile->WeaponOwned(5));
    EXPECT_EQ(profile->playerMoney, 70);
    EXPECT_EQ(profile->inventarItems[3], 4);
}

TEST_F(ProfileRequestsTest, ARefusedOfferPackGivesTheKeysBack) {
    data::OfferPack offer;
    offer.id = 9;
    offer.pack_id = 12;
    offer.price = {5, 10};
    profile->inventarItems[3] = 4;
    // The offer costs 5 keys: 4 are too few and the call returns false without using up a scripted
    // answer.
    EXPECT_FALSE(profile->BuyOfferPack(offer));
    profile->inventarItems[3] = 6;
    backend.Script({{200, "1"}, {200, "i7;2"}});
    ASSERT_TRUE(profile->BuyOfferPack(offer));
    // The keys are taken when the request is made, 6 - 5 = 1, not when the answer comes. A refusal
    // therefore has to add the 5 back, which the check for 6 below proves.
    EXPECT_EQ(profile->inventarItems[3], 1);
    RunSeconds(0.5);
    EXPECT_EQ(profile->inventarItems[3], 6);
    EXPECT_EQ(profile->inventarItems[7], 0);
    // The second answer, "i7;2", is a grant: the 5 keys stay spent and item 7 goes from 0 to 2.
    ASSERT_TRUE(profile->BuyOfferPack(offer));
    RunSeconds(0.5);
    EXPECT_EQ(profile->inventarItems[3], 1);
    EXPECT_EQ(profile->inventarItems[7], 2);
    ASSERT_EQ(backend.posts().size(), 2u);
    EXPECT_EQ(Field(backend.posts()[1], "pack"), "12");
    EXPECT_EQ(Field(backend.posts()[1], "offer"), "9");
}

TEST_F(ProfileRequestsTest, ChoicesAreStoredAsTheBackendIsTold) {
    // Five answers for five requests in this order: skin, clothes, two names, weapon setup. Moving
    // a call below would hand it the wrong answer.
    backend.Script({{200, "0"}, {200, "ok"}, {200, "1;Bea"}, {200, "0;taken"}, {200, "{\"ss\": \"sig\"}"}});
    profile->quickSlots.live()[QuickSlotSets::kCharacterSlot] = {InventarType::Character, 2};
    profile->SetSkin(2, 7);
    profile->SetClothes(2, "5;-1;9");
    std::vector<std::string> names;
    // The callback keeps a reference to names, so the list must outlive the answers that arrive
    // during RunSeconds.
    ServerCallback into([&](const std::string& answer) { names.push_back(answer); });
    profile->SaveNewName(42, "Bea", into);
    profile->SaveNewName(42, "Cy", into);
    std::array<int, 7> setup{0, 2, -5, 1, -1, -1, -1};
    // The setup is corrected in place, so the caller's array, the stored setup and the "index"
    // field that is sent can all be compared with one another afterwards.
    profile->UseWeaponUpgrade(4, setup, {}, "UseWeaponSkinDone");
    RunSeconds(1);
    // No receiver is given for the answer, and that is logged as an error by name. The answer is
    // still applied: the signature from it is checked at the end.
    EXPECT_THAT(TakeErrors(), testing::ElementsAre("profile: nothing received the answer UseWeaponSkinDone"));

    EXPECT_EQ(profile->playerCharConfig[2].skin, 7);  // whatever the answer said
    // The three given parts are filled up with -1 to eight entries.
    EXPECT_EQ(profile->playerClothesStr(), "5;-1;9;-1;-1;-1;-1;-1");
    EXPECT_EQ(profile->playerName, "Bea");
    EXPECT_THAT(names, testing::ElementsAre("1;Bea", "0;taken"));
    // Skin 2 needs level 30, and a negative value is stored as -1.
    EXPECT_EQ(setup, (std::array<int, 7>{0, -1, -1, 1, -1, -1, -1}));
    EXPECT_EQ(profile->WeaponSetup(4), setup);
    EXPECT_EQ(Field(backend.posts()[4], "index"), "0;-1;-1;1;-1;-1;-1");
    EXPECT_EQ(profile->InventorySignature, "sig");
}

TEST_F(ProfileRequestsTest, ASetupThatTheBackendRefusesLeavesTheWeaponAsItWas) {
    // An answer without an error confirms the first setup; the second answer names an error, so
    // the profile must return to the setup that was confirmed before.
    backend.Script({{200, "{}"}, {200, R"({"error": "not held"})"}});
    std::array<int, 7> kept{1, -1, -1, -1, -1, -1, -1};
    profile->UseWeaponUpgrade(4, kept, {}, "UseWeaponSkinDone");
    RunSeconds(1);
    std::array<int, 7> refused{0, -1, -1, 1, -1, -1, -1};
    profile->UseWeaponUpgrade(4, refused, {}, "UseWeaponSkinDone");
    // This has to be read before RunSeconds, since the answer that undoes the setup is handled
    // there.
    EXPECT_EQ(profile->WeaponSetup(4), refused) << "shown at once, before the answer";
    RunSeconds(1);
    // The logged errors are taken without comparing them; this test is about the setup alone.
    TakeErrors();
    ASSERT_EQ(backend.posts().size(), 2u);
    EXPECT_EQ(profile->WeaponSetup(4), kept);
}

TEST_F(ProfileRequestsTest, MarketAndGiftAnswersChangeOnlyWhatTheyMay) {
    data::WeaponSkins& skins = *catalogue->allWeaponSkins();
    std::vector<std::string> heard;
    ServerCallback into([&](const std::string& answer) { heard.push_back(answer); });
    profile->playerMoney3 = 100;
    // The answers serve, in order, two market purchases, two free gifts and one gift of several
    // items.
    backend.Script({{200, "0"}, {200, "1"}, {200, "7i3"}, {200, "7i7"}, {200, R"({"cx": "i7;4;i8;2"})"}});
    profile->BuyItemOnMarket(31, 1, 12.5f, into);
    profile->BuyItemOnMarket(32, 1, 12.5f, into);
    profile->giveFree(7, {{InventarType::Items, 7}, 2}, {});
    profile->giveFree(7, {{InventarType::Items, 7}, 2}, {});
    profile->giveItems(GameParamsScript::GiveGoldEnum::starterPack,
                       std::vector<FastInventarCnt>{{{InventarType::Items, 7}, 4}, {{InventarType::Items, 8}, 2}}, {});
    RunSeconds(1);
    EXPECT_THAT(heard, testing::ElementsAre("0", "1"));
    EXPECT_EQ(skins.OwnedFor(1, 4), 1);  // bought once, not for the refused answer
    // Just the accepted purchase is paid: 100 - 12.5 = 87.5.
    EXPECT_FLOAT_EQ(profile->playerMoney3, 87.5f);
    // The float price is sent as text with two decimals.
    EXPECT_EQ(Field(backend.posts()[0], "price"), "12.50");
    EXPECT_EQ(Field(backend.posts()[4], "give"), "i7;4;i8;2");
    // Item 7 stands at 2 after the matching echo, and the later answer sets it to 4 rather than
    // adding up to 6.
    EXPECT_EQ(profile->inventarItems[7], 4);  // one echo differed by a character, the other granted 2, "cx" set 4
    EXPECT_EQ(profile->inventarItems[8], 2);

    // A sale that the backend refuses leaves the skin held, worn and marked new; the one it takes sends the last
    // copy off the weapon, and its "new" badge with it.
    profile->weaponsCurrentSkin[4][0] = 1;
    std::optional<std::string> badge = Lox2UI::BuildURI({InventarType::WeaponSkin, 1});
    ASSERT_TRUE(badge);
    Lox2UI::ToggleFIMark({InventarType::WeaponSkin, 1}, true);
    ASSERT_TRUE(HotMarker::IsMarked(*badge));
    backend.Script({{200, "0"}, {200, "1"}});
    profile->SellItemOnMarket(1, 200000);
    RunSeconds(1);
    EXPECT_EQ(skins.OwnedFor(1, 4), 1);
    EXPECT_EQ(profile->WeaponSetup(4)[0], 1);
    EXPECT_TRUE(HotMarker::IsMarked(*badge));
    profile->SellItemOnMarket(1, 20);
    RunSeconds(1);
    EXPECT_EQ(skins.OwnedFor(1, 4), 0);
    EXPECT_EQ(profile->WeaponSetup(4)[0], -1);
    EXPECT_FALSE(HotMarker::IsMarked(*badge));

    // A withdrawal gives the copy back only when the backend does: not for an order bought meanwhile ("-1").
    backend.Script({{200, "-1"}, {200, "1"}});
    // The callback still writes into this list, so it is emptied to leave just the two withdrawal
    // answers.
    heard.clear();
    profile->CancelItemOnMarket(51, 1, into);
    RunSeconds(1);
    EXPECT_EQ(skins.OwnedFor(1, 4), 0);
    profile->CancelItemOnMarket(52, 1, into);
    RunSeconds(1);
    EXPECT_EQ(skins.OwnedFor(1, 4), 1);
    EXPECT_THAT(heard, testing::ElementsAre("-1", "1"));
}

// A modification of weapon 4 fitted in its slot comes off the gun with its last copy sold, as a skin in slot 0 does;
// while a copy is left it stays.
TEST_F(ProfileRequestsTest, AModificationSoldWithItsLastCopyComesOffTheGun) {
    data::WeaponSkins& skins = *catalogue->allWeaponSkins();
    // Two counts are kept for a skin, one in total and one for its weapon. Each sale must lower
    // both, and both must reach 0 after the second.
    skins.SetOwned(2, 2);  // as the login gives a skin of a weapon: as a whole and for its weapon
    skins.SetOwnedFor(2, 4, 2);
    // Skin 1 in slot 0 is the control: selling modification 2 must clear slot 1 and leave slot 0
    // alone.
    profile->weaponsCurrentSkin[4] = {1, 2, -1, -1, -1, -1, -1};
    backend.Script({{200, "1"}, {200, "1"}});
    profile->SellItemOnMarket(2, 20);
    RunSeconds(1);
    EXPECT_EQ(profile->WeaponSetup(4)[1], 2);
    profile->SellItemOnMarket(2, 20);
    RunSeconds(1);
    EXPECT_EQ(skins.Owned(2), 0);
    EXPECT_EQ(skins.OwnedFor(2, 4), 0);
    EXPECT_EQ(profile->WeaponSetup(4)[1], -1);
    EXPECT_EQ(profile->WeaponSetup(4)[0], 1);
    ASSERT_EQ(backend.posts().size(), 2u);
    EXPECT_EQ(Field(backend.posts()[1], "sid"), "2");
}

TEST_F(ProfileRequestsTest, TheMoneyAnswerSetsEachBalanceAndAForgedOneNothing) {
    std::string good = services::wire::SignedAnswer(profile->playerId, "0", "8", std::vector<std::string>{"500", "30"},
                                                    1'800'000'000, kClientKey);
    // The amount is changed after signing, so the signature no longer fits the text. The whole
    // answer must be dropped, leaving the money at 0 and one logged error.
    std::string forged = engine::Replace(good, "^500^", "^900^");
    backend.Script({{200, forged}, {200, good}});
    profile->GetPlayerMoney(profile->object(), "GetPlayerMoneyDone");
    RunSeconds(0.5);
    EXPECT_EQ(profile->playerMoney, 0);
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("money answer")));
    profile->GetPlayerMoney(profile->object(), "GetPlayerMoneyDone");
    RunSeconds(0.5);
    EXPECT_EQ(profile->playerMoney, 500);
    // The payload fills two balances by position: "500" goes to playerMoney and "30" to
    // playerMoney3.
    EXPECT_FLOAT_EQ(profile->playerMoney3, 30);
}

TEST_F(ProfileRequestsTest, CharacterLookUps) {
    auto character = std::make_shared<CharDescObj>();
    for (int id : {0, 1}) {
        auto skin = std::make_shared<SkinDescObj>();
        skin->id = id;
        skin->copy = id == 0 ? CopyLevel::Special : CopyLevel::None;
        character->skins.push_back(skin);
        // The same skin object goes into the character and into the catalogue's list, so both
        // look-ups see one id and one copy level.
        catalogue->skins.push_back(skin);
    }
    auto dress = std::make_shared<DressDescObj>();
    dress->id = 5;
    character->dress.push_back(dress);
    catalogue->chars.push_back(character);
    // With this minimum, skin 0 (Special) is not allowed as a default while skin 1 (None) is.
    // Owning skin 0 then outweighs its copy level.
    profile->minCopyright = 1;

    EXPECT_EQ(profile->GetCurrentCharSkin(0), 1);  // nothing owned: the first whose copy level is allowed
    profile->playerHasSkins[0] = 1;
    EXPECT_EQ(profile->GetCurrentCharSkin(0), 0);
    EXPECT_EQ(profile->CheckClothesForPlayer(0, 5), 5);
    // Clothes that the character doesn't have, and -1 itself, both come back as -1.
    EXPECT_EQ(profile->CheckClothesForPlayer(0, 6), -1);
    EXPECT_EQ(profile->CheckClothesForPlayer(0, -1), -1);
    EXPECT_EQ(profile->GetCharWithSkin(1), 0);
    EXPECT_EQ(profile->GetCharWithSkin(9), -1);

    Localize::table().Load(engine::AsBytes("en_US\nprofileItem[0];Level {0}\nprofileItem[1];Sharpshooter\n"));
    // An index past the named titles falls back to this one, so 999 gives the text of title 0 with
    // the level put in for {0}.
    catalogue->defaultTitul = 0;
    EXPECT_EQ(profile->GetTitul(0, 7), "Level 7");
    EXPECT_EQ(profile->GetTitul(1, 7), "Sharpshooter");
    EXPECT_EQ(profile->GetTitul(999, 7), "Level 7");  // past the titles that the texts name
    // A text without a dot and one whose second part is no matching signature are both refused.
    EXPECT_FALSE(profile->ParseSignatureSkins("AAB"));
    EXPECT_FALSE(profile->ParseSignatureSkins("AAB.bm90IGEgc2lnbmF0dXJl"));
}

}  // namespace
}  // namespace velk
