/*
 * Tests the inventory in two settings: with the game's own catalogues loaded from content, and
 * with a small catalogue built by hand for the availability rules. A test typically feeds
 * InventoryScript a gift, a command or an answer string in the backend's format, then reads the
 * outcome from GameParamsScript, where money, counts and expiry times are kept. Signed answers are
 * made here with the same key that the ServerScript is given. Logged errors are part of the
 * expected results: TakeErrors returns those gathered since its last call, so where it is called
 * decides which steps a count covers.
 */
#include "game/core/items/inventory_script.h"

#include <fstream>

#include "engine/assets/content.h"
#include "engine/assets/templates.h"
#include "engine/base/bytes.h"
#include "engine/base/log.h"
#include "engine/host/data_folder.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "game/backend/game_params_script.h"
#include "game/backend/resource_manager.h"
#include "game/backend/server_script.h"
#include "game/core/items/player_chars.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/ui/framework/hot_marker.h"
#include "game/ui/framework/menu_roots.h"
#include "game/weapons/magic_items.h"
#include "game/weapons/weapon_params_obj.h"
#include "services/wire/signature.h"
#include "tests/support/scene_test.h"
#include "tools/bake/file_formats.h"

namespace velk {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::SizeIs;
using Type = InventarType;

/// The game's catalogues with a profile that has its holdings sized.
class InventoryTest : public SceneTest {
protected:
    // The inventory is instantiated from its template beneath App, so destroying App removes it
    // too, which the catalogue test relies on. Init has to run before a test indexes the profile's
    // arrays.
    InventoryTest() {
        app = engine::Object::Create("App");
        inventory = engine::Instantiate(engine::LoadTemplate("services/inventory"), app)->Get<InventoryScript>();
        profile = app->Add<GameParamsScript>();
        profile->Init();
    }

