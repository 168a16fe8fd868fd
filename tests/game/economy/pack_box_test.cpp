/*
 * Checks how packs and offers are read from JSON, which of them are then offered, and which
 * product ids the store catalogue makes of them. PackBox and OfferBox are static, so OfferBox is
 * reset before a test reads offers into it. A pack offer names its pack by number, which is why
 * packs are parsed first. What the lists show depends on the owned weapons, level and registration
 * time in the profile, and on packs already sold.
 */
#include "game/economy/pack_box.h"

#include "engine/base/clock.h"
#include "engine/base/json.h"
#include "engine/scene/object.h"
#include "game/backend/game_params_script.h"
#include "game/economy/offer_box.h"
#include "game/platform/store_catalogue.h"
#include "tests/support/scene_test.h"

namespace velk::data {
namespace {

// Text that does not parse is recorded as a failure and becomes an empty value, so the caller
// never touches an empty optional.
engine::Value Json(std::string_view text) {
    std::optional<engine::Value> value = engine::ParseJson(text);
    EXPECT_TRUE(value) << text;
    return value.value_or(engine::Value());
}

// value lists things and counts in turn, as in "w5;1;i12;3". The doubled braces are literal ones
// to fmt.
std::string Pack(int id, int type, std::string_view value, int order = 0, int price = 199) {
    return fmt::format(R"({{"id": "{}", "price": {}, "value": "{}", "order": {}, "type": {}, "icon": null,
                           "other": "f0;g0"}})",
                       id, price, value, order, type);
}

class PackBoxTest : public SceneTest {
protected:
    PackBoxTest() {
        app = engine::Object::Create("app");
        profile = app->Add<GameParamsScript>();
        profile->Init();
        // An hour since registration leaves a starter pack of type 128 still on offer.
        profile->registerTime = static_cast<std::int64_t>(engine::Clock::Unix()) - 3600;
    }

    bool Parse(std::initializer_list<std::string> packs) {
        std::string text = "[";
        for (const std::string& pack : packs) text += (text.size() > 1 ? "," : "") + pack;
        return PackBox::parse(Json(text + "]"));
    }

    std::vector<int> Listed() {
        std::vector<int> ids;
        for (const PackInfo& pack : PackBox::list(std::nullopt, true)) ids.push_back(pack.id);
        return ids;
    }

    engine::Ref<engine::Object> app;
    engine::Ref<GameParamsScript> profile;
};

// "w5;1;i12;3;s2" gives weapon 5 once and item 12 three times; the trailing s2 adds neither a
// thing nor a count.
TEST_F(PackBoxTest, ReadsThingsAndMarksItemsSoldByAPack) {
    ASSERT_TRUE(Parse({Pack(1, 0, "w5;1;i12;3;s2"), Pack(2, 2, "i12;1"), Pack(3, 2, "i13;3")}));
    const PackInfo& first = PackBox::packs()[0];
    EXPECT_EQ(first.items, (std::vector<FastInventar>{{InventarType::Weapons, 5}, {InventarType::Items, 12}}));
    EXPECT_EQ(first.cnt, (std::vector<int>{1, 3}));
    EXPECT_TRUE(first.feature && first.isScpecial);
    // Pack 2, with one of item 12, gives that item its price of 199; pack 3, with three of item
    // 13, gives none.
    EXPECT_EQ(profile->inventarItemPrice1[12], (PriceValue{199, true}));
    EXPECT_EQ(profile->inventarItemPrice1[13], PriceValue{});
    // The kind counts as much as the number: weapon 12 and gold are in no pack of items.
    EXPECT_EQ(PackBox::FindPackOfItem({InventarType::Items, 12}).id, 2);
    EXPECT_EQ(PackBox::FindPackOfItem({InventarType::Weapons, 12}).id, 0);
    EXPECT_EQ(PackBox::FindPackOfItem({InventarType::Coin, 12}).id, 0);
    // An unknown number yields a pack whose id is 0.
    EXPECT_EQ(PackBox::FindPack(9).id, 0);

    // A price that does not read fails the whole answer: the three packs from before stay, and one
    // error is reported.
    EXPECT_FALSE(PackBox::parse(Json(R"([{"id": 1, "price": "x", "value": ""}])")));
    EXPECT_EQ(PackBox::packs().size(), 3u);
    EXPECT_EQ(TakeErrors().size(), 1u);
}

