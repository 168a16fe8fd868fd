// The backend's purchase and reward answers, applied to the profile.
#include <fmt/format.h>

#include <algorithm>
#include <cstdint>

#include "engine/base/crypto.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/scene/time.h"
#include "game/backend/game_params_script.h"
#include "game/backend/server_script.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/text/localize.h"
#include "game/core/try_convert.h"
#include "game/core/velk.h"
#include "game/economy/case_data.h"
#include "game/economy/case_menu.h"
#include "game/economy/cases_dialog.h"
#include "game/economy/pack_box.h"
#include "game/player/player_script.h"
#include "game/ui/framework/menu_roots.h"
#include "services/wire/server_code.h"
#include "services/wire/signature.h"

namespace velk {
namespace {

constexpr std::int64_t kWithoutEnd = 10'000'000;  // seconds of game clock that a grant without end lasts
constexpr std::string_view kRefused = "1";        // the status of a purchase that the backend refused

// Whole seconds of the unscaled engine clock. The weapon expiry times below are put on this clock,
// not kept in Unix seconds, so times from the backend have to be shifted before they are stored.
std::int64_t GameClock() { return static_cast<std::int64_t>(engine::Time::unscaledNow()); }

constexpr int kDoubleWeaponExperience = 4;  // the special item that doubles weapon experience
constexpr std::int64_t kSecondsInDay = 86400;

/// Tells the player that a purchase went through.
void ShowPaid(std::string_view key) { Lox2UI::MessageBox(Localize::T(key), {}); }

/// Counts from rewards stop at the ends of int rather than wrap.
/// Runs the pending unlock report when a handler ends, however it ends.
struct UnlockCheck {
    // Held by reference, so the inventory must outlive the guard. Handlers declare it first, which
    // makes it the last local destroyed, after their changes to the profile.
    InventoryScript& inventory;
    ~UnlockCheck() { inventory.CheckItemUnlockStruct(); }
};

// The sum is made in 64 bits, since int overflow would be undefined: 2147483647 held plus 1 stays
// 2147483647.
int Added(int held, int added) {
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{held} + added, INT32_MIN, INT32_MAX));
}

/// ";"-separated numbers, strictly or tolerantly read; nothing, logged, when a strict one is no number.
std::optional<std::vector<std::int64_t>> Numbers(std::string_view text, bool strict) {
    std::vector<std::int64_t> numbers;
    for (const std::string& part : engine::Split(text, ';')) {
        std::optional<std::int64_t> number = engine::ParseInt64(part);
        // One strict failure drops the whole list, so a caller never assigns half of it. In the
        // tolerant mode the result always holds a value, which BuySkinDone relies on.
        if (!number && strict) {
            engine::LogError("The count \"{}\" of an answer is no number", part);
            return std::nullopt;
        }
        numbers.push_back(number.value_or(data::TryConvert::ToInt32(part, 0)));
    }
    return numbers;
}

/// Cut to the table; the entries beyond a shorter list keep what they had.
template <class T>
void Assign(std::vector<T>& table, const std::vector<std::int64_t>& numbers) {
    for (std::size_t i = 0; i < table.size() && i < numbers.size(); ++i) table[i] = static_cast<T>(numbers[i]);
}

}  // namespace

// Must pass before the number is used as an index. Numbers count from 0, so a table of 10 takes 0
// to 9; one outside is logged and its item skipped.
template <class Table>
bool InventoryScript::Names(const Table& table, int number, std::string_view what) {
    if (number >= 0 && number < static_cast<int>(table.size())) return true;
    engine::LogError("The answer names {} {}, beyond the {} there are", what, number, table.size());
    return false;
}

void InventoryScript::ParseCXAnswer(std::string_view list) {
    if (!Velk::GPS) return;
    // The raw list goes along with each item because the battle pass reads its end from the list's
    // second field, not from the parsed count.
    for (const FastInventarCnt& item : FastInventar::ParseMultiple(list, true)) ApplyAbsolute(item, list);
}

