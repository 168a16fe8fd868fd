#include "game/platform/store_catalogue.h"

#include "engine/scene/object.h"
#include "game/backend/game_params_script.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

class StoreCatalogueTest : public SceneTest {
protected:
    StoreCatalogueTest() { profile = engine::Object::Create("profile")->Add<GameParamsScript>(); }

    engine::Ref<GameParamsScript> profile;
};

TEST_F(StoreCatalogueTest, TheBankRowsArePricedInYuanAndVipOffersAreListedWithoutAPrice) {
    profile->exchangeSpec[0] = {6, 60, 0, 600};
    profile->exchangeSpec[1] = {6.5f, 2.5f, 0, 25};
    EXPECT_EQ(BankProductId(*profile, 0, false), "60.gold.coins");
    EXPECT_EQ(BankProductId(*profile, 0, true), "60.gold.offer");
    EXPECT_EQ(BankProductId(*profile, 1, false), "2.5.gold.coins");

    std::vector<std::string> ids = CatalogueProductIds(*profile);
    ASSERT_EQ(ids.size(), profile->exchangeSpec.size() + profile->vipPrice.size());
    EXPECT_EQ(ids.front(), "60.gold.coins");
    EXPECT_EQ(ids.back(), "2.vip");

    std::vector<StoreProduct> priced = BuildPrices(*profile);
    ASSERT_EQ(priced.size(), profile->exchangeSpec.size());
    EXPECT_EQ(priced[0].id, "60.gold.coins");
    EXPECT_EQ(priced[0].priceText, "6.00 元");
    EXPECT_EQ(priced[0].price, 6);
    EXPECT_EQ(priced[0].currency, "CNY");
    EXPECT_EQ(priced[1].priceText, "6.50 元");
    EXPECT_TRUE(std::ranges::none_of(priced, [](const StoreProduct& product) { return product.id.ends_with(".vip"); }));
}

TEST(StoreCodeTest, TheNumberGoesAboveTheKind) {
    struct Case {
        const char* id;
        const char* code;
    };
    for (const Case& test : {Case{"7.pack", "1793"}, Case{"60.gold.coins", "15362"}, Case{"2.vip", "515"},
                             Case{"x.pack", "1"}, Case{"", "1"}, Case{"60.gold.offer", "15362"}}) {
        EXPECT_EQ(EncodeCn1Id(test.id), test.code) << test.id;
    }
    EXPECT_EQ(ShortestDecimal(60), "60");
    EXPECT_EQ(ShortestDecimal(0.1f), "0.1");
}

}  // namespace
}  // namespace velk