TEST_F(PackBoxTest, OwnedThingsAndLevelsHidePacksAndOrderSorts) {
    ASSERT_TRUE(Parse({Pack(1, 0, "w5;1", 5), Pack(2, 3, "w0;1", 9), Pack(3, 1, "w5;1", 1), Pack(4, 128, "w7;1", 2),
                       Pack(5, 128, "i7;1", 3)}));
    // Higher order comes first: 9, 5, 2, 1. Pack 5, of type 128 like pack 4 but with an item in
    // place of a weapon, is not listed.
    EXPECT_EQ(Listed(), (std::vector<int>{2, 1, 4, 3}));
    profile->inventarWeaponsExpireTime[5] = 100;
    profile->playerLevelIndex = 15;
    // Pack 1 goes because weapon 5 is owned, yet pack 3 of type 1 with the same weapon stays. Pack
    // 2 goes at level index 15 and is back at 14.
    EXPECT_EQ(Listed(), (std::vector<int>{4, 3}));
    profile->inventarWeaponsExpireTime[5] = 0;
    profile->playerLevelIndex = 14;
    profile->registerTime -= 2 * 86400;
    // Two more days since registration have put pack 4 past its time.
    EXPECT_EQ(Listed(), (std::vector<int>{2, 1, 3}));
    // Registered before the earliest start: the starter pack's day is long over.
    profile->registerTime = PackBox::STARTER_MINTIME - 7 * 86400;
    EXPECT_FALSE(PackBox::ValidateStartePack(PackBox::FindPack(4)));
    // Without a store product, a list of types shows nothing.
    EXPECT_TRUE(PackBox::list(true).empty());
}

TEST_F(PackBoxTest, OffersSpreadTheirParametersIntoTheSharedTables) {
    OfferBox::Reset();
    ASSERT_TRUE(Parse({Pack(12, 0, "w1;1;w2;1;w3;1")}));
    std::string expire = "2030-01-01 00:00:00";
    ASSERT_TRUE(OfferBox::init(Json(fmt::format(
        R"([{{"type": 1, "id": 3, "expire": "{0}", "params": "w7=0.3,i2,x9"}},
            {{"type": "2", "id": "x", "expire": "{0}", "params": "b3,b5"}},
            {{"type": 3, "id": 4, "expire": "{0}", "params": "anything"}},
            {{"type": 4, "id": 5, "expire": "{0}", "params": "12;30;60"}},
            {{"type": 0, "id": 6, "expire": "{0}", "params": null}}])",
        expire))));
    // w7=0.3 stores the share given, i2 without one gets 0.5, and x9 is dropped without failing
    // the offer.
    EXPECT_EQ(OfferBox::weapons, (std::map<int, float>{{7, 0.3f}}));
    EXPECT_EQ(OfferBox::items, (std::map<int, float>{{2, 0.5f}}));
    EXPECT_EQ(OfferBox::bank, (std::vector<int>{3, 5}));
    EXPECT_TRUE(OfferBox::special.contains("drop"));
    EXPECT_TRUE(OfferBox::DropRunning());
    // The id "x" does not read and becomes 0, but the offer keeps its place; its type is accepted
    // as the string "2".
    EXPECT_EQ(OfferBox::list(false)[1]->id, 0);
    std::shared_ptr<OfferPack> pack = OfferBox::find<OfferPack>();
    ASSERT_TRUE(pack);
    EXPECT_EQ(pack->pack_id, 12);
    EXPECT_EQ(pack->price, (std::array<int, 2>{30, 60}));
    EXPECT_TRUE(pack->contains(4, 2));
    EXPECT_FALSE(pack->contains(-1, 4));
    EXPECT_GT(pack->expireSeconds, 0);

    // A later reading keeps what the first spread; a type it does not know leaves the list as it was.
    ASSERT_TRUE(
        OfferBox::init(Json(fmt::format(R"([{{"type": 1, "id": 3, "expire": "{}", "params": "w8"}}])", expire))));
    EXPECT_EQ(OfferBox::weapons.size(), 2u);
    EXPECT_FALSE(OfferBox::init(Json(fmt::format(R"([{{"type": 9, "id": 3, "expire": "{}"}}])", expire))));
    EXPECT_EQ(OfferBox::list(false).size(), 1u);
    EXPECT_EQ(TakeErrors().size(), 1u);
    // Weapon 8 is the only thing discounted, so once it is owned nothing is left to offer.
    profile->inventarWeaponsExpireTime[8] = 100;
    EXPECT_TRUE(OfferBox::list(true).empty());
}

