// The simulated payment against a real velk-server, from a client of the test's own that sends what a cheat sends:
// payment notices that the publisher's payment service did not sign (the key that every client holds signs them),
// a genuine notice changed or sent again, and a notice for another player's order. None of them pays, while an
// honest player beside him pays through the payment service, as the game's payment screen does, and gets his gold
// once.
#define CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#include <httplib.h>

#include "engine/base/crypto.h"
#include "engine/base/json.h"
#include "engine/base/text.h"
#include "services/publisher/simulated_sdk.h"
#include "tests/services/service_login.h"
#include "tests/support/server_processes.h"

namespace velk {
namespace {

constexpr std::string_view kBigRow = "6000.gold.coins";  // 6000 gold and 1500 more for 328
constexpr std::string_view kBigPrice = "328";
constexpr std::int64_t kBigGold = 7500;
constexpr std::string_view kSmallRow = "100.gold.coins";  // 100 gold for 6
constexpr std::string_view kSmallPrice = "6";
constexpr std::int64_t kSmallGold = 100;

class PaymentNoticeProcessesTest : public ServerProcessesTest {
protected:
    struct Player {
        std::string uid;  // the channel's
        std::string ext;
        std::string secret;  // the channel check's, which the login and the orders prove
        services::BackendLogin login;
    };

    std::string Get(std::string_view script, const services::wire::RequestFields& query) const {
        std::string path = "/" + std::string(script);
        char separator = '?';
        for (const auto& [key, value] : query) {
            path += separator + engine::UrlEncode(key) + "=" + engine::UrlEncode(value);
            separator = '&';
        }
        httplib::Result result = httplib::Client("127.0.0.1", port).Get(path);
        return result && result->status == 200 ? result->body : "";
    }

    /// Through the channel check, as the game signs in through the publisher.
    Player Channel(const std::string& uid) const {
        Player player{.uid = uid, .ext = engine::Md5Hex("credential of " + uid)};
        services::wire::RequestFields check{{"name", uid}, {"uid", uid}, {"ext", player.ext}};
        check["sig"] = services::wire::SignFields(check, kSigningKey);
        std::optional<engine::Value> answer = engine::ParseJson(Get("pubapi.php", check));
        player.secret = answer ? (*answer)["secret"].ToString() : "";
        player.login = services::SignInAt("127.0.0.1", port, kSigningKey, "chn@" + uid, player.secret);
        return player;
    }

    std::string Order(const Player& player, std::string_view product) const {
        std::string order = Get(
            "cn1_order.php", {{"pack", std::string(product)}, {"uid", "chn@" + player.uid}, {"token", player.secret}});
        EXPECT_EQ(order.size(), 24u) << order;
        return order;
    }

    static services::wire::RequestFields Notice(const Player& player, const std::string& order,
                                                std::string_view price) {
        return {{"order", order}, {"uid", player.uid}, {"ext", player.ext}, {"price", std::string(price)}};
    }

    /// What the game's payment screen does: the publisher's payment service signs the notice.
    services::wire::RequestFields SignedByThePublisher(services::wire::RequestFields notice) const {
        notice["sig"] = Get(services::publisher::kPaymentServicePath, notice);
        EXPECT_EQ(notice["sig"].size(), 128u);
        return notice;
    }

    std::string Notify(const services::wire::RequestFields& notice) const { return Get("pubpay.php", notice); }

    std::string Receipt(const Player& player, const std::string& order, std::string_view product) const {
        std::string receipt = engine::WriteJson(engine::Table{{"TransactionID", engine::Value(order)}});
        std::optional<services::BackendAnswer> answer = services::SendAt(
            "127.0.0.1", port, kSigningKey, player.login, 903, {{"object", receipt}, {"item", std::string(product)}});
        return answer ? answer->body : "";
    }

    std::int64_t Gold(const Player& player) const {
        std::optional<services::BackendAnswer> answer =
            services::SendAt("127.0.0.1", port, kSigningKey, player.login, 8, {});
        std::vector<std::string> fields = engine::Split(answer ? answer->body : "", '^');
        return fields.size() > 3 ? engine::ParseInt64(fields[3]).value_or(-1) : -1;
    }
};

TEST_F(PaymentNoticeProcessesTest, OnlyANoticeThatThePublisherSignedForTheOrderAndItsPricePaysAndOnlyOnce) {
    Player honest = Channel("a1b2c3d4e5f60718"), cheat = Channel("0f1e2d3c4b5a6978");
    ASSERT_FALSE(honest.login.token.empty());
    ASSERT_FALSE(cheat.login.token.empty());
    std::int64_t honestGold = Gold(honest), cheatGold = Gold(cheat);
    ASSERT_GE(honestGold, 0);
    ASSERT_GE(cheatGold, 0);

    // The honest player pays, as the payment screen does.
    std::string honestOrder = Order(honest, kBigRow);
    services::wire::RequestFields honestNotice = SignedByThePublisher(Notice(honest, honestOrder, kBigPrice));
    EXPECT_EQ(Notify(honestNotice), "1");
    EXPECT_EQ(Receipt(honest, honestOrder, kBigRow), "1");

    // Notices signed with the key that every client holds, as the forged ones were.
    std::string order = Order(cheat, kBigRow);
    for (int i = 0; i < 5; ++i) {
        services::wire::RequestFields forged = Notice(cheat, order, kBigPrice);
        forged["sig"] = services::wire::SignFields(forged, kSigningKey);
        EXPECT_EQ(Notify(forged), "0") << i;
    }
    EXPECT_EQ(Receipt(cheat, order, kBigRow), "0");

    // A genuine notice of the cheap row, its amount raised and moved to the dear order; and the dear order with the
    // cheap price, which the payment service signs as asked and the backend refuses.
    std::string cheapOrder = Order(cheat, kSmallRow);
    services::wire::RequestFields cheap = SignedByThePublisher(Notice(cheat, cheapOrder, kSmallPrice));
    services::wire::RequestFields tampered = cheap;
    tampered["price"] = kBigPrice;
    EXPECT_EQ(Notify(tampered), "0");
    tampered["order"] = order;
    EXPECT_EQ(Notify(tampered), "0");
    EXPECT_EQ(Notify(SignedByThePublisher(Notice(cheat, order, kSmallPrice))), "0");
    EXPECT_EQ(Receipt(cheat, order, kBigRow), "0");

    // Another player's order, paid in the cheat's name, and the honest player's notice sent again: nothing, for
    // either of them.
    std::string othersOrder = Order(honest, kBigRow);
    EXPECT_EQ(Notify(SignedByThePublisher(Notice(cheat, othersOrder, kBigPrice))), "0");
    EXPECT_EQ(Receipt(cheat, othersOrder, kBigRow), "0");
    EXPECT_EQ(Receipt(honest, othersOrder, kBigRow), "0");
    EXPECT_EQ(Notify(honestNotice), "0");
    EXPECT_EQ(Receipt(cheat, honestOrder, kBigRow), "0");
    EXPECT_EQ(Receipt(honest, honestOrder, kBigRow), "0");

    // The cheat's own genuine notice pays once, and again nothing.
    EXPECT_EQ(Notify(cheap), "1");
    EXPECT_EQ(Receipt(cheat, cheapOrder, kSmallRow), "1");
    EXPECT_EQ(Notify(cheap), "0");
    EXPECT_EQ(Receipt(cheat, cheapOrder, kSmallRow), "0");

    EXPECT_EQ(Gold(cheat), cheatGold + kSmallGold);
    EXPECT_EQ(Gold(honest), honestGold + kBigGold);
}

}  // namespace
}  // namespace velk