    engine::Ref<engine::Object> app;
    engine::Ref<InventoryScript> inventory;
    engine::Ref<GameParamsScript> profile;
};

// An id is a row's position in its catalogue and also the index into the profile's arrays, so
// inserting or removing a row in the middle would change what a player holds. This test pins the
// positions that the rest of the game counts on.
TEST_F(InventoryTest, TheCatalogueFilesGiveTheFixedNumbers) {
    ASSERT_TRUE(inventory);
    // Both globals are filled by instantiating the inventory; the test never sets them itself.
    EXPECT_EQ(Velk::IS.get(), inventory.get());
    EXPECT_EQ(FastInventar::context(), inventory->allWeaponSkins());

    const auto& weapons = inventory->weaponParams;
    ASSERT_THAT(weapons, SizeIs(62));
    EXPECT_EQ(weapons[0]->weaponGroup, WeaponGroup::Pistol);
    EXPECT_EQ(weapons[5]->weaponGroup, WeaponGroup::Assault);
    EXPECT_EQ(weapons[16]->weaponGroup, WeaponGroup::Melee);
    // Rows 0 to 20 are on sale; 21 to 59 are fillers; the bottle (60) only comes with a character.
    for (int id = 0; id < 61; ++id) {
        EXPECT_EQ(weapons[id]->id, id);
        bool filler = id > 20 && id < 60;
        EXPECT_EQ(weapons[id]->hidden, filler || id == 60) << id;
        if (filler) EXPECT_EQ(weapons[id]->weaponGroup, WeaponGroup::Special) << id;
    }
    EXPECT_EQ(weapons[60]->title, "bottle");
    EXPECT_EQ(weapons[61]->title, "bomb");  // the bomb mode's, handed only to its carrier

    const auto& items = inventory->itemDesc;
    ASSERT_GE(items.size(), 105u);
    for (int id : {0, 6, 8, 12, 13, 40, 42, 62, 104}) EXPECT_FALSE(items[id]->hidden) << id;
    EXPECT_TRUE(items[1]->hidden);
    // Weapon and VIP answers carry a bare key count without an id, so there has to be exactly one
    // key item to receive it.
    EXPECT_EQ(std::ranges::count_if(items, [](auto& item) { return item->itemType == ShopItemType::Keys; }), 1);
    EXPECT_TRUE(std::dynamic_pointer_cast<GrenadeItemDesc>(items[6]));
    // The profile's item table has a fixed length. A catalogue longer than that would have items
    // with no slot to count them in.
    EXPECT_LE(static_cast<int>(items.size()), GameParamsScript::inventarItemsLength);

    ASSERT_THAT(inventory->specItemDesc, SizeIs(5));
    for (int id : {0, 1, 4}) EXPECT_FALSE(inventory->specItemDesc[id]->hidden) << id;
    EXPECT_TRUE(inventory->specItemDesc[2]->hidden);

    const auto& skins = inventory->weaponSkins;
    ASSERT_GT(skins.size(), 48u);
    EXPECT_LT(skins.size(), 255u);
    EXPECT_TRUE(skins[0]->hidden);
    EXPECT_TRUE(std::dynamic_pointer_cast<StatUpgObj>(skins[48]));
    EXPECT_EQ(skins[48]->group, WeaponUpgradeGroup::Stat);
    EXPECT_EQ(inventory->allWeaponSkins()->all()[48]->id, 48);

    // Avatars and titles share one list and are told apart by their dynamic type. Both defaults
    // are indexes into that list, hence the size check before row 24 is read.
    ASSERT_GT(inventory->avatars.size(), 24u);
    EXPECT_EQ(inventory->defaultTitul, 24);
    EXPECT_TRUE(std::dynamic_pointer_cast<TitulObj>(inventory->avatars[24]));
    EXPECT_TRUE(std::dynamic_pointer_cast<AvatarObj>(inventory->avatars[inventory->defaultAva]));
    EXPECT_LE(inventory->skins.size(), 42u);
    ASSERT_FALSE(inventory->chars.empty());
    // This compares pointers: the character must hold the same object as the skin catalogue, not
    // an equal copy.
    EXPECT_EQ(inventory->chars[0]->skins.at(0), inventory->skins.at(0));

    std::optional<std::string> english = engine::ReadContentFile("locale/en_US.txt");
    ASSERT_TRUE(english);
    Localize::table().Load(engine::AsBytes(*english));
    // Getting the key itself back, such as weaponNames[3], counts as a missing translation.
    for (int id = 0; id <= 20; ++id)
        EXPECT_NE(inventory->getLocaleByFI({Type::Weapons, id}), fmt::format("weaponNames[{}]", id));
    for (int id : {0, 6, 8, 12, 13, 40, 42, 62, 104}) {
        EXPECT_NE(inventory->getLocaleByFI({Type::Items, id}), fmt::format("gameItemsNames[{}]", id));
    }
    EXPECT_EQ(inventory->getLocaleByFI({Type::Weapons, 0}), "Pistol");

    // Once App is gone both globals must be empty. FastInventar does not own its context, so one
    // left set would point at a destroyed object.
    engine::Destroy(app);
    RunFrames();
    EXPECT_FALSE(Velk::IS);
    EXPECT_EQ(FastInventar::context(), nullptr);
}

// A list is made of id;value pairs whose leading characters choose the table: i for items, k for
// character skins, q for weapon skins, a for avatars, $ for silver, * for gold, e for battlepass
// experience. ParseCXAnswer sets the named values, while giveMultiple adds to them.
TEST_F(InventoryTest, AbsoluteAndAddedListsChangeOnlyWhatTheyName) {
    // Expected values after one list. A 0 means that the list must leave that value alone, since
    // each case starts from an emptied profile.
    struct Case {
        const char* list;
        int item6, skin0, silver;
        float gold;
        int errors;
    };
    // In the fourth row, i-1 and k64 name nothing that exists and two errors are logged, yet $0;7
    // after them still sets silver to 7.
    for (Case c : {Case{"i6;3;$0;1500;*0;20", 3, 0, 1500, 20, 0},
                   {"k0;2", 0, 2, 0, 0, 0},
                   // Beyond the tables, negative, or no item at all: logged, and the rest applies.
                   {"i999;5;i6;4", 4, 0, 0, 0, 1},
                   {"i-1;5;k64;1;$0;7", 0, 0, 7, 0, 2},
                   {"qA*;4;i6;1", 1, 0, 0, 0, 2},
                   {"a99;1;q9999;1;s77;5", 0, 0, 0, 0, 2}}) {
        // ResetInit lets Init fill the profile again. Without it the 3 of item 6 from the first
        // case would still be there in the second, which expects 0.
        profile->ResetInit();
        profile->Init();
        profile->playerMoney = 0;
        profile->playerMoney3 = 0;
        inventory->ParseCXAnswer(c.list);
        EXPECT_EQ(profile->inventarItems[6], c.item6) << c.list;
        EXPECT_EQ(profile->playerHasSkins[0], c.skin0) << c.list;
        EXPECT_EQ(profile->playerMoney, c.silver) << c.list;
        EXPECT_FLOAT_EQ(profile->playerMoney3, c.gold) << c.list;
        // Shows that no other item moved: a fresh table has 160 zero counts, and 159 once item 6
        // is held.
        EXPECT_EQ(std::ranges::count(profile->inventarItems, 0), 159 + (c.item6 == 0)) << c.list;
        EXPECT_THAT(TakeErrors(), SizeIs(c.errors)) << c.list;
    }

    // Silver goes from 100 to 1500, not to 1600, because the list states the new total.
    profile->playerMoney = 100;
    inventory->ParseCXAnswer("$0;1500;i6;2;q3;1;a1;1");
    EXPECT_EQ(profile->playerMoney, 1500);
    EXPECT_TRUE(inventory->avatars[1]->owned);
    EXPECT_EQ(inventory->allWeaponSkins()->Owned(3), 1);
    // Since values are absolute, a 0 takes away what the player held.
    inventory->ParseCXAnswer("q3;0;a1;0");
    EXPECT_FALSE(inventory->avatars[1]->owned);
    // The first list replaces 40 by 250; the gift then adds 30 to reach 280.
    profile->battlepassExp = 40;
    inventory->ParseCXAnswer("e0;250");
    EXPECT_EQ(profile->battlepassExp, 250);
    inventory->giveMultiple(FastInventar::ParseMultiple("e0;30", true), false);
    EXPECT_EQ(profile->battlepassExp, 280);

    // The same notation read as gifts: silver becomes 100 + 1500 = 1600 and item 6 becomes 1 + 2 =
    // 3. Clothes id 180 is out of range and gives the single error, and the weapon listed after it
    // still arrives.
    std::vector<FastInventarCnt> gifts = FastInventar::ParseMultiple("$0;1500;i6;2;q3;2;c5;1;c180;1;w7;7", true);
    profile->playerMoney = 100;
    profile->inventarItems[6] = 1;
    inventory->giveMultiple(gifts, false);
    EXPECT_EQ(profile->playerMoney, 1600);
    EXPECT_EQ(profile->inventarItems[6], 3);
    EXPECT_EQ(inventory->allWeaponSkins()->Owned(3), 2);
    // The list before had set skin 3 back to 0, so the two copies given here count as new and get
    // a marker.
    std::optional<std::string> badge = Lox2UI::BuildURI({Type::WeaponSkin, 3});
    ASSERT_TRUE(badge);
    EXPECT_TRUE(HotMarker::IsMarked(*badge)) << "a skin that was not held is new";
    EXPECT_EQ(profile->playerHasClothes[5], 1);
    // The 7 in w7;7 is not read as days here, which would be 604,800 seconds. The weapon gets an
    // end 10,000,000 seconds ahead on the unscaled clock.
    EXPECT_EQ(profile->inventarWeaponsExpireTime[7],
              static_cast<std::int64_t>(engine::Time::unscaledNow()) + 10'000'000);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("clothes 180")));

    // Adding stops at the limits of 32 bits in both directions. If it wrapped round, a nearly full
    // count plus 5 would turn negative, and a deep debt minus 5 would turn into a fortune.
    profile->inventarItems[6] = INT32_MAX - 1;
    profile->playerMoney = INT32_MIN + 1;
    inventory->giveMultiple(FastInventar::ParseMultiple("i6;5;$0;-5", true), false);
    EXPECT_EQ(profile->inventarItems[6], INT32_MAX);
    EXPECT_EQ(profile->playerMoney, INT32_MIN);
}

