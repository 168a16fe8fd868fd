/*
 * Exercises the offer tiles of the store, the page that lists them and two text helpers. The
 * fixture fills the player's profile with weapon prices and the static pack and offer boxes with
 * JSON, and these boxes outlive a test, so they are reset around each one. A tile is wired by hand
 * while its object is inactive, gets its offer and is then activated; a frame later its labels and
 * buttons are compared. The page test goes on to mark weapons as owned and checks which tiles stay
 * visible.
 */
#include "game/economy/big_offer_shop.h"

#include "engine/base/clock.h"
#include "engine/base/json.h"
#include "engine/scene/object.h"
#include "game/backend/game_params_script.h"
#include "game/core/text/localize.h"
#include "game/economy/epic_shop_menu.h"
#include "game/economy/vip_dialog.h"
#include "game/ui/widgets/price_widgets.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

// Text that does not parse fails the running test, yet a default value is still returned, so the
// caller goes on instead of throwing on an empty optional.
engine::Value Json(std::string_view text) {
    std::optional<engine::Value> value = engine::ParseJson(text);
    EXPECT_TRUE(value) << text;
    return value.value_or(engine::Value());
}

// Pack 3 holds weapon 4, five of item 8 and three of item 12; weapon 10 costs 1400 silver under its discount of 0.7.
class BigOfferShopTest : public SceneTest {
protected:
    BigOfferShopTest() {
        app = engine::Object::Create("app");
        profile = app->Add<GameParamsScript>();
        profile->Init();
        profile->weaponsPrice1.assign(12, {});
        // The flag picks the currency: weapon 10 with false shows the "paid" icon for silver,
        // weapon 4 with true shows "vpn_key".
        profile->weaponsPrice1[10] = {1400, false};
        profile->weaponsPrice1[4] = {30, true};
        profile->inventarWeaponsExpireTime.assign(12, 0);
        data::OfferBox::Reset();
        // The pack's value is a flat list of pairs, a code and then its count: "w4;1" is one
        // weapon 4, "i8;5" five of item 8.
        EXPECT_TRUE(data::PackBox::parse(Json(R"([{"id": 3, "price": 20, "value": "w4;1;i8;5;i12;3", "type": 5,
                                                   "icon": null, "other": null}])")));
    }
    ~BigOfferShopTest() override {
        data::OfferBox::Reset();
        data::PackBox::Reset();
    }

    /// A tile with every part that the offer decides, as the store's template has them.
    engine::Ref<BigOfferShop> Tile(std::string_view name, engine::Ref<engine::Object> parent = {}) {
        // The object stays inactive until the caller has set the offer, so the tile is first
        // activated with its parts and its offer in place.
        engine::Ref<engine::Object> object = engine::Object::Create(std::string(name), parent);
        object->SetActive(false);
        engine::Ref<BigOfferShop> tile = object->Add<BigOfferShop>();
        // The key button and the money button sit on separate child objects, since the tests read
        // from their active flags which of the two the tile chose.
        engine::Ref<engine::Object> keys = engine::Object::Create("keys", object);
        tile->keyButton = keys->Add<KeyButton>();
        tile->keyButton->costKeysLabel = engine::Object::Create("amount", keys)->Add<engine::Label>();
        tile->currencyIcon = engine::Object::Create("icon", keys)->Add<engine::Label>();
        engine::Ref<engine::Object> buy = engine::Object::Create("buy", object);
        tile->buyButton = buy->Add<RealPriceButton>();
        tile->buyButton->text = engine::Object::Create("label", buy)->Add<engine::Label>();
        tile->oldPriceLabel = engine::Object::Create("old", object)->Add<engine::Label>();
        tile->nameLabel = engine::Object::Create("name", object)->Add<engine::Label>();
        return tile;
    }