// Sets holdings to the given values where ApplyAddition mostly adds to them, so applying the same
// list twice leaves the same counts. Weapons and clothes have no case here and are passed over.
void InventoryScript::ApplyAbsolute(const FastInventarCnt& item, std::string_view list) {
    GameParamsScript& profile = *Velk::GPS.get();
    int n = item.fi.num;
    int c = item.cnt;
    switch (item.fi.type) {
        case InventarType::Avatar:
            if (Names(avatars, n, "avatar") && avatars[n]) avatars[n]->owned = c > 0;
            break;
        case InventarType::Items:
            if (Names(profile.inventarItems, n, "item")) profile.inventarItems[n] = c;
            break;
        case InventarType::WeaponSkin:
            if (registry && registry->SetOwned(n, c)) {
                ShowPaid("ui_paymentdone");
                Lox2UI::ToggleFIMark(item.fi, true);
            }
            break;
        case InventarType::Spec:
            // Of the special items only 0 and 1 are taken from such a list; others change nothing.
            if (n == 1 && Names(profile.inventarSpecItems, n, "special item")) {
                // The battle pass's end is the list's second field, a numeral.
                std::vector<std::string> fields = engine::Split(list, ';');
                std::optional<int> end = fields.size() > 1 ? services::wire::DecodeServerCode(fields[1]) : std::nullopt;
                if (end) {
                    profile.inventarSpecItems[n] = *end;
                    ShowPaid("ui_battlepassunlocked");
                } else {
                    engine::LogError("The battle pass in \"{}\" has no end time", list);
                }
            } else if (n == 0 && Names(profile.inventarSpecItems, n, "special item")) {
                profile.inventarSpecItems[n] = c;
                CheckAndSendUnlockAll();
                ShowPaid("ui_gunsunlocked");
            }
            break;
        case InventarType::Skin:
            if (Names(profile.playerHasSkins, n, "character skin")) profile.playerHasSkins[n] = c;
            break;
        case InventarType::Money: profile.playerMoney = c; break;
        case InventarType::Coin: profile.playerMoney3 = static_cast<float>(c); break;
        case InventarType::Experience: profile.battlepassExp = c; break;
        default: break;
    }
}

void InventoryScript::giveMultiple(std::span<const FastInventarCnt> items, bool instantUseItem) {
    if (!Velk::GPS) return;
    for (const FastInventarCnt& item : items) {
        ApplyAddition(item);
        if (instantUseItem && item.fi.type == InventarType::Items) CheckAndOpenCase(item.fi.num, item.cnt);
    }
}

// Adds the count to what is held for items, skins, clothes, silver, gold and experience. Avatars
// are marked owned whatever the count, and kinds without a case are ignored. Callers have to check
// first that the profile exists, since it is dereferenced at once.
void InventoryScript::ApplyAddition(const FastInventarCnt& item) {
    GameParamsScript& profile = *Velk::GPS.get();
    int n = item.fi.num;
    int c = item.cnt;
    switch (item.fi.type) {
        case InventarType::Avatar:
            if (Names(avatars, n, "avatar") && avatars[n]) avatars[n]->owned = true;
            break;
        case InventarType::Items:
            if (Names(profile.inventarItems, n, "item")) profile.inventarItems[n] = Added(profile.inventarItems[n], c);
            break;
        case InventarType::Weapons:
            if (Names(profile.inventarWeaponsExpireTime, n, "weapon")) {
                // The count is not used: a grant sets the end 10000000 seconds, about 115 days,
                // past the current clock. At clock 120 that is 10000120.
                profile.inventarWeaponsExpireTime[n] = GameClock() + kWithoutEnd;
            }
            break;
        case InventarType::WeaponSkin:
            if (!registry) break;
            // Asked before SetOwned, because afterwards a first copy could no longer be told from
            // a later one. Only a skin not held yet gets the mark.
            if (registry->Owned(n) < 1) Lox2UI::ToggleFIMark(item.fi, true);
            registry->SetOwned(n, Added(registry->Owned(n), c));
            break;
        case InventarType::Spec:
            // For a special item the count is an end time, so it replaces the old value instead of
            // being added to it.
            if (Names(profile.inventarSpecItems, n, "special item")) profile.inventarSpecItems[n] = c;
            break;
        case InventarType::Skin:
            if (Names(profile.playerHasSkins, n, "character skin"))
                profile.playerHasSkins[n] = Added(profile.playerHasSkins[n], c);
            break;
        case InventarType::Dress:
            if (Names(profile.playerHasClothes, n, "clothes"))
                profile.playerHasClothes[n] = Added(profile.playerHasClothes[n], c);
            break;
        case InventarType::Money: profile.playerMoney = Added(profile.playerMoney, c); break;
        case InventarType::Coin: profile.playerMoney3 += static_cast<float>(c); break;
        case InventarType::Experience: profile.battlepassExp = Added(profile.battlepassExp, c); break;
        default: break;
    }
}