// For a weapon the number given to GiveItem is a count of days, stored as an end time in seconds;
// for an item it is a count of pieces.
TEST_F(InventoryTest, AGrantedWeaponGetsDaysOrNoEnd) {
    // Moves the clock away from zero, so that an end counted from zero instead of from now would
    // show up.
    RunSeconds(100);
    auto now = static_cast<std::int64_t>(engine::Time::now());
    auto& expiry = profile->inventarWeaponsExpireTime;
    inventory->GiveItem({Type::Weapons, 4}, 7);
    EXPECT_EQ(expiry[4], now + 7 * 86400);
    // A weapon that is still running is extended from its current end, so 7 days and 1 day make 8.
    inventory->GiveItem({Type::Weapons, 4}, 1);
    EXPECT_EQ(expiry[4], now + 8 * 86400);
    // The value -1 asks for no end and is stored as the marker 1. Adding days to it later must
    // leave the marker alone, or a permanent weapon would become a timed one.
    inventory->GiveItem({Type::Weapons, 13}, -1);
    EXPECT_EQ(expiry[13], 1);
    inventory->GiveItem({Type::Weapons, 13}, 3);
    EXPECT_EQ(expiry[13], 1);
    // 1,000,000 days are 86,400,000,000 seconds, while INT32_MAX is 2,147,483,647.
    inventory->GiveItem({Type::Weapons, 19}, 1'000'000);  // more days than seconds fit: the longest time instead
    EXPECT_EQ(expiry[19], INT32_MAX);
    // A count of 0 still hands over one piece.
    inventory->GiveItem({Type::Items, 6}, 0);
    EXPECT_EQ(profile->inventarItems[6], 1);
    inventory->GiveItem({Type::Weapons, 100}, 3);
    inventory->GiveItem({Type::Items, -2}, 3);
    EXPECT_THAT(TakeErrors(), SizeIs(2));
}

/// A purchase answer signed as the backend signs it.
class PurchaseAnswerTest : public InventoryTest {
protected:
    // Used both to sign answers and as the server script's key; if the two differed, the good
    // answers would be refused as well.
    static constexpr std::string_view kKey = "0123456789abcdef0123456789abcdef";

    PurchaseAnswerTest() {
        server = app->Add<ServerScript>();
        server->SetSigningKey(kKey);
        // The player id has to match the one that Signed uses by default. Silver starts at 10 so
        // that an ignored answer can be told from one that set it.
        profile->playerId = 42;
        profile->playerMoney = 10;
    }

