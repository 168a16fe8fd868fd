/*
 * Buys one store product in two steps: an HTTP request to the game's server for an order
 * reference, then the SDK's "pay" call that carries it. Purchase drives both. It fills a ShopInfo
 * from the product, adds the reference once the server has answered, and passes it to
 * CashBuyMoney, whose callback hands the same ShopInfo back, so the reference returns to the buyer
 * as the transaction id.
 */
#include "game/platform/cn1_store.h"

#include <cmath>
#include <memory>
#include <optional>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "game/platform/pub_records.h"
#include "game/platform/pub_sdk.h"
#include "game/platform/x_channel_login.h"

namespace velk {
namespace {

constexpr std::string_view kRefusedOrder = "-1";

std::string Orphan(const std::optional<std::string>& text) { return text.value_or(""); }

}  // namespace

// The login check comes first because the user and role copied into the record below are filled by
// the channel login.
void storeManager::CashBuyMoney(const ShopInfo& shop, const PubUser& user, const PubRole& role, CashResult resultCb) {
    if (!User::IsLoginSuccess) {
        engine::Log("Please login first");
        resultCb(shop, false);
        return;
    }
    auto record = std::make_shared<ProductInfo>();
    record->price = std::to_string(shop.CashValue);
    record->productId = shop.productId;
    record->productName = shop.productIdName;
    record->productDesc = shop.productIdDesc;
    record->productCount = std::to_string(shop.productCount);
    record->rate = std::to_string(shop.rate);
    record->coinName = shop.coinName;
    record->callbackInfo = shop.callbackInfo;
    record->uid = user.uid;
    record->serverId = role.serverId;
    record->roleId = role.roleId;
    record->roleName = role.roleName;
    record->roleLevel = role.roleLevel;
    // The callback holds its own copies of the order and the result and shares the record, since
    // the caller's references may be gone when the SDK answers.
    PubSDK::invoke(
        "pay", record,
        PubBack([shop, record, resultCb](int code, const std::string& msg, const std::optional<std::string>& data) {
            if (PubCode::isSucc(code)) {
                engine::Log("pay succeeded: {} for {}", Orphan(record->productName), Orphan(record->price));
                auto finish = std::make_shared<PubParam>();
                // The finish report wraps the very record that was paid, so both SDK calls
                // describe the same order.
                finish->putObj("param_pay_productinfo", PubObject(std::shared_ptr<PubParam>(record)));
                PubSDK::invoke("func_logPayFinish", finish, {});
                resultCb(shop, true);
                return;
            }
            engine::Log("Recharge failed:{}", msg);
            engine::Log("{}", data.value_or(""));
            resultCb(shop, false);
        }));
}

std::string Cn1Store::OrderUrl(std::string_view phpServer, std::string_view productId, std::string_view uid,
                               std::string_view secret) {
    return std::string(phpServer) + "cn1_order.php?pack=" + DemoUtil::UrlEncode(productId) +
           "&uid=" + DemoUtil::UrlEncode(uid) + "&token=" + DemoUtil::UrlEncode(secret);
}

ShopInfo Cn1Store::OrderOf(const StoreProduct& product) {
    // The price loses its fraction, so 6.99 becomes 6. The count and rate keep their default of 1,
    // and callbackInfo stays empty until the server has answered.
    return {.CashValue = static_cast<int>(std::trunc(product.price)),
            .productId = EncodeCn1Id(product.id),
            .productIdName = product.title,
            .productIdDesc = product.description,
            .coinName = product.title};
}

// The parameters are taken by value because the routine goes on after the call that started it has
// returned.
engine::Routine Cn1Store::Purchase(StoreProduct product, std::string phpServer, std::string uid, std::string secret,
                                   PurchaseResult result) {
    engine::Log("buy {}", product.id);
    ShopInfo shop = OrderOf(product);
    std::optional<std::string> answer;
    co_await DemoUtil::HttpGet(OrderUrl(phpServer, product.id, uid, secret),
                               [&answer](const std::optional<std::string>& got) { answer = got; });
    // No answer at all is no order either.
    if (!answer || answer->empty() || *answer == kRefusedOrder) {
        engine::LogWarning("store: no order for {}", product.id);
        result(false, {});
        co_return;
    }
    // An answer "12.34" becomes "12_34", and this changed form is what the SDK, the result and the
    // later receipt carry.
    shop.callbackInfo = engine::Replace(*answer, ".", "_");
    storeManager::CashBuyMoney(shop, User::pubUser(), User::pubRole(), [result](const ShopInfo& paid, bool ok) {
        result(ok, ok ? paid.callbackInfo : std::string());
    });
}

}  // namespace velk