void InventoryScript::CheckAndOpenCase(int num, int cnt) {
    if (num < 0 || num >= std::ssize(itemDesc) || cnt < 1) return;
    const auto* box = dynamic_cast<const CaseDescObj*>(itemDesc[static_cast<std::size_t>(num)].get());
    if (!box || box->itemType != ShopItemType::Cases) return;
    if (dynamic_cast<const BoxDescObj*>(box)) {
        CasesDialog::OpenReceived(num);
        return;
    }
    CaseMenu::OpenReceived(num);
}

// Grants one item with rules of its own for five kinds and leaves the rest to ApplyAddition. A
// weapon's count is days here, with -1 handled apart, and character skins and clothes become a
// plain 1 instead of a sum.
void InventoryScript::GiveItem(FastInventar fi, int cnt) {
    if (!Velk::GPS) return;
    GameParamsScript& profile = *Velk::GPS.get();
    int n = fi.num;
    switch (fi.type) {
        case InventarType::Items:
            if (Names(profile.inventarItems, n, "item")) {
                profile.inventarItems[n] = Added(profile.inventarItems[n], std::max(1, cnt));
                CheckAndOpenCase(n, cnt);
            }
            break;
        case InventarType::Weapons:
            if (!Names(profile.inventarWeaponsExpireTime, n, "weapon")) break;
            if (cnt == -1) {
                profile.inventarWeaponsExpireTime[n] = 1;
            } else {
                std::int64_t& expiry = profile.inventarWeaponsExpireTime[n];
                // Days become seconds in 64 bits and are held within int before the cast: 30 days
                // are 2592000, negative counts give 0, and from 24856 days on the result stays at
                // 2147483647.
                std::int64_t days = std::clamp<std::int64_t>(std::int64_t{cnt} * 86400, 0, INT32_MAX);
                expiry = data::DataUtils::TimeAdd(static_cast<int>(expiry), static_cast<int>(days));
            }
            break;
        case InventarType::Spec:
            if (Names(profile.inventarSpecItems, n, "special item"))
                profile.inventarSpecItems[n] = Added(profile.inventarSpecItems[n], std::max(1, cnt));
            break;
        case InventarType::Skin:
            if (Names(profile.playerHasSkins, n, "character skin")) profile.playerHasSkins[n] = 1;
            break;
        case InventarType::Dress:
            if (Names(profile.playerHasClothes, n, "clothes")) profile.playerHasClothes[n] = 1;
            break;
        default: ApplyAddition({fi, cnt}); break;
    }
}

// Applies a purchase of items. The fields used are 0 for the status, 2 for silver, 3 for gold, 4
// for the item counts and the last for the server's time. The counts are new totals, not
// additions. Everything is parsed before the first write, so a malformed answer leaves the profile
// as it was.
void InventoryScript::BuyItemDone(const std::string& answer) {
    std::optional<std::vector<std::string>> fields = SignedFields(answer);
    if (!fields || (*fields)[0] == kRefused || fields->size() < 7) return;  // refused, or without counts
    std::optional<int> silver = engine::ParseInt((*fields)[2]);
    std::optional<double> gold = engine::ParseDouble((*fields)[3]);
    std::optional<std::vector<std::int64_t>> counts = Numbers((*fields)[4], true);
    std::optional<std::int64_t> time = engine::ParseInt64(fields->back());
    if (!silver || !gold || !time || !counts) {
        engine::LogError("The purchase answer \"{}\" is malformed", answer);
        return;
    }
    GameParamsScript& profile = *Velk::GPS.get();
    profile.playerMoney = *silver;
    profile.playerMoney3 = static_cast<float>(*gold);
    // A copy of the old counts, needed after Assign to tell what changed. Assign never resizes the
    // table, so one index serves both. An item that goes from 3 to 5 is reported as 2.
    std::vector<int> before = profile.inventarItems;
    Assign(profile.inventarItems, *counts);
    bool bought = false;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (profile.inventarItems[i] == before[i]) continue;
        GameParamsScript::SendAnalyticsMobile("buy_item",
                                              engine::Table{{engine::Value(fmt::format("item_{}", i)),
                                                             engine::Value(profile.inventarItems[i] - before[i])}});
        bought = true;
    }
    if (bought) ShowPaid("ui_paymentsucc");
    Velk::SS->SetServerTime(*time, static_cast<float>(engine::Time::unscaledNow()));
    Velk::SendMonoMessage("ItemsCubesUpdate");
}