    // The text begins with the status and the tag, as in 0^6, followed by the payload fields. The
    // fixed time is what the server clock reports once an answer is accepted. Passing another
    // playerId yields a properly signed answer meant for someone else.
    static std::string Signed(std::string_view status, std::vector<std::string> payload, std::int64_t playerId = 42) {
        return services::wire::SignedAnswer(playerId, status, "6", payload, 1'800'000'000, kKey);
    }

    engine::Ref<ServerScript> server;
};

// The payload of an item purchase is the new silver, the new gold and the item counts by position,
// so 0;0;0;0;0;0;4 sets item 6 to 4. These are totals, not additions.
TEST_F(PurchaseAnswerTest, OnlyAnAcceptedAnswerWithItsDigestChangesTheHoldings) {
    std::string good = Signed("0", {"900", "2.5", "0;0;0;0;0;0;4"});
    struct Case {
        std::string answer;
        const char* why;
    };
    // The payload is altered after signing and keeps its length, so only the digest can tell the
    // difference.
    std::string tampered = good;
    tampered.replace(tampered.find("900"), 3, "999");
    // The malformed silver row is signed correctly and therefore gets past the digest; the
    // unreadable number alone must stop it from changing the holdings.
    for (const Case& c : {Case{Signed("1", {"900", "2.5", "0;0;0;0;0;0;4"}), "refused"},
                          {tampered, "payload changed"},
                          {Signed("0", {"900", "2.5", "0;0;0;0;0;0;4"}, 43), "another player"},
                          {Signed("0", {"9x0", "2.5", "1"}), "malformed silver"},
                          {"0^6^900", "too short"}}) {
        inventory->BuyItemDone(c.answer);
        EXPECT_EQ(profile->playerMoney, 10) << c.why;
        EXPECT_EQ(profile->inventarItems[6], 0) << c.why;
        // Drains the log without checking how many errors each case left.
        TakeErrors();
    }

    inventory->BuyItemDone(good);
    EXPECT_EQ(profile->playerMoney, 900);
    EXPECT_FLOAT_EQ(profile->playerMoney3, 2.5f);
    EXPECT_EQ(profile->inventarItems[6], 4);
    EXPECT_EQ(server->UnixTime(), 1'800'000'000);
    // Field 0 and field 1 are not covered by the digest.
    std::string retagged = good;
    retagged.replace(0, 3, "0^7");
    // Item 6 already holds 4 from the answer before. Without this reset the next check would pass
    // even if the retagged answer were ignored.
    profile->inventarItems[6] = 0;
    inventory->BuyItemDone(retagged);
    EXPECT_EQ(profile->inventarItems[6], 4);
}

// The new counts have to be compared with the held ones before they overwrite them. Item 2 is held
// once and comes back as 1, so it is not reported; item 6 goes from 0 to 4 and is.
TEST_F(PurchaseAnswerTest, APurchaseReportsEachItemWhoseCountChanged) {
    std::vector<std::string> events;
    // The listener writes into events by reference. Since events is declared first it is destroyed
    // last, so the subscription never outlives it.
    engine::Subscription listening = engine::ListenToLog([&](engine::LogLevel, std::string_view line) {
        if (line.starts_with("analytics (mobile): buy_item")) events.emplace_back(line);
    });
    profile->inventarItems[2] = 1;
    inventory->BuyItemDone(Signed("0", {"900", "2.5", "0;0;1;0;0;0;4"}));
    EXPECT_THAT(events, ElementsAre(R"(analytics (mobile): buy_item {"item_6":4})"));
    inventory->BuyItemDone(Signed("0", {"800", "2.5", "0;0;1;0;0;0;4"}));
    EXPECT_THAT(events, SizeIs(1)) << "an unchanged count was reported";
}

// These answers carry no digest: a status, a second field and then the value. A missing value, a
// status other than 0 or an unreadable status leaves the profile as it was.
TEST_F(PurchaseAnswerTest, PlainAnswersSetSilverAndCounts) {
    inventory->GoldToMoneyDone("0^5^750");
    EXPECT_EQ(profile->playerMoney, 750);
    inventory->GoldToMoneyDone("0^5");
    EXPECT_EQ(profile->playerMoney, 750);

    inventory->AddItemDone("1^0^5;5");
    EXPECT_EQ(profile->inventarItems[0], 0);
    // Builds 200 counts, more than the 160 slots of the item table. Those that fit are stored, up
    // to slot 159, and the surplus must not be written past the end.
    std::string longer = "1;2";
    for (int i = 2; i < 200; ++i) longer += ";9";
    inventory->AddItemDone("0^0^" + longer);
    EXPECT_EQ(profile->inventarItems[1], 2);
    EXPECT_EQ(profile->inventarItems[159], 9);
    // Item 0 keeps the 1 it got from the long list.
    inventory->AddItemDone("x^0^5");
    EXPECT_EQ(profile->inventarItems[0], 1);
    EXPECT_THAT(TakeErrors(), SizeIs(2));
}

// The server states expiries in Unix time, while the profile keeps them on the game clock, so each
// becomes clock + (expiry - server time). With the server at 1,800,000,000, an expiry 3600 later
// is stored as clock + 3600. The value 1 means no end and becomes clock + 10,000,000.
TEST_F(PurchaseAnswerTest, AWeaponAnswerTurnsServerExpiriesIntoGameClockTime) {
    RunSeconds(50);
    auto clock = static_cast<std::int64_t>(engine::Time::unscaledNow());
    std::int64_t server = 1'800'000'000;
    // The payload is the new silver, the new key count and the expiries by weapon id. The signing
    // time is the moment from which the remaining time is measured.
    auto answer = [&](std::string expiries) {
        return services::wire::SignedAnswer(42, "0", "27", std::vector<std::string>{"300", "6", expiries}, server,
                                            kKey);
    };
    // An old value that the answer must replace, not extend.
    profile->inventarWeaponsExpireTime[2] = 5;
    inventory->BuyWeaponDone(answer("1;0;" + std::to_string(server + 3600)));
    auto& expiry = profile->inventarWeaponsExpireTime;
    EXPECT_EQ(expiry[0], clock + 10'000'000);
    EXPECT_LE(expiry[1], 0);
    EXPECT_EQ(expiry[2], clock + 3600);
    EXPECT_EQ(profile->playerMoney, 300);
    EXPECT_EQ(profile->inventarItems[105], 6);  // the key item

    // The unreadable x is treated as 0 and converted like the rest: clock + 0 - 1,800,000,000,
    // which lies far below zero.
    inventory->BuyWeaponDone(answer("1;x;1"));
    EXPECT_EQ(expiry[1], clock - server);
    EXPECT_THAT(TakeErrors(), SizeIs(2));
}

// The payload is the key count and the end of VIP in Unix time. The end lies 600 seconds after the
// signing time, so at 10 seconds on the game clock it is stored as about 610.
TEST_F(PurchaseAnswerTest, VIPEndsOnTheGameClock) {
    RunSeconds(10);
    std::int64_t server = 1'800'000'000;
    auto answer = [&](std::string keys) {
        return services::wire::SignedAnswer(42, "0", "23", std::vector<std::string>{keys, std::to_string(server + 600)},
                                            server, kKey);
    };
    inventory->onBuyVIP(answer("3"));
    EXPECT_FLOAT_EQ(profile->vipEnd, static_cast<float>(engine::Time::unscaledNow() + 600));
    EXPECT_EQ(profile->inventarItems[105], 3);
    // An unreadable key count is logged and leaves the 3 keys in place.
    inventory->onBuyVIP(answer("x"));
    EXPECT_EQ(profile->inventarItems[105], 3);
    EXPECT_THAT(TakeErrors(), SizeIs(1));
}

TEST_F(PurchaseAnswerTest, ASpecialItemAnswerIsRefusedOrDroppedWhole) {
    // Here the digest is made over the player id and the whole body, so the status and the tag are
    // covered too, unlike in the answers that Signed makes.
    auto answer = [](std::string body, std::int64_t playerId = 42) {
        return body + services::wire::KeyedDigest(std::to_string(playerId) + body, kKey);
    };
    std::string body = "0^28^500^3.5^AAB;1800000000^";
    // In order: a refusal with a valid digest, an answer for player 43, one that lost its first
    // character, and one too short to hold a digest.
    for (std::string bad :
         {answer("1^28^500^3.5^AAB;1800000000^"), answer(body, 43), answer(body).substr(1), std::string("short")}) {
        inventory->BuySpecItemDone(bad);
        // Silver comes early in the body and the special items late, so checking both shows that a
        // bad answer is not applied in part.
        EXPECT_EQ(profile->playerMoney, 10) << bad;
        EXPECT_EQ(profile->inventarSpecItems[1], 0) << bad;
    }
    EXPECT_THAT(TakeErrors(), SizeIs(3));  // a refusal is no error

    inventory->BuySpecItemDone(answer(body));
    EXPECT_EQ(profile->playerMoney, 500);
    EXPECT_FLOAT_EQ(profile->playerMoney3, 3.5f);
    EXPECT_EQ(profile->inventarSpecItems[0], 1);
    // Special items keep their end in server Unix time; it is not moved to the game clock as
    // weapon expiries are.
    EXPECT_EQ(profile->inventarSpecItems[1], 1'800'000'000);
}

// The first answer has items (i) and skins (s) but no weapons (w), so item 6 stays at 2 and skin 0
// at 0, while the time, the money and the cx list still apply. The second one has both i and w,
// and its counts are taken over.
TEST_F(PurchaseAnswerTest, APackAppliesCountsOnlyWithItemsAndWeaponsTogether) {
    profile->inventarItems[6] = 2;
    profile->playerHasSkins[0] = 0;
    inventory->CbBuyPackDone(R"({"t": "1800000000", "m1": 1500, "m3": "2.5", "i": [0, 0, 0, 0, 0, 0, 9],
                               "s": [1], "cx": "i8;4"})");
    EXPECT_EQ(server->UnixTime(), 1'800'000'000);
    EXPECT_EQ(profile->playerMoney, 1500);
    EXPECT_FLOAT_EQ(profile->playerMoney3, 2.5f);
    EXPECT_EQ(profile->inventarItems[6], 2);
    EXPECT_EQ(profile->playerHasSkins[0], 0);
    EXPECT_EQ(profile->inventarItems[8], 4);

    // The unreadable entry in c costs one error and does not hold back the other tables.
    inventory->CbBuyPackDone(R"({"i": [0, 0, 0, 0, 0, 0, 9], "w": [1], "s": [1], "c": ["x"]})");
    EXPECT_EQ(profile->inventarItems[6], 9);
    EXPECT_GT(profile->inventarWeaponsExpireTime[0], 1);
    EXPECT_EQ(profile->playerHasSkins[0], 1);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("\"c\"")));

    // The valid 5 at the front of this list must not reach item 0. The two calls after it pass
    // JSON that is not an object, and empty text.
    inventory->CbBuyPackDone(R"({"i": [5, "5"], "w": []})");
    EXPECT_EQ(profile->inventarItems[0], 0);
    inventory->CbBuyPackDone("[1, 2]");
    inventory->CbBuyPackDone("");
    EXPECT_THAT(TakeErrors(), SizeIs(2));
}

/// A small catalogue of its own: weapon 7 melee with skin 1, weapon 8 at level 5, items 0 to 3 on page 1;
/// character 0 wears skins 0 and 1, characters 1 and 2 bring the bottle with skins 1 and 2 (two pieces).
class RulesTest : public SceneTest {
protected:
    RulesTest() {
        engine::Ref<engine::Object> app = engine::Object::Create("App");
        profile = app->Add<GameParamsScript>();
        profile->Init();
        engine::Ref<engine::Object> holder = engine::Object::Create("Inventory", app);
        // The holder stays inactive while the script is added and its tables are filled, and is
        // activated last, so that whatever the script does on activation finds the complete
        // catalogue.
        holder->SetActive(false);
        inventory = holder->Add<InventoryScript>();
        for (int id = 0; id < 20; ++id) {
            auto weapon = std::make_shared<WeaponParamsObj>();
            weapon->weaponGroup = id == 7 || id == 16 ? WeaponGroup::Melee : WeaponGroup::Assault;
            weapon->needLevel = id == 8 ? 5 : 0;
            inventory->weaponParams.push_back(weapon);
        }
        for (int id = 0; id < 3; ++id) {
            auto skin = std::make_shared<WSkinDescObj>();
            skin->weapon = 7;
            skin->group = id == 2 ? WeaponUpgradeGroup::Dec : WeaponUpgradeGroup::Skin;
            inventory->weaponSkins.push_back(skin);
        }
        // Only item 1 needs a level, which makes it the one that can block the items behind it.
        for (int level : {0, 3, 0, 0}) {
            auto item = std::make_shared<ItemDescObj>();
            item->page = 1;
            item->needLevel = level;
            inventory->itemDesc.push_back(item);
        }
        for (int id = 0; id < 3; ++id) {
            auto skin = std::make_shared<SkinDescObj>();
            skin->needCount = id == 2 ? 2 : 1;
            inventory->skins.push_back(skin);
            auto character = std::make_shared<CharDescObj>();
            character->setPerk = id == 0 ? CharDescObj::CharPerk::None : CharDescObj::CharPerk::WeaponBottle;
            if (id > 0) character->skins.push_back(skin);
            inventory->chars.push_back(character);
        }
        // Set after the loop because skin 1 does not exist yet while character 0 is being built.
        // Skin 1 ends up shared by characters 0 and 1.
        inventory->chars[0]->skins = {inventory->skins[0], inventory->skins[1]};
        holder->SetActive(true);
    }

