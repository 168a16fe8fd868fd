/*
 * Checks how the shop's products are made from the profile's price tables and the parsed packs:
 * their ids, price texts, titles and number codes. The tests load a small text table, set the rows
 * or packs they need, and then compare the results of the catalogue functions. The text table and
 * the pack list are static, so each test loads its own texts and the pack test clears its packs at
 * the end.
 */
#include "game/platform/store_catalogue.h"

#include "engine/base/bytes.h"
#include "engine/base/json.h"
#include "engine/scene/object.h"
#include "game/backend/game_params_script.h"
#include "game/core/text/localize.h"
#include "game/economy/pack_box.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

class StoreCatalogueTest : public SceneTest {
protected:
    StoreCatalogueTest() { profile = engine::Object::Create("profile")->Add<GameParamsScript>(); }

    engine::Ref<GameParamsScript> profile;
};

TEST_F(StoreCatalogueTest, TheBankRowsArePricedInYuanAndVipOffersAreListedWithoutAPrice) {
    Localize::table().Load(engine::AsBytes("en_US\nqd_gold;gold\nqd_silver;silver\nui_store_price;{0} CNY\n"));
    // The first number is the price, the second goes into the id and the last into the title:
    // "6.00 CNY", "60.gold.coins" and "600 gold".
    profile->exchangeSpec[0] = {6, 60, 0, 600};
    // A fraction keeps its shortest form in the id, "2.5", but two decimals in the price text,
    // "6.50 CNY".
    profile->exchangeSpec[1] = {6.5f, 2.5f, 0, 25};
    EXPECT_EQ(BankProductId(*profile, 0, false), "60.gold.coins");
    EXPECT_EQ(BankProductId(*profile, 0, true), "60.gold.offer");
    EXPECT_EQ(BankProductId(*profile, 1, false), "2.5.gold.coins");

    std::vector<std::string> ids = CatalogueProductIds(*profile);
    // One id for each exchange row and each VIP price; this test loads no packs.
    ASSERT_EQ(ids.size(), profile->exchangeSpec.size() + profile->vipPrice.size());
    EXPECT_EQ(ids.front(), "60.gold.coins");
    EXPECT_EQ(ids.back(), "2.vip");

    std::vector<StoreProduct> priced = BuildPrices(*profile);
    // The VIP ids are in the catalogue but get no priced entry, so this list is shorter than the
    // ids.
    ASSERT_EQ(priced.size(), profile->exchangeSpec.size());
    EXPECT_EQ(priced[0].id, "60.gold.coins");
    EXPECT_EQ(priced[0].priceText, "6.00 CNY");
    EXPECT_EQ(priced[0].price, 6);
    EXPECT_EQ(priced[0].currency, "CNY");
    EXPECT_EQ(priced[0].title, "600 gold");  // the row's total, in gold
    EXPECT_EQ(priced[1].priceText, "6.50 CNY");
    EXPECT_TRUE(std::ranges::none_of(priced, [](const StoreProduct& product) { return product.id.ends_with(".vip"); }));
}

TEST_F(StoreCatalogueTest, APackIsPricedByItsOwnNumberAndTitledByItsTextOrItsOnlyThing) {
    // Only pack 7 has a title text of its own, and only item 0 has a name. The other packs must
    // find their title another way or fall back to "Pack".
    Localize::table().Load(
        engine::AsBytes("en_US\nqd_gold;gold\nqd_silver;silver\nui_store_price;{0} CNY\nst_pack;Pack\n"
                        "st_packDesc;A bundle\n7_pack;Summer crate\nweaponNames[0];Pistol\n"
                        "weaponNames[1];Rifle\ngameItemsNames[0];Medkit\nskinName[0];Diver\n"));
    std::string packs = "[";
    auto add = [&packs](int id, std::string_view value, int price) {
        packs += fmt::format(R"({}{{"id": "{}", "price": {}, "value": "{}", "order": 0, "type": 0, "icon": null,
                                 "other": "f0;g0"}})",
                             packs.size() > 1 ? "," : "", id, price, value);
    };
    add(7, "w0;1", 30);
    add(8, "*0;500", 6);
    add(9, "w0;1;w1;1", 12);
    add(10, "w1;1", 12);
    add(11, "i0;5", 3);
    add(12, "i99;1", 3);  // past the item names
    add(13, "$0;1500", 1);
    add(14, "k0;1", 1);
    // The value pairs a kind and index with a count: "*0;500" is titled "500 gold" and "w1;1" is
    // titled "Rifle". Two things, as in pack 9, have no single name and give the general title.
    ASSERT_TRUE(data::PackBox::parse(engine::ParseJson(packs + "]").value()));

    std::vector<StoreProduct> priced = BuildPrices(*profile);
    ASSERT_EQ(priced.size(), profile->exchangeSpec.size() + 8);
    struct Case {
        std::string id;
        std::string title;
    };
    const Case cases[] = {
        {"7.pack", "Summer crate"}, {"8.pack", "500 gold"}, {"9.pack", "Pack"},         {"10.pack", "Rifle"},
        {"11.pack", "Medkit"},      {"12.pack", "Pack"},    {"13.pack", "1500 silver"}, {"14.pack", "Diver"},
    };
    for (const Case& c : cases) {
        auto found = std::ranges::find(priced, c.id, &StoreProduct::id);
        // Must stop the test here, because the lines below read through the iterator.
        ASSERT_NE(found, priced.end()) << c.id;
        EXPECT_EQ(found->title, c.title) << c.id;
        EXPECT_EQ(found->description, "A bundle");
        EXPECT_EQ(found->currency, "CNY");
    }
    auto first = std::ranges::find(priced, std::string("7.pack"), &StoreProduct::id);
    EXPECT_EQ(first->priceText, "30.00 CNY");
    EXPECT_EQ(first->price, 30);
    // 7 * 256 + 1 = 1793: the pack's number above the kind of packs.
    EXPECT_EQ(EncodeCn1Id(first->id), "1793");
    data::PackBox::Reset();
}

TEST(StoreCodeTest, TheNumberGoesAboveTheKind) {
    struct Case {
        const char* id;
        const char* code;
    };
    // The code is the number times 256 plus the kind: 60 * 256 + 2 = 15362 and 2 * 256 + 3 = 515.
    // An unreadable number counts as 0, so "x.pack" gives 1, and so does an empty id. Coins and
    // offer share a code, which means the code alone cannot tell them apart.
    for (const Case& test : {Case{"7.pack", "1793"}, Case{"60.gold.coins", "15362"}, Case{"2.vip", "515"},
                             Case{"x.pack", "1"}, Case{"", "1"}, Case{"60.gold.offer", "15362"}}) {
        EXPECT_EQ(EncodeCn1Id(test.id), test.code) << test.id;
    }
    EXPECT_EQ(ShortestDecimal(60), "60");
    // The shortest text that reads back as the same float; widened to double, the value would show
    // digits such as 0.100000001.
    EXPECT_EQ(ShortestDecimal(0.1f), "0.1");
}

}  // namespace
}  // namespace velk