void InventoryScript::GoldToMoneyDone(const std::string& answer) {
    GameParamsScript* profile = Velk::GPS.get();
    std::vector<std::string> fields = engine::Split(answer, '^');
    std::optional<int> silver = fields.size() > 2 ? engine::ParseInt(fields[2]) : std::nullopt;
    if (!profile || !silver) {
        engine::LogError("The exchange answer \"{}\" is malformed", answer);
        return;
    }
    profile->playerMoney = *silver;
}

void InventoryScript::AddItemDone(const std::string& answer) {
    std::vector<std::string> fields = engine::Split(answer, '^');
    std::optional<int> status = engine::ParseInt(fields[0]);
    if (!Velk::GPS || !status || fields.size() < 3) {
        engine::LogError("The item answer \"{}\" is malformed", answer);
        return;
    }
    // 0 is the status that goes on; another number ends the handler quietly, while a status that
    // is no number was logged above.
    if (*status != 0) return;
    if (std::optional<std::vector<std::int64_t>> counts = Numbers(fields[2], true)) {
        Assign(Velk::GPS->inventarItems, *counts);
    }
}

// Common entrance of several purchase handlers. A result also proves that the profile and the
// server service exist, which is why callers dereference Velk::GPS and Velk::SS without asking
// again. The digest is checked on the whole answer, with the player's id and the signing key,
// before the text is split.
std::optional<std::vector<std::string>> InventoryScript::SignedFields(std::string_view answer) const {
    GameParamsScript* profile = Velk::GPS.get();
    ServerScript* server = Velk::SS.get();
    if (!profile || !server) return std::nullopt;
    if (!services::wire::HasValidAnswerSignature(answer, profile->playerId, server->signingKey())) {
        engine::LogError("A purchase answer with a wrong digest was dropped");
        return std::nullopt;
    }
    return engine::Split(answer, '^');
}

// Finds the key item by its type. The first match wins, empty catalogue entries are skipped, and
// -1 means there is none. Callers still compare the id with the size of inventarItems, which is a
// separate table.
int InventoryScript::keyItemId() const {
    for (int id = 0; id < static_cast<int>(itemDesc.size()); ++id) {
        if (itemDesc[id] && itemDesc[id]->itemType == ShopItemType::Keys) return id;
    }
    return -1;
}

void InventoryScript::BuySkinDone(const std::string& answer) {
    // Declared before the first return, so the unlock report also runs after a refused or dropped
    // answer.
    UnlockCheck check{*this};
    std::optional<std::vector<std::string>> fields = SignedFields(answer);
    if (!fields || (*fields)[0] == kRefused || fields->size() < 7) return;
    GameParamsScript& profile = *Velk::GPS.get();
    profile.playerMoney = data::TryConvert::ToInt32((*fields)[2], 0);
    // Tolerant reading never comes back empty, so the result can be dereferenced directly.
    Assign(profile.playerHasSkins, *Numbers((*fields)[4], false));
    if (chosenSkin < 0 || chosenSkin >= std::ssize(profile.playerHasSkins) || profile.playerHasSkins[chosenSkin] == 0)
        return;
    // A skin bought in a battle's menus dresses the pawn at once; in the menu the screens redraw.
    if (Velk::BCS && Velk::BCS->ps) Velk::BCS->ps->PlayerDressSkin();
    Velk::SendMonoMessage("UpdateChar");
}

void InventoryScript::BuyClothesDone(const std::string& answer) {
    std::optional<std::vector<std::string>> fields = SignedFields(answer);
    if (!fields || (*fields)[0] == kRefused || fields->size() < 7) return;
    std::optional<int> silver = engine::ParseInt((*fields)[2]);
    std::optional<std::vector<std::int64_t>> counts = Numbers((*fields)[4], true);
    std::optional<std::int64_t> time = engine::ParseInt64(fields->back());
    if (!silver || !counts || !time || *time < 0) {
        engine::LogError("The clothes answer \"{}\" is malformed", answer);
        return;
    }
    GameParamsScript& profile = *Velk::GPS.get();
    profile.playerMoney = *silver;
    Assign(profile.playerHasClothes, *counts);
    Velk::SS->SetServerTime(*time, static_cast<float>(engine::Time::unscaledNow()));
    Velk::SendMonoMessage("UpdateChar");
    // Called only here at the end, so unlike after a skin or weapon purchase the unlock report
    // runs just for an answer that was applied.
    CheckItemUnlockStruct();
}