    engine::Ref<GameParamsScript> profile;
    engine::Ref<InventoryScript> inventory;
};

// Weapons 16 and 18 are open from the start, 16 even though it is a melee weapon without a skin.
// Ids outside the 20 rows, such as -1 and 40, are never available.
TEST_F(RulesTest, WeaponsOpenByStarterLevelSkinOrAllGuns) {
    EXPECT_TRUE(inventory->IsWeaponAvailable(18));
    EXPECT_TRUE(inventory->IsWeaponAvailable(16));
    EXPECT_FALSE(inventory->IsWeaponAvailable(8));
    EXPECT_FALSE(inventory->IsWeaponAvailable(7));
    EXPECT_FALSE(inventory->IsWeaponAvailable(-1));
    EXPECT_FALSE(inventory->IsWeaponAvailable(40));

    // The level index counts from zero, so 4 means level 5, which is what weapon 8 needs.
    profile->playerLevelIndex = 4;
    EXPECT_TRUE(inventory->IsWeaponAvailable(8));
    EXPECT_FALSE(inventory->IsWeaponAvailable(7));  // a melee weapon needs a skin, whatever the level
    inventory->allWeaponSkins()->SetOwnedFor(2, 7, 1);
    EXPECT_FALSE(inventory->IsWeaponAvailable(7));  // a charm is no skin
    inventory->allWeaponSkins()->SetOwnedFor(1, 7, 1);
    EXPECT_TRUE(inventory->IsWeaponAvailable(7));

    profile->playerLevelIndex = 0;
    // The first special item opens weapon 8 again at the lowest level, but it cannot open id 40,
    // which has no row.
    profile->inventarSpecItems[0] = 1;
    EXPECT_TRUE(inventory->IsWeaponAvailable(8));
    EXPECT_FALSE(inventory->IsWeaponAvailable(40));
    // A melee weapon cannot be dropped, even when the player may use it.
    EXPECT_FALSE(inventory->CanDropWeapon(7));
    EXPECT_TRUE(inventory->CanDropWeapon(8));
    EXPECT_FALSE(inventory->CanDropWeapon(-1));
}

// needUnlock tells whether an earlier item on the same page is still closed; the item's own level
// is a separate matter. Item 1 needs level 3 but follows the open item 0, so it gives false, while
// item 2 waits for item 1.
TEST_F(RulesTest, ItemsOfAPageOpenInOrder) {
    EXPECT_TRUE(inventory->canBuy({Type::Items, 0}));
    EXPECT_FALSE(inventory->canBuy({Type::Items, 1}));
    EXPECT_FALSE(inventory->canBuy({Type::Items, 9}));
    EXPECT_FALSE(inventory->needUnlock({Type::Items, 1}));
    EXPECT_TRUE(inventory->needUnlock({Type::Items, 2}));
    EXPECT_EQ(inventory->needLevel({Type::Items, 1}), 3);
    EXPECT_EQ(inventory->needLevel({Type::Weapons, 8}), 5);
    EXPECT_EQ(inventory->needLevel({Type::Items, 99}), 0);
    // A hidden item is skipped in the order, so it no longer blocks item 2.
    inventory->itemDesc[1]->hidden = true;
    EXPECT_FALSE(inventory->needUnlock({Type::Items, 2}));
    inventory->itemDesc[1]->hidden = false;
    profile->playerLevelIndex = 2;
    EXPECT_FALSE(inventory->needUnlock({Type::Items, 3}));
}

// Weapons 8 and 7 are not available here, so the first three slots fall back to weapons 5, 0 and
// 16, chosen by slot. Of the three grenades the first stays and the others become NONE. Weapon 8
// in the last slot is left as it is.
TEST_F(RulesTest, QuickSlotsLoseRepeatsAndUnavailableWeapons) {
    FastInventar grenade{Type::Items, 2};
    std::vector<FastInventar> slots{
        {Type::Weapons, 8}, {Type::Weapons, 8}, {Type::Weapons, 7}, grenade, grenade, grenade, {Type::Weapons, 8}};
    inventory->ScanClearFI(slots, true);
    EXPECT_THAT(slots, ElementsAre(FastInventar(Type::Weapons, 5), FastInventar(Type::Weapons, 0),
                                   FastInventar(Type::Weapons, 16), grenade, FastInventar::NONE, FastInventar::NONE,
                                   FastInventar(Type::Weapons, 8)));
    // A list shorter than the three weapon slots is repaired without being made longer.
    std::vector<FastInventar> few{{Type::Weapons, 8}};
    inventory->ScanClearFI(few, true);
    EXPECT_THAT(few, ElementsAre(FastInventar(Type::Weapons, 5)));

    // Each call clears at most one copy, the first it finds, and returns false; true means that no
    // copy was left. With copies in slots 2 and 7 it takes a third call to get true.
    std::vector<FastInventar> held(10, FastInventar::NONE);
    held[2] = held[7] = grenade;
    EXPECT_FALSE(InventoryScript::clearDublicate(grenade, held));
    EXPECT_EQ(held[2], FastInventar::NONE);
    EXPECT_EQ(held[7], grenade);
    EXPECT_FALSE(InventoryScript::clearDublicate(grenade, held));
    EXPECT_TRUE(InventoryScript::clearDublicate(grenade, held));
}

// Before a battle each grenade item's thrown object takes the damage of its item; an object of another kind of
// item keeps its own.
TEST_F(RulesTest, GrenadeObjectsTakeTheirItemsDamage) {
    // Both kinds of item get an object with a MagicGrenade, so the type of the item is the only
    // thing that can make the difference.
    auto grenadeOf = [](int number, bool isGrenade) {
        std::shared_ptr<ItemDescObj> item;
        if (isGrenade) {
            auto grenade = std::make_shared<GrenadeItemDesc>();
            grenade->damage = 90;
            grenade->damageType = 7;
            item = grenade;
        } else {
            item = std::make_shared<ItemDescObj>();
        }
        item->go = engine::Object::Create("item" + std::to_string(number));
        item->go->Add<MagicGrenade>();
        return item;
    };
    // The fixture already holds items 0 to 3, so these two land at indexes 4 and 5.
    inventory->itemDesc.push_back(grenadeOf(4, true));
    inventory->itemDesc.push_back(grenadeOf(5, false));
    engine::Ref<MagicGrenade> prepared = inventory->itemDesc[4]->go->Get<MagicGrenade>();
    engine::Ref<MagicGrenade> other = inventory->itemDesc[5]->go->Get<MagicGrenade>();
    const float ownDamage = other->damage;
    // Velk::RM is shared between tests, so its item objects are cleared before and after to keep
    // entries from passing from one test to the next.
    Velk::RM.gameItemsGO.Clear();
    inventory->PrepareItems();
    EXPECT_EQ(prepared->damage, 90);
    EXPECT_EQ(prepared->damageType, static_cast<WeaponType>(7));
    EXPECT_EQ(other->damage, ownDamage);
    Velk::RM.gameItemsGO.Clear();
}

// The bottle is weapon 60. PostProcess grants it once a skin of a bottle character has reached its
// needCount. Skin 0 belongs to a character without that perk and brings nothing, and losing the
// skin later does not take the bottle back.
TEST_F(RulesTest, ABottleCharacterSkinBringsTheBottle) {
    auto& bottle = profile->inventarWeaponsExpireTime[60];
    profile->playerHasSkins[0] = 1;
    profile->playerHasSkins[2] = 1;  // one of two pieces
    data::PlayerChars::PostProcess();
    EXPECT_EQ(bottle, 0);
    profile->playerHasSkins[2] = 2;
    data::PlayerChars::PostProcess();
    EXPECT_EQ(bottle, static_cast<std::int64_t>(engine::Time::unscaledNow()) + 10'000'000);
    profile->playerHasSkins[2] = 0;
    data::PlayerChars::PostProcess();
    EXPECT_GT(bottle, 0);

    // A skin that the character can wear is returned as it is, even if the player does not own it.
    // Otherwise the character's first skin is returned, such as 2 for character 2, and -1 for an
    // unknown character.
    EXPECT_EQ(data::PlayerChars::ValidateCharSkin(0, 1), 1);
    EXPECT_EQ(data::PlayerChars::ValidateCharSkin(0, 2), 0);
    EXPECT_EQ(data::PlayerChars::ValidateCharSkin(2, 0), 2);
    EXPECT_EQ(data::PlayerChars::ValidateCharSkin(7, 0), -1);
}

TEST_F(InventoryTest, AWeaponsRarityIsRaisedByARarerSkinAndNeverLowered) {
    const engine::Color standard = engine::kWhite, rare{0, 0, 1, 1}, epic{1, 0, 1, 1};
    inventory->rareColorsConfig = {
        {RareType::Standart, standard, "s"}, {RareType::Rare, rare, "r"}, {RareType::Epic, epic, "e"}};
    inventory->weaponParams[5]->rareType = RareType::Rare;
    const auto& skins = inventory->allWeaponSkins()->all();
    ASSERT_GE(skins.size(), 3u);
    skins[1]->rareType = RareType::Epic;
    skins[2]->rareType = RareType::Standart;
    const FastInventar rifle(Type::Weapons, 5);

    // The rifle is Rare by itself. With the Epic skin 1 it shows the epic colour, but only when
    // the second argument asks for the skin to count; with the Standart skin 2 it stays rare.
    profile->weaponsCurrentSkin[5][0] = 1;
    EXPECT_EQ(inventory->getRareColorByFI(rifle, true), epic);
    EXPECT_EQ(inventory->getRareColorByFI(rifle, false), rare);
    profile->weaponsCurrentSkin[5][0] = 2;
    EXPECT_EQ(inventory->getRareColorByFI(rifle, true), rare);
    // Items without a rarity of their own and unknown ids fall back to the standard colour.
    EXPECT_EQ(inventory->getRareColorByFI(FastInventar(Type::Items, 0), true), standard);
    EXPECT_EQ(inventory->getRareColorByFI(FastInventar(Type::Weapons, 999), true), standard);
}

TEST_F(InventoryTest, TheWskinCommandGivesASkinThePlayersOwnPicture) {
    const int skin = 1;
    // Two by two pixels of four bytes each make the 16 bytes.
    std::string png = bake::EncodePng({2, 2}, std::vector<std::uint8_t>(16, 90));
    // The content is PNG despite the .jpg name, so the picture has to be recognised by its data.
    // The temporary stream closes at the end of this statement, which puts the file on disk before
    // the command is sent.
    std::ofstream(engine::DataFolder() / "w1.jpg", std::ios::binary) << png;
    Velk::SendMonoMessage(
        "CMD_wskin", {engine::Value(engine::Array{engine::Value("wskin"), engine::Value("1"), engine::Value("1")})});
    ASSERT_TRUE(inventory->allWeaponSkins()->all()[skin]->useUserTexture);
    std::shared_ptr<engine::Material> material = ResourceManager::getWeaponSkin(skin);
    ASSERT_TRUE(material);
    ASSERT_TRUE(material->texture());
    EXPECT_EQ(material->texture()->size(), engine::Vec2Int(2, 2));

    // A skin without its file, and an id beyond the registry, are logged.
    Velk::SendMonoMessage(
        "CMD_wskin", {engine::Value(engine::Array{engine::Value("wskin"), engine::Value("2"), engine::Value("1")})});
    EXPECT_FALSE(ResourceManager::getWeaponSkin(2));
    Velk::SendMonoMessage(
        "CMD_wskin",
        {engine::Value(engine::Array{engine::Value("wskin"), engine::Value("99999"), engine::Value("1")})});
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("There is no picture"), HasSubstr("no weapon skin 99999")));
}

}  // namespace
}  // namespace velk