TEST_F(PackBoxTest, ADropOfferDoublesRewardsUntilItsEndOnly) {
    OfferBox::Reset();
    EXPECT_FALSE(OfferBox::DropRunning());
    engine::Clock::MakeVirtual(1893456000 - 60);  // a minute before 2030
    ASSERT_TRUE(OfferBox::init(Json(R"([{"type": 3, "id": 4, "expire": "2030-01-01 00:00:00", "params": ""}])")));
    EXPECT_TRUE(OfferBox::DropRunning());
    // The clock now stands one second past the end. The mark "drop" is still in special, so it
    // takes DropRunning, and not the mark alone, to tell whether the offer runs.
    engine::Clock::Advance(61);
    EXPECT_TRUE(OfferBox::special.contains("drop"));
    EXPECT_FALSE(OfferBox::DropRunning());
    // A newer list without the offer does not bring it back, nor one whose end has passed.
    ASSERT_TRUE(OfferBox::init(Json(R"([{"type": 3, "id": 5, "expire": "2029-12-31 00:00:00", "params": ""}])")));
    EXPECT_FALSE(OfferBox::DropRunning());
}

TEST_F(PackBoxTest, NothingToOfferIsNeverOffered) {
    ASSERT_TRUE(Parse({Pack(1, 0, "w5;1")}));
    EXPECT_FALSE(PackBox::ValidateType0({}));
    EXPECT_FALSE(PackBox::Validate(PackBox::FindPack(9))) << "an unknown pack";
    OfferBox::Reset();
    // Reading both offers succeeds, and an expiry without a time of day is accepted; it is
    // list(true) that leaves them out.
    ASSERT_TRUE(OfferBox::init(Json(R"([{"type": 4, "id": 1, "expire": "2030-01-01", "params": "9;30;60"},
                                        {"type": 1, "id": 2, "expire": "2030-01-01", "params": "x9"}])")));
    EXPECT_TRUE(OfferBox::list(true).empty()) << "a pack offer of an unknown pack, or a discount of nothing";
    OfferBox::Reset();
}

// Consumables are never owned, so only the granted purchase tells that a one-time pack of them is sold.
TEST_F(PackBoxTest, AOneTimePackOfConsumablesIsNotOfferedOnceSold) {
    ASSERT_TRUE(Parse({Pack(1, 0, "i0;10;i13;3"), Pack(2, 1, "i0;10"), Pack(3, 5, "i0;10")}));
    EXPECT_EQ(Listed(), (std::vector<int>{1, 2, 3}));
    // Marking takes effect for type 0 only: the packs of types 1 and 5 stay on offer, and the
    // unknown 9 changes nothing.
    for (int id : {1, 2, 3, 9}) PackBox::MarkSold(id);
    EXPECT_EQ(Listed(), (std::vector<int>{2, 3})) << "only the one-time pack goes";
    EXPECT_TRUE(PackBox::IsSold(PackBox::FindPack(1)));
    EXPECT_FALSE(PackBox::IsSold(PackBox::FindPack(2)));
    PackBox::Reset();
}

// The first run of digits is replaced wherever the same text occurs: in "$1.49, was 1" it is 1, so
// both ones become 2 while 49 stays. Text without digits comes back as it is.
TEST(X2IntTest, TheFirstRunOfDigitsIsDoubledWhereverItStands) {
    EXPECT_EQ(X2Int("149 coins"), "298 coins");
    EXPECT_EQ(X2Int("$1.49, was 1"), "$2.49, was 2");
    EXPECT_EQ(X2Int("free"), "free");
}

TEST_F(PackBoxTest, TheStoreSellsEveryPackAndTheOfferedBankRows) {
    OfferBox::Reset();
    ASSERT_TRUE(Parse({Pack(12, 1, "i7;1"), Pack(13, 0, "w5;1")}));
    ASSERT_TRUE(OfferBox::init(Json(R"([{"type": 2, "id": 1, "expire": "2030-01-01", "params": "b2"}])")));
    // The offer's b2 points to row 2, whose second number goes into the product id 300.gold.offer,
    // so it must be set before the ids are built.
    profile->exchangeSpec[2][1] = 300;
    std::vector<std::string> ids = CatalogueProductIds(*profile);
    EXPECT_THAT(ids, testing::IsSupersetOf({"12.pack", "13.pack", "300.gold.offer"}));
    OfferBox::Reset();
}

}  // namespace
}  // namespace velk::data