    // Replaces all offers with a single one and returns it as the box parsed it, or null when the
    // box lists none, which the caller has to check.
    static std::shared_ptr<data::Offer> Read(int type, std::string_view params) {
        data::OfferBox::Reset();
        // Doubled braces are fmt's escapes for single ones. The params go unescaped into a JSON
        // string, so they must hold no quotes or backslashes.
        EXPECT_TRUE(data::OfferBox::init(Json(fmt::format(
            R"([{{"type": {}, "id": 7, "expire": "2030-01-01 00:00:00", "params": "{}"}}])", type, params))));
        std::vector<std::shared_ptr<data::Offer>> offers = data::OfferBox::list(false);
        return offers.empty() ? nullptr : offers.front();
    }

    engine::Ref<engine::Object> app;
    engine::Ref<GameParamsScript> profile;
};

// Type 4 params read as pack, price and old price: "3;10;60" sells pack 3 for 10 and strikes out
// 60. An old price of 0 hides that label, and a price of 0 swaps the key button for the money
// button. Type 1 params list goods, and the first weapon sets the price: 1400 / 0.7 = 2000 is the
// plain price of w10, while w4 without a factor counts as half price, so 30 gives 60.
TEST_F(BigOfferShopTest, ATilePricesWhatItBuysAndStrikesOutThePlainPrice) {
    const struct {
        int type;
        std::string_view params;
        std::string_view price, icon, old;
        bool keys;  // the key button shows, else the store's money button
    } cases[] = {
        {4, "3;10;60", "10", "vpn_key", "60", true},
        {4, "3;10;0", "10", "vpn_key", "", true},
        {4, "3;0;0", "0", "vpn_key", "", false},
        // The discounted weapon's own factor, not a half, gives the plain price; a weapon after an item is the one.
        {1, "w10=0.7,w4", "1400", "paid", "2000", true},
        {1, "i8,w10=0.7", "1400", "paid", "2000", true},
        {1, "w4", "30", "vpn_key", "60", true},
    };
    for (const auto& [type, params, price, icon, old, keys] : cases) {
        engine::Ref<BigOfferShop> tile = Tile("tile");
        // The offer must be set before the activation below, as the one frame after it is all the
        // tile gets to fill its labels.
        tile->info = Read(type, params);
        ASSERT_TRUE(tile->info) << params;
        tile->object()->SetActive(true);
        RunFrames(1);
        EXPECT_EQ(tile->keyButton->costKeysLabel->text(), price) << params;
        EXPECT_EQ(tile->currencyIcon->text(), icon) << params;
        EXPECT_EQ(tile->oldPriceLabel->text(), old) << params;
        // An unused old price has to hide its object too, not just leave an empty text.
        EXPECT_EQ(tile->oldPriceLabel->object()->activeSelf(), !old.empty()) << params;
        EXPECT_EQ(tile->keyButton->object()->activeSelf(), keys) << params;
        EXPECT_EQ(tile->buyButton->object()->activeSelf(), !keys) << params;
        engine::Destroy(tile->object());
    }
}