// Applies a weapon purchase. Field 3 carries the number of keys, where an item purchase has gold,
// and field 4 the expiry of each weapon in server time. Both are new values that replace the
// profile's.
void InventoryScript::BuyWeaponDone(const std::string& answer) {
    UnlockCheck check{*this};
    std::optional<std::vector<std::string>> fields = SignedFields(answer);
    if (!fields || (*fields)[0] == kRefused || fields->size() < 7) return;
    std::optional<int> silver = engine::ParseInt((*fields)[2]);
    std::optional<int> keys = engine::ParseInt((*fields)[3]);
    std::optional<std::int64_t> server = engine::ParseInt64(fields->back());
    std::optional<std::vector<std::int64_t>> expiries = Numbers((*fields)[4], true);
    if (!silver || !keys || !server || !expiries) {
        engine::LogError("The weapon answer \"{}\" is malformed", answer);
        return;
    }
    GameParamsScript& profile = *Velk::GPS.get();
    profile.playerMoney = *silver;
    if (int key = keyItemId(); key >= 0 && key < static_cast<int>(profile.inventarItems.size())) {
        profile.inventarItems[key] = *keys;
    }
    std::int64_t clock = GameClock();
    for (std::int64_t& expiry : *expiries) {
        // An expiry of 1 marks a weapon without end and must be replaced before the shift, or it
        // would land far in the past. With server 1700000000 and clock 500 it becomes 1710000000
        // and then 10000500, while 1700003600 becomes 4100 and 0 becomes -1699999500.
        if (expiry == 1) expiry = *server + kWithoutEnd;
        expiry += clock - *server;
    }
    Assign(profile.inventarWeaponsExpireTime, *expiries);
    Velk::SS->SetServerTime(*server, static_cast<float>(engine::Time::unscaledNow()));
    Velk::SendMonoMessage("ItemsCubesUpdate");
    Velk::SendMonoMessage("WeaponsUpdate");
}

// Receives the reply to the request that BuyVIPDone sends. Field 2 holds the keys, field 3 the VIP
// end and the last one the server's time; at least six fields are required, not seven.
void InventoryScript::onBuyVIP(const std::string& answer) {
    std::optional<std::vector<std::string>> fields = SignedFields(answer);
    if (!fields || fields->size() < 6) return;
    std::optional<int> keys = engine::ParseInt((*fields)[2]);
    std::optional<std::int64_t> end = engine::ParseInt64((*fields)[3]);
    std::optional<std::int64_t> server = engine::ParseInt64(fields->back());
    if (!keys || !end || !server) {
        engine::LogError("The VIP answer \"{}\" is malformed", answer);
        return;
    }
    GameParamsScript& profile = *Velk::GPS.get();
    if (int key = keyItemId(); key >= 0 && key < static_cast<int>(profile.inventarItems.size())) {
        profile.inventarItems[key] = *keys;
    }
    Velk::SS->SetServerTime(*server, static_cast<float>(engine::Time::unscaledNow()));
    // Moves the end from server time to the game clock. The two large numbers are subtracted as
    // integers first, because a float near 1700000000 has steps of 128 seconds. With clock 500 and
    // one day left the result is 86900.
    profile.vipEnd = static_cast<float>(engine::Time::unscaledNow() + static_cast<double>(*end - *server));
    Velk::SendMonoMessage("EventBuyVIPDone");
}

/// The days of double weapon experience that a purchase moved its end from `before` to `after` by: counted from the
/// old end while it runs, else from the server's date to the new end's.
int DaysBought(const GameParamsScript& profile, const ServerScript& server, std::int64_t before, std::int64_t after) {
    if (profile.weaponExpX2()) return static_cast<int>((after - before) / kSecondsInDay);
    std::int64_t today = server.localServerTime().time_since_epoch().count() / kSecondsInDay;
    // Counts dates, not spans of 24 hours: an end on day 19678 bought on day 19675 gives 3 at any
    // hour.
    return static_cast<int>(after / kSecondsInDay - today);
}

