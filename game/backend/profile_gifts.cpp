// The profile's market, gift and code requests: the weapon-skin market, gifts that the game grants, and codes.

#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "game/backend/game_params_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/text/localize.h"
#include "game/core/try_convert.h"
#include "game/core/velk.h"
#include "game/ui/framework/menu_roots.h"

namespace velk {
namespace {

// Sends the profile's market, gift and code requests and applies their outcome to local counts and
// balances. The market methods read and write skin counts through the registry held by Velk::IS,
// which is looked up on each call because it may be null. Purchases, gifts and codes change the
// profile inside the answer callback, whereas selling or cancelling a listing changes the counts
// right after the request is sent. SkinsChanged announces market changes once the new counts are
// in place.
data::WeaponSkins* Registry() { return Velk::IS ? Velk::IS->allWeaponSkins() : nullptr; }

/// The owned count of a skin: per weapon for a skin that belongs to one, else as a whole.
int OwnedCount(int skin) {
    data::WeaponSkins* registry = Registry();
    if (!registry) return 0;
    // A negative weapon id means that the skin is tied to no single weapon, so only its overall
    // count exists.
    int weapon = registry->weaponId(skin);
    return weapon >= 0 ? registry->OwnedFor(skin, weapon) : registry->Owned(skin);
}

/// Both counts of a skin that belongs to a weapon move together, as the login gives them, so that the setup check of
/// a sale sees the last copy go.
void SetOwnedCount(int skin, int count) {
    data::WeaponSkins* registry = Registry();
    if (!registry) return;
    int weapon = registry->weaponId(skin);
    // The per-weapon count is what OwnedCount reads, while CheckWeaponItemSetupValidity reads the
    // overall one. If a sale took only the first from 1 to 0, the check would still see 1 and
    // leave the sold skin fitted.
    if (weapon >= 0) registry->SetOwnedFor(skin, weapon, count);
    registry->SetOwned(skin, count);
}

void SkinsChanged() {
    Velk::SendMonoMessage("ItemsCubesUpdate");
    Velk::SendMonoMessage("WeaponsUpdate");
}

/// A gift answer: the absolute counts of "cx".
bool ApplyGift(const std::string& answer) {
    std::optional<engine::Value> json = engine::ParseJson(answer);
    if (!json) {
        engine::LogError("Incorrect server answer: {}", answer);
        return false;
    }
    // A missing "cx" text fails without a log line; for giveItems it counts as a refusal, the same
    // as an answer that is not JSON.
    if (!(*json)["cx"].isText() || !Velk::IS) return false;
    Velk::IS->ParseCXAnswer((*json)["cx"].AsText());
    return true;
}

}  // namespace

// The count is read before sending, and the callback writes that number plus one: with 2 copies at
// the time of the call, an answer of "15" sets 3.
void GameParamsScript::BuyItemOnMarket(std::int64_t id, int skinId, float price, ServerCallback onBuyCallback) {
    int before = OwnedCount(skinId);
    Request(ServerRequestCode::MarketBuyItem,
            {{"oid", std::to_string(id)}, {"price", data::TryConvert::ToString(price)}},
            ServerCallback(this,
                           [this, skinId, price, before, onBuyCallback](const std::string& answer) {
                               // Only a positive number confirms the purchase; text that is no
                               // number falls back to 0 and changes nothing.
                               if (data::TryConvert::ToInt32(answer, 0) > 0) {
                                   SetOwnedCount(skinId, before + 1);
                                   playerMoney3 -= price;
                                   SkinsChanged();
                               }
                               // The caller hears of refusals too, and on success it finds the
                               // count and balance already updated.
                               onBuyCallback(answer);
                           }),
            false);
}

// A listing is taken back through the buying request, with "revert" in place of a price. The
// callback is empty, so the copy returns to the count at once.
void GameParamsScript::CancelItemOnMarket(std::int64_t id, int skinId) {
    Request(ServerRequestCode::MarketBuyItem, {{"oid", std::to_string(id)}, {"revert", "1"}}, {}, false);
    SetOwnedCount(skinId, OwnedCount(skinId) + 1);
    SkinsChanged();
}

void GameParamsScript::SellItemOnMarket(int skin, float price) {
    data::WeaponSkins* registry = Registry();
    if (!registry || !registry->Contains(skin)) {
        engine::LogError("profile: there is no weapon skin {} to sell", skin);
        return;
    }
    if (registry->weaponId(skin) >= 0) Lox2UI::ToggleFIMark({InventarType::WeaponSkin, skin}, false);
    Request(ServerRequestCode::MarketSellItem,
            {{"sid", registry->GetCustomCodeById(skin)}, {"price", data::TryConvert::ToString(price)}}, {}, false);
    SetOwnedCount(skin, OwnedCount(skin) - 1);
    // Has to follow the new count, because the check does nothing while a copy is left: going from
    // 2 to 1 keeps the setups, going from 1 to 0 clears the skin from them.
    CheckWeaponItemSetupValidity(skin);
    SkinsChanged();
}

// Shares the BuyItem request code with ordinary purchases but sends "gold" and "cs" instead of an
// item number. The amount is credited to playerMoney, not to playerMoney3, which the market
// spends.
void GameParamsScript::giveGold(GiveGoldEnum cs, int gold) {
    Request(ServerRequestCode::BuyItem, {{"gold", std::to_string(gold)}, {"cs", std::to_string(static_cast<int>(cs))}},
            ServerCallback(this, [this, gold](const std::string&) { playerMoney += gold; }), false);
}

void GameParamsScript::giveFree(int cs, FastInventarCnt item, engine::Callback<void()> done) {
    std::string code = std::to_string(cs), text = item.fi.ToString();
    Request(ServerRequestCode::GiveFree, {{"fi", text}, {"cs", code}},
            ServerCallback(this,
                           [item, done, echo = code + text](const std::string& answer) {
                               // The grant is confirmed by an echo: the cs number followed
                               // directly by the item's text, so cs 7 with text "T" expects "7T".
                               // Another answer gives nothing and leaves done uncalled.
                               if (answer != echo || !Velk::IS) return;
                               Velk::IS->GiveItem(item.fi, item.cnt);
                               Velk::SendMonoMessage("ItemsCubesUpdate");
                               done();
                           }),
            false);
}

void GameParamsScript::giveItems(GiveGoldEnum cs, std::span<const FastInventarCnt> items, engine::Callback<void()> cb,
                                 services::wire::RequestFields more, engine::Callback<void()> refused) {
    std::vector<std::string> parts;
    // Item and count alternate in one flat list: texts A and B with counts 2 and 1 are sent as
    // "A;2;B;1".
    for (const FastInventarCnt& item : items) parts.push_back(item.fi.ToString() + ";" + std::to_string(item.cnt));
    // Kept as a flag because the span does not own the items, which may be gone when the answer
    // arrives.
    bool several = items.size() > 1;
    more["give"] = engine::Join(parts, ";");
    more["cs"] = std::to_string(static_cast<int>(cs));
    Request(ServerRequestCode::giveItem1002, std::move(more),
            ServerCallback(this,
                           [cb, several, refused](const std::string& answer) {
                               if (!ApplyGift(answer)) {
                                   SayRewardRefused();
                                   refused();
                                   return;
                               }
                               cb();
                               Velk::SendMonoMessage("ItemsCubesUpdate");
                               if (several) Velk::SendMonoMessage("NotifyUpdate");
                           }),
            false);
}

void GameParamsScript::SayRewardRefused() { Lox2UI::MessageBox(Localize::T("ui_unknownerror"), {}); }

void GameParamsScript::giveItem1002(int item, int count) {
    Request(ServerRequestCode::giveItem1002, {{"item", std::to_string(item)}, {"cnt", std::to_string(count)}},
            ServerCallback(this,
                           [](const std::string& answer) {
                               if (Velk::IS) Velk::IS->CbBuyPackDone(answer);
                           }),
            false);
}

void GameParamsScript::SendSupportCode(std::string code) {
    Request(ServerRequestCode::CODE, {{"c", std::move(code)}},
            ServerCallback(this,
                           [](const std::string& answer) {
                               if (answer == "0") {
                                   Lox2UI::MessageBox(Localize::T("ui_promoerror"), {});
                                   return;
                               }
                               if (Velk::IS) Velk::IS->giveMultiple(FastInventar::ParseMultiple(answer, true), true);
                               Lox2UI::MessageBox(Localize::T("ui_promook"), {});
                               Velk::SendMonoMessage("ItemsCubesUpdate");
                           }),
            false);
}

}  // namespace velk