// Six offers give two tiles. Offer 1 is of type 0, offer 3 names an item but no weapon, offer 4 is
// of type 2 and offer 6 ran out in 2020; that leaves offer 2 with weapon 10 and offer 5 with pack
// 3.
TEST_F(BigOfferShopTest, ThePageSellsDiscountedWeaponsAndPacksAndLetsTakenOnesGo) {
    data::OfferBox::Reset();
    ASSERT_TRUE(data::OfferBox::init(Json(R"([
        {"type": 0, "id": 1, "expire": "2030-01-01 00:00:00", "params": null},
        {"type": 1, "id": 2, "expire": "2030-01-01 00:00:00", "params": "w10=0.7"},
        {"type": 1, "id": 3, "expire": "2030-01-01 00:00:00", "params": "i8"},
        {"type": 2, "id": 4, "expire": "2030-01-01 00:00:00", "params": "b2"},
        {"type": 4, "id": 5, "expire": "2030-01-01 00:00:00", "params": "3;10;0"},
        {"type": 4, "id": 6, "expire": "2020-01-01 00:00:00", "params": "3;10;0"}])")));
    engine::Ref<engine::Object> root = engine::Object::Create("Stocks");
    // The page is activated only after its template, container and empty notice are set, since it
    // builds its tiles from them.
    root->SetActive(false);
    engine::Ref<StocksPage> page = root->Add<StocksPage>();
    page->tileTemplate = Tile("template")->object();
    page->container = engine::Object::Create("tiles", root);
    page->empty = engine::Object::Create("empty", root);
    root->SetActive(true);
    RunFrames(2);
    ASSERT_EQ(page->container->childCount(), 2u) << "a tile for the weapon's discount and the running pack offer";
    // Tiles are named "offer" plus the offer's id, which lets the test tell them apart whatever
    // their order.
    engine::Ref<engine::Object> rifle = page->container->Find("offer2"), pack = page->container->Find("offer5");
    ASSERT_TRUE(rifle && pack);
    EXPECT_FALSE(page->empty->activeSelf());
    // The shotgun of the pack is owned: the pack offer is taken; then the rifle too.
    profile->inventarWeaponsExpireTime[4] = 1;
    // Either call, this one or WeaponsUpdate below, makes the page look at the holdings again.
    // Writing to the profile alone is not relied on to refresh it.
    page->NotifyUpdate();
    EXPECT_TRUE(rifle->activeSelf());
    // A taken offer's tile is switched off and not removed, so the references found above can
    // still be read.
    EXPECT_FALSE(pack->activeSelf());
    profile->inventarWeaponsExpireTime[10] = 1;
    page->WeaponsUpdate();
    EXPECT_FALSE(rifle->activeSelf());
    // The notice appears once the last visible tile is gone, although both tiles are still
    // children of the container.
    EXPECT_TRUE(page->empty->activeSelf());
}

// Below a day the time reads h:mm:ss, so 3909 = 3600 + 5 * 60 + 9 gives "1:05:09", and 86399 is
// the last second in that form. From a day on the localized pattern is used and the seconds are
// dropped. A time already past shows as zero.
TEST(BigOfferShopTextTest, TimeLeftAndMultipliedPrices) {
    // The pattern for days comes from the localization table, so it is loaded first; {1:00} pads
    // the hours to two digits, as in "03h".
    Localize::table().Load(engine::AsBytes("key;en_US\nui_timerformatdays;{0}d {1:00}h {2:00}m\n"));
    const struct {
        std::int64_t seconds;
        std::string_view shown;
    } spans[] = {
        {3909, "1:05:09"}, {86399, "23:59:59"}, {2 * 86400 + 3 * 3600 + 4 * 60 + 5, "2d 03h 04m"}, {-30, "0:00:00"}};
    for (const auto& [seconds, shown] : spans) EXPECT_EQ(BigOfferShop::FormatExpire(seconds), shown) << seconds;

    // Every number in the text is multiplied and the rest is kept. Point and comma are both read
    // as the decimal sign, but a comma is written: 0.50 * 3 becomes "1,50". A whole result loses
    // its decimals, so "12.00" doubled is "24", and a text without a number comes back unchanged.
    const struct {
        std::string_view price;
        float multiplier;
        std::string_view shown;
    } prices[] = {{"1,99 USD", 2, "3,98 USD"},
                  {"100 RUB", 2, "200 RUB"},
                  {"12.00 元", 2, "24 元"},
                  {"US$ 0.50 or 0.50", 3, "US$ 1,50 or 1,50"},
                  {"free", 2, "free"}};
    for (const auto& [price, multiplier, shown] : prices) {
        EXPECT_EQ(EpicShopMenu::GetMultipliedPriceValue(price, multiplier), shown) << price;
    }
}

}  // namespace
}  // namespace velk