// Checks and applies a purchase of special items. The answer is a body followed by 32 characters
// of digest, which this method cuts apart itself instead of calling SignedFields. Body fields 2, 3
// and 4 are silver, gold and the end times in the order of the special item ids.
void InventoryScript::BuySpecItemDone(const std::string& answer) {
    constexpr std::size_t kDigest = 32;
    GameParamsScript* profile = Velk::GPS.get();
    ServerScript* server = Velk::SS.get();
    if (!profile || !server) return;
    if (answer.size() < kDigest) {
        engine::LogError("The special item answer \"{}\" is too short", answer);
        return;
    }
    std::string_view body = std::string_view(answer).substr(0, answer.size() - kDigest);
    std::vector<std::string> fields = engine::Split(body, '^');
    if (fields[0] == "1") return;
    std::string digest =
        services::wire::KeyedDigest(std::to_string(profile->playerId) + std::string(body), server->signingKey());
    if (!engine::SecretsEqual(digest, std::string_view(answer).substr(body.size()))) {
        engine::LogError("A special item answer with a wrong digest was dropped");
        return;
    }
    // More than four fields are required here, which also covers the later read of field 4.
    std::optional<int> silver = fields.size() > 4 ? engine::ParseInt(fields[2]) : std::nullopt;
    std::optional<double> gold = fields.size() > 4 ? engine::ParseDouble(fields[3]) : std::nullopt;
    if (!silver || !gold) {
        engine::LogError("The special item answer \"{}\" is malformed", answer);
        return;
    }
    profile->playerMoney = *silver;
    profile->playerMoney3 = static_cast<float>(*gold);
    std::vector<std::string> ends = engine::Split(fields[4], ';');
    for (std::size_t i = 0; i < ends.size() && i < profile->inventarSpecItems.size(); ++i) {
        // A long text is Unix seconds in decimal, a short one a numeral.
        std::optional<int> end = ends[i].size() > 6 ? std::optional(data::TryConvert::ToInt32(ends[i], 0))
                                                    : services::wire::DecodeServerCode(ends[i]);
        // An unreadable end is skipped by itself: that item keeps its old end and the following
        // ones are still applied, while the strict lists elsewhere are dropped whole.
        if (!end) {
            engine::LogError("The end time \"{}\" of special item {} is no numeral", ends[i], i);
            continue;
        }
        int before = profile->inventarSpecItems[i];
        // Doubled weapon experience is reported, with a message naming the days, for any change of
        // its end. Other items give a message only when their end moved later.
        if (i == kDoubleWeaponExperience && *end != before) {
            // Has to come before the new end is stored below, since DaysBought asks the profile
            // whether the old one still runs.
            int days = DaysBought(*profile, *server, before, *end);
            GameParamsScript::SendAnalyticsMobile(
                "buy_spec_item",
                engine::Table{{engine::Value("buy_x2_weapon_exp"), engine::Value(fmt::format("{}_days", days))}});
            Lox2UI::MessageBox(Localize::Format("is_days_left", days) + " " + Localize::T("ui_successfulpurchase"), {});
        } else if (*end > before) {
            ShowPaid("ui_paymentsucc");
        }
        profile->inventarSpecItems[i] = *end;
    }
    Velk::SendMonoMessage("ItemsCubesUpdate");
}

// Shows the success message at once, even with no profile; the gold itself is asked for
// afterwards. PaymentMoneyDone is handed over by name as a text, so renaming that method means
// changing the text too.
void InventoryScript::PaymentAnswer() {
    ShowPaid("ui_paymentsucc");
    GameParamsScript* profile = Velk::GPS.get();
    if (!profile) return;
    ++profile->playerVoices;
    engine::Log("InventoryScript PaymentAnswer");
    // The counters redraw on "ItemsCubesUpdate", so the new gold shows as soon as it is read.
    profile->GetPlayerMoney(object(), "PaymentMoneyDone");
}

void InventoryScript::PaymentMoneyDone(const std::string& answer) {
    if (Velk::GPS && Velk::GPS->GetPlayerMoneyDone(answer)) Velk::SendMonoMessage("ItemsCubesUpdate");
}

