// The player's own profile: name 12, avatar and title 29, the skin 26 and clothes 31 worn, item use 17, the loadouts
// 668 and 669, and the statistics 200 of any player. A choice of something the player does not hold is refused and
// changes nothing.

#include <algorithm>

#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "services/backend/backend.h"
#include "services/backend/clans.h"
#include "services/backend/database.h"
#include "services/backend/holdings.h"
#include "services/backend/level_unlock.h"
#include "services/backend/profile.h"
#include "services/backend/request.h"
#include "services/backend/text_rules.h"
#include "services/wire/server_code.h"

namespace services {
namespace {

constexpr int kUpdateName = 12;
constexpr int kUseItem = 17;
constexpr int kSetSkin = 26;
constexpr int kSetAvatar = 29;
constexpr int kSetClothes = 31;
constexpr int kStatistics = 200;
constexpr int kSaveLoadouts = 668;
constexpr int kChooseLoadout = 669;

constexpr std::string_view kAccepted = "1";
constexpr std::string_view kRefused = "0";
constexpr std::string_view kForbiddenName = "-99";
constexpr std::string_view kCannotUseItem = "cannotUseItem";
constexpr int kClothesSlots = 8;

// The "$" form of the quick slots: "$", the selected set as one numeral, then 21 slot codes of two digits.
constexpr std::size_t kLoadoutLength = 44;
constexpr int kLoadoutSets = 3;
constexpr int kSlotsStored = 7;
constexpr int kCharacterSlot = 6;
constexpr int kSlotCodeWidth = 2;
// A slot code's kind, in its bits 8 to 11.
constexpr int kCharacterSlotKind = 1;
constexpr int kItemSlotKind = 3;
constexpr int kWeaponSlotKind = 4;
constexpr int kSpecialSlotKind = 7;
constexpr int kEmptySlotKind = 0xF;

constexpr int kUseWeaponSkin = 702;
constexpr std::size_t kSetupSlots = 7;

Database& DatabaseOf(RequestContext& request) { return request.backend.database; }

void SetColumn(RequestContext& request, std::string_view column, std::string_view text) {
    DatabaseOf(request)
        .Prepare(fmt::format("UPDATE profiles SET {} = ? WHERE account_id = ?", column))
        .Bind(1, text)
        .Bind(2, request.playerId)
        .Run();
}

void SetColumn(RequestContext& request, std::string_view column, std::int64_t value) {
    DatabaseOf(request)
        .Prepare(fmt::format("UPDATE profiles SET {} = ? WHERE account_id = ?", column))
        .Bind(1, value)
        .Bind(2, request.playerId)
        .Run();
}

/// "1;name" when the player has it now, "-99" for a name that no player may have, "0" for one that another has.
Answer UpdateName(RequestContext& request) {
    JudgedName judged = JudgeName(DatabaseOf(request), FieldOf(request.fields, "newname"),
                                  request.backend.options.settings.badWords, request.playerId);
    if (judged.verdict == JudgedName::Forbidden) return {std::string(kForbiddenName)};
    if (judged.verdict == JudgedName::Taken) return {std::string(kRefused)};
    SetColumn(request, "name", judged.name);
    return {fmt::format("{};{}", kAccepted, judged.name)};
}

bool MayChoose(RequestContext& request, int id, bool title) {
    const PriceList* catalogue = request.backend.options.prices.get();
    if (!catalogue) return false;
    auto item = catalogue->profileItems.find(id);
    if (item == catalogue->profileItems.end() || item->second.title != title) return false;
    // An avatar of a character skin goes with the skin, as the game's chooser shows it.
    if (item->second.skin >= 0) return Holding(DatabaseOf(request), request.playerId, "skin", item->second.skin) > 0;
    return item->second.free || Holding(DatabaseOf(request), request.playerId, "avatar", id) > 0;
}

/// "c" is the avatar and the title joined by ";".
Answer SetAvatar(RequestContext& request) {
    std::vector<std::string> parts = engine::Split(FieldOf(request.fields, "c"), ';');
    std::optional<int> avatar = engine::ParseInt(parts[0]);
    std::optional<int> title = parts.size() == 2 ? engine::ParseInt(parts[1]) : std::nullopt;
    if (!avatar || !title) return ErrorAnswer(kSetAvatar, "expected an avatar and a title");
    if (!MayChoose(request, *avatar, false) || !MayChoose(request, *title, true)) return {std::string(kRefused)};
    SetColumn(request, "avatar", *avatar);
    SetColumn(request, "title", *title);
    return {std::string(kAccepted)};
}

Answer SetSkin(RequestContext& request) {
    std::optional<int> skin = engine::ParseInt(FieldOf(request.fields, "skinnum"));
    std::optional<int> character = engine::ParseInt(FieldOf(request.fields, "c"));
    if (!skin || !character) return ErrorAnswer(kSetSkin, "expected numbers");
    // Only a skin of the named character that the player owns is worn.
    const PriceList* prices = request.backend.options.prices.get();
    if (!prices || !prices->IsSkinOf(*skin, *character)) return {std::string(kRefused)};
    if (Holding(DatabaseOf(request), request.playerId, "skin", *skin) < 1) return {std::string(kRefused)};
    SetColumn(request, "skin", *skin);
    return {std::string(kAccepted)};
}

/// Up to eight clothes ids joined by ";", -1 for an empty slot.
Answer SetClothes(RequestContext& request) {
    std::vector<std::string> parts = engine::SplitSkippingEmpty(FieldOf(request.fields, "clothes"), ';');
    if (!engine::ParseInt(FieldOf(request.fields, "c"))) return ErrorAnswer(kSetClothes, "expected a character");
    if (std::ssize(parts) > kClothesSlots) return {std::string(kRefused)};
    std::vector<std::string> worn;
    for (const std::string& part : parts) {
        std::optional<int> clothes = engine::ParseInt(part);
        if (!clothes) return ErrorAnswer(kSetClothes, "expected clothes ids");
        bool held = *clothes >= 0 && Holding(DatabaseOf(request), request.playerId, "clothes", *clothes) > 0;
        if (*clothes != -1 && !held) return {std::string(kRefused)};
        worn.push_back(std::to_string(*clothes));
    }
    SetColumn(request, "clothes_worn", engine::Join(worn, ";"));
    return {std::string(kAccepted)};
}

Answer UseItem(RequestContext& request) {
    std::optional<int> item = engine::ParseInt(FieldOf(request.fields, "numitem"));
    if (!item) return ErrorAnswer(kUseItem, "expected an item number");
    std::int64_t held = *item < 0 ? 0 : Holding(DatabaseOf(request), request.playerId, "item", *item);
    if (held < 1) return {std::string(kCannotUseItem)};
    SetHolding(DatabaseOf(request), request.playerId, "item", *item, held - 1);
    return {std::string(kAccepted)};
}

bool IsLoadoutText(std::string_view text) {
    return text.size() == kLoadoutLength && text[0] == '$' && std::all_of(text.begin() + 1, text.end(), [](char c) {
               return wire::kServerCodeAlphabet.find(c) != std::string_view::npos;
           });
}

bool IsLoadoutSet(std::optional<int> set) { return set && *set >= 0 && *set < kLoadoutSets; }

/// Whether a slot may hold that thing: what the player holds, a starter weapon, a weapon of the catalogue that the
/// player's level reaches (the battle's shop lends those), an item, special item or character of the catalogue.
bool MayCarry(RequestContext& request, int kind, int number) {
    Database& database = DatabaseOf(request);
    const PriceList* prices = request.backend.options.prices.get();
    switch (kind) {
        case kEmptySlotKind: return true;
        case kWeaponSlotKind: return MayCarryWeapon(database, prices, request.playerId, number);
        case kItemSlotKind:
            return Holding(database, request.playerId, "item", number) > 0 || (prices && prices->Find("item", number));
        case kSpecialSlotKind:
            return Holding(database, request.playerId, "spec", number) > 0 ||
                   (prices && prices->Find("specitem", number));
        case kCharacterSlotKind:
            return prices &&
                   std::ranges::any_of(prices->skinCharacter, [&](const auto& skin) { return skin.second == number; });
        default: return false;
    }
}

/// False for a slot of a set that holds what the player may not carry.
bool MayCarryAll(RequestContext& request, std::string_view slots) {
    std::vector<int> codes = wire::DecodeServerCodes(slots.substr(2), kSlotCodeWidth);
    if (std::ssize(codes) != kLoadoutSets * kSlotsStored) return false;
    for (int code : codes) {
        if (!MayCarry(request, (code >> 8) & 0xF, code & 0xFF)) {
            engine::Log("backend: the loadouts of player {} refused: slot code {}", request.playerId, code);
            return false;
        }
    }
    return true;
}

/// "data" is the "$" form of all three sets, "type" the set selected. Sets that hold what the player may not carry
/// are refused and change nothing.
Answer SaveLoadouts(RequestContext& request) {
    std::string slots(FieldOf(request.fields, "data"));
    std::optional<int> set = engine::ParseInt(FieldOf(request.fields, "type"));
    if (!IsLoadoutText(slots) || !IsLoadoutSet(set)) return {std::string(kRefused)};
    if (!MayCarryAll(request, slots)) return {std::string(kRefused)};
    slots[1] = wire::ServerCodeSymbol(*set);
    SetColumn(request, "quick_slots", slots);
    SetColumn(request, "loadout_set", *set);
    return {std::string(kAccepted)};
}

Answer ChooseLoadout(RequestContext& request) {
    std::optional<int> set = engine::ParseInt(FieldOf(request.fields, "set"));
    if (!IsLoadoutSet(set)) return {std::string(kRefused)};
    Statement query = DatabaseOf(request).Prepare("SELECT quick_slots FROM profiles WHERE account_id = ?");
    query.Bind(1, request.playerId);
    std::string slots = query.Step() ? query.Text(0) : "";
    if (IsLoadoutText(slots)) {
        slots[1] = wire::ServerCodeSymbol(*set);
        SetColumn(request, "quick_slots", slots);
    }
    SetColumn(request, "loadout_set", *set);
    return {std::string(kAccepted)};
}

/// The player's level, one above the stored level index.
std::int64_t PlayerLevel(RequestContext& request) {
    Statement query = DatabaseOf(request).Prepare("SELECT level_index FROM profiles WHERE account_id = ?");
    query.Bind(1, request.playerId);
    return query.Step() ? query.Int(0) + 1 : 1;
}

/// Why a held skin may not go onto the weapon: it belongs to another weapon, or it asks for a higher level than the
/// player's; nothing when it may.
std::optional<std::string_view> SkinRefusal(RequestContext& request, int weapon, int skin) {
    const PriceList* prices = request.backend.options.prices.get();
    const RowPrice* row = prices ? prices->Find("wskin", skin & (kStattrackFlag - 1)) : nullptr;
    if (!row) return std::nullopt;  // a hidden row, such as the kill counter, is held only when handed out
    if (row->weapon >= 0 && row->weapon != weapon) return "another weapon's skin";
    if (row->needLevel > PlayerLevel(request)) return "the player's level is too low";
    return std::nullopt;
}

/// "index" is one skin for the setup's slot 0, the others kept, or all seven slots joined by ";". A weapon the player
/// does not own, a skin or modification not held, another weapon's skin or one above the player's level is refused
/// and leaves the stored setup as it was; the setup comes back at the login.
Answer UseWeaponSkin(RequestContext& request) {
    std::optional<int> weapon = engine::ParseInt(FieldOf(request.fields, "weaponId"));
    std::vector<std::string> entries = engine::Split(FieldOf(request.fields, "index"), ';');
    if (!weapon || (entries.size() != 1 && entries.size() != kSetupSlots)) {
        return ErrorAnswer(kUseWeaponSkin, "expected a weapon and its setup");
    }
    Database& database = DatabaseOf(request);
    auto refused = [](std::string_view why) {
        return Answer{engine::WriteJson(engine::Value(engine::Table{{"error", std::string(why)}}))};
    };
    if (*weapon < 0 || Holding(database, request.playerId, "weapon", *weapon) == 0) return refused("not held");
    Statement kept = database.Prepare("SELECT setup FROM weapon_setups WHERE account_id = ? AND weapon = ?");
    kept.Bind(1, request.playerId).Bind(2, *weapon);
    std::vector<std::string> setup = engine::Split(kept.Step() ? kept.Text(0) : "", ';');
    setup.resize(kSetupSlots, "-1");
    for (std::size_t slot = 0; slot < entries.size(); ++slot) {
        std::optional<int> skin = WeaponSkinNumber(entries[slot]);
        if (!skin) return ErrorAnswer(kUseWeaponSkin, "expected weapon skins");
        if (*skin >= 0 && Holding(database, request.playerId, "wskin", *skin) < 1) return refused("not held");
        if (*skin >= 0) {
            if (std::optional<std::string_view> why = SkinRefusal(request, *weapon, *skin)) return refused(*why);
        }
        setup[slot] = entries[slot];  // the client reads its own codes back
    }
    database
        .Prepare(
            "INSERT INTO weapon_setups (account_id, weapon, setup) VALUES (?, ?, ?) "
            "ON CONFLICT (account_id, weapon) DO UPDATE SET setup = excluded.setup")
        .Bind(1, request.playerId)
        .Bind(2, *weapon)
        .Bind(3, engine::Join(setup, ";"))
        .Run();
    return {"{}"};
}

/// The character of the selected set, 0 before the first save.
int CharacterOf(std::string_view slots) {
    if (!IsLoadoutText(slots)) return 0;
    int set = wire::DecodeServerCode(slots.substr(1, 1)).value_or(0) % kLoadoutSets;
    std::size_t at = 2 + static_cast<std::size_t>((set * kSlotsStored + kCharacterSlot) * kSlotCodeWidth);
    return wire::DecodeServerCode(slots.substr(at, kSlotCodeWidth)).value_or(0) & 0xFF;
}

/// "w" + weapon: its setup, for the weapons that the player holds, as the profile screens stand them.
engine::Value WeaponSetupsOf(Database& database, std::int64_t account) {
    Statement query = database.Prepare(
        "SELECT weapon, setup FROM weapon_setups JOIN holdings ON holdings.account_id = weapon_setups.account_id AND "
        "holdings.kind = 'weapon' AND holdings.number = weapon AND holdings.amount <> 0 "
        "WHERE weapon_setups.account_id = ? ORDER BY weapon");
    query.Bind(1, account);
    engine::Table setups;
    while (query.Step()) setups.Set(fmt::format("w{}", query.Int(0)), engine::Value(query.Text(1)));
    return engine::Value(std::move(setups));
}

/// {"data": {...}} with the numbers as texts, as the client reads them; {"data": null} for an unknown player.
Answer Statistics(RequestContext& request) {
    std::optional<std::int64_t> id = engine::ParseInt64(FieldOf(request.fields, "oid"));
    if (!id) return ErrorAnswer(kStatistics, "expected a player id");
    Statement query = DatabaseOf(request).Prepare(
        "SELECT name, battles, wins, rating, kills, deaths, play_time, level_index, experience, skin, avatar, title, "
        "clothes_worn, quick_slots, last_seen FROM profiles WHERE account_id = ?");
    query.Bind(1, *id);
    if (!query.Step()) return {engine::WriteJson(engine::Value(engine::Table{{"data", nullptr}}))};
    auto text = [&](int column) { return engine::Value(std::to_string(query.Int(column))); };
    std::int64_t title = query.Int(11);
    std::string look = title < 0 ? std::to_string(query.Int(10)) : fmt::format("{};{}", query.Int(10), title);
    engine::Table data{
        {"id", *id},
        {"name", query.Text(0)},
        {"nn", text(1)},
        {"wins", text(2)},
        {"playerRating", text(3)},
        {"kills", text(4)},
        {"dead", text(5)},
        {"playTime", text(6)},
        {"level", text(7)},
        {"playerExp", text(8)},
        {"curskin", text(9)},
        {"curchar", look},
        {"curclothes", query.Text(12)},
        {"fiChar", std::to_string(CharacterOf(query.Text(13)))},
        {"imhere", query.Int(14)},
    };
    data.Set("p_weapon", WeaponSetupsOf(DatabaseOf(request), *id));
    if (std::optional<std::int64_t> clan = ClanOf(DatabaseOf(request), *id)) {
        engine::Value info = ClanObject(DatabaseOf(request), *clan);
        if (info.isTable()) {
            data.Set("clan", *clan);
            data.Set("clanName", info["name"]);
            data.Set("clanSName", info["sname"]);
        }
    }
    return {engine::WriteJson(engine::Value(engine::Table{{"data", engine::Value(std::move(data))}}))};
}

}  // namespace

void AddProfileHandlers(Dispatcher& dispatcher) {
    dispatcher.Add(kUpdateName, Access::Player, UpdateName);
    dispatcher.Add(kUseItem, Access::Player, UseItem);
    dispatcher.Add(kSetSkin, Access::Player, SetSkin);
    dispatcher.Add(kSetAvatar, Access::Player, SetAvatar);
    dispatcher.Add(kSetClothes, Access::Player, SetClothes);
    dispatcher.Add(kStatistics, Access::Player, Statistics);
    dispatcher.Add(kSaveLoadouts, Access::Player, SaveLoadouts);
    dispatcher.Add(kChooseLoadout, Access::Player, ChooseLoadout);
    dispatcher.Add(kUseWeaponSkin, Access::Player, UseWeaponSkin);
}

}  // namespace services