void InventoryScript::PackAnswer(data::PackInfo pack) {
    if (!Velk::SS) return;
    // Copied out because the callback can run after this method has returned and its pack
    // parameter is gone.
    int id = pack.id;
    Velk::SS->Request(static_cast<int>(ServerRequestCode::PackAnswer), {{"items", FastInventar::Serialize(pack.items)}},
                      ServerCallback(this,
                                     [this, id](const std::string& json) {
                                         // "{}" grants nothing; a one-time pack granted is not sold again.
                                         std::optional<engine::Value> parsed = engine::ParseJson(json);
                                         if (parsed && parsed->isTable() && parsed->Has("t")) {
                                             data::PackBox::MarkSold(id);
                                         }
                                         // Runs for each reply. An empty object changes no
                                         // holdings, but the redraw messages and the unlock report
                                         // still follow.
                                         CbBuyPackDone(json);
                                     }),
                      false);
    ShowPaid("ui_paymentsucc");
    engine::Log("InventoryScript PackAnswer");
}

void InventoryScript::BuyVIPDone() {
    if (!Velk::SS) return;
    Velk::SS->Request(static_cast<int>(ServerRequestCode::BuyVIP), {}, ServerCallback(this, &InventoryScript::onBuyVIP),
                      false);
}

// Applies the keys that a pack answer holds and leaves the holdings of absent ones alone. Lists
// are new totals in id order. "s" and "c", the character skins and clothes, are read only when
// both "i" and "w" are there.
void InventoryScript::CbBuyPackDone(const std::string& json) {
    GameParamsScript* profile = Velk::GPS.get();
    if (json.empty() || !profile) return;
    std::optional<engine::Value> parsed = engine::ParseJson(json);
    if (!parsed || !parsed->isTable()) {
        engine::LogError("The pack answer is no JSON object");
        return;
    }
    const engine::Value& pack = *parsed;
    // Integers in an array, as they are; nothing, logged, when one is no integer.
    auto integers = [](const engine::Value& list, std::string_view key) -> std::optional<std::vector<std::int64_t>> {
        std::vector<std::int64_t> numbers;
        for (const engine::Value& element : list.AsArray()) {
            if (!element.isInteger()) {
                engine::LogError("The pack answer's \"{}\" holds {}, which is no integer", key, element.ToString());
                return std::nullopt;
            }
            numbers.push_back(element.AsInt64());
        }
        return numbers;
    };
    // The time comes first because the weapon expiries further down are shifted by UnixTime, which
    // should already know this answer's time.
    if (pack.Has("t") && Velk::SS) {
        const engine::Value& t = pack["t"];
        std::optional<std::int64_t> time = t.isText() ? engine::ParseInt64(t.AsText()) : t.AsInt64();
        if (time)
            Velk::SS->SetServerTime(*time, static_cast<float>(engine::Time::unscaledNow()));
        else
            engine::LogError("The pack answer's time \"{}\" is no number", t.AsText());
    }
    if (pack.Has("m3")) profile->playerMoney3 = data::TryConvert::ToFloat(pack["m3"]);
    if (pack.Has("m1")) profile->playerMoney = data::TryConvert::ToInt32(pack["m1"]);
    if (pack.Has("i") && pack.Has("w")) {
        std::optional<std::vector<std::int64_t>> items = integers(pack["i"], "i");
        std::optional<std::vector<std::int64_t>> weapons = integers(pack["w"], "w");
        // Items and weapons go in together or not at all: an element that is no integer in either
        // list leaves both tables as they were.
        if (items && weapons) {
            Assign(profile->inventarItems, *items);
            std::int64_t clock = GameClock();
            std::int64_t server = Velk::SS ? Velk::SS->UnixTime() : 0;
            // Moves expiries from server time to the game clock as BuyWeaponDone does: with clock
            // 500 and server 1700000000, 1700086400 becomes 86900 and the mark 1 becomes 10000500.
            for (std::int64_t& expiry : *weapons) expiry = expiry == 1 ? clock + kWithoutEnd : expiry + clock - server;
            Assign(profile->inventarWeaponsExpireTime, *weapons);
        }
        if (pack.Has("s")) {
            if (auto skins = integers(pack["s"], "s")) Assign(profile->playerHasSkins, *skins);
        }
        if (pack.Has("c")) {
            if (auto clothes = integers(pack["c"], "c")) Assign(profile->playerHasClothes, *clothes);
        }
    }
    // Applied after the lists above, so where both name the same item the value from "cx" stays.
    if (pack.Has("cx")) ParseCXAnswer(pack["cx"].AsText());
    Velk::SendMonoMessage("ItemsCubesUpdate");
    Velk::SendMonoMessage("WeaponsUpdate");
    Velk::SendMonoMessage("NotifyUpdate");
    CheckItemUnlockStruct();
}

}  // namespace velk
