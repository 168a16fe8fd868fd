// The backend's purchase and reward answers, applied to the profile.
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/scene/time.h"
#include "game/backend/game_params_script.h"
#include "game/backend/server_script.h"
#include "game/core/inventory_script.h"
#include "game/core/velk.h"
#include "services/wire/server_code.h"
#include "services/wire/signature.h"

namespace velk {
namespace {

// Roughly 115 days.
constexpr std::int64_t kWithoutEnd = 10'000'000;  // seconds of game clock that a grant without end lasts

// Whole seconds, the fraction cut off. Weapon expiry times are set and compared on this clock, not
// on the server's.
std::int64_t GameClock() { return static_cast<std::int64_t>(engine::Time::unscaledNow()); }

}  // namespace

// Must pass before a number from an answer is used as an index. With 40 entries, 0 to 39 pass; a
// negative or larger number is logged and the caller skips that item, while the rest of the answer
// still applies.
template <class Table>
bool InventoryScript::Names(const Table& table, int number, std::string_view what) {
    if (number >= 0 && number < static_cast<int>(table.size())) return true;
    engine::LogError("The answer names {} {}, beyond the {} there are", what, number, table.size());
    return false;
}

// Counts here are new totals, so applying the same list twice changes nothing more. The raw list
// goes along with each item because the battle pass reads its end time from it.
void InventoryScript::ParseCXAnswer(std::string_view list) {
    if (!Velk::GPS) return;
    for (const FastInventarCnt& item : FastInventar::ParseMultiple(list, true)) ApplyAbsolute(item, list);
}

void InventoryScript::ApplyAbsolute(const FastInventarCnt& item, std::string_view list) {
    GameParamsScript& profile = *Velk::GPS.get();
    int n = item.fi.num;
    int c = item.cnt;
    switch (item.fi.type) {
        case InventarType::Avatar:
            // The catalogue may hold empty places, hence the second test.
            if (Names(avatars, n, "avatar") && avatars[n]) avatars[n]->owned = c > 0;
            break;
        case InventarType::Items:
            if (Names(profile.inventarItems, n, "item")) profile.inventarItems[n] = c;
            break;
        case InventarType::WeaponSkin:
            if (registry) registry->SetOwned(n, c);
            break;
        case InventarType::Spec:
            // Number 1 holds an end time instead of a count, so item.cnt is not used for it.
            // Number 0 takes its count, and other numbers are ignored.
            if (n == 1 && Names(profile.inventarSpecItems, n, "special item")) {
                // The battle pass's end is the list's second field, a numeral.
                std::vector<std::string> fields = engine::Split(list, ';');
                std::optional<int> end = fields.size() > 1 ? services::wire::DecodeServerCode(fields[1]) : std::nullopt;
                // An end that is missing or cannot be decoded leaves the earlier value in place.
                if (end)
                    profile.inventarSpecItems[n] = *end;
                else
                    engine::LogError("The battle pass in \"{}\" has no end time", list);
            } else if (n == 0 && Names(profile.inventarSpecItems, n, "special item")) {
                profile.inventarSpecItems[n] = c;
            }
            break;
        case InventarType::Skin:
            if (Names(profile.playerHasSkins, n, "character skin")) profile.playerHasSkins[n] = c;
            break;
        case InventarType::Money: profile.playerMoney = c; break;
        case InventarType::Coin: profile.playerMoney3 = static_cast<float>(c); break;
        default: break;
    }
}

// Unlike ParseCXAnswer, this adds to what the player has, so a list must be applied once only: the
// same list given twice counts twice.
void InventoryScript::giveMultiple(std::span<const FastInventarCnt> items) {
    if (!Velk::GPS) return;
    for (const FastInventarCnt& item : items) ApplyAddition(item);
}

// Items, weapon skins, skins, clothes and both currencies grow by the count. An avatar becomes
// owned whatever the count, and a special item takes the count as its new value.
void InventoryScript::ApplyAddition(const FastInventarCnt& item) {
    GameParamsScript& profile = *Velk::GPS.get();
    int n = item.fi.num;
    int c = item.cnt;
    switch (item.fi.type) {
        case InventarType::Avatar:
            if (Names(avatars, n, "avatar") && avatars[n]) avatars[n]->owned = true;
            break;
        case InventarType::Items:
            if (Names(profile.inventarItems, n, "item")) profile.inventarItems[n] += c;
            break;
        case InventarType::Weapons:
            if (Names(profile.inventarWeaponsExpireTime, n, "weapon")) {
                // The count plays no part: at game clock 500 the expiry becomes 10,000,500.
                profile.inventarWeaponsExpireTime[n] = GameClock() + kWithoutEnd;
            }
            break;
        case InventarType::WeaponSkin:
            if (registry) registry->SetOwned(n, registry->Owned(n) + c);
            break;
        case InventarType::Spec:
            if (Names(profile.inventarSpecItems, n, "special item")) profile.inventarSpecItems[n] = c;
            break;
        case InventarType::Skin:
            if (Names(profile.playerHasSkins, n, "character skin")) profile.playerHasSkins[n] += c;
            break;
        case InventarType::Dress:
            if (Names(profile.playerHasClothes, n, "clothes")) profile.playerHasClothes[n] += c;
            break;
        case InventarType::Money: profile.playerMoney += c; break;
        case InventarType::Coin: profile.playerMoney3 += static_cast<float>(c); break;
        default: break;
    }
}

// Grants one thing directly. For items and special items a count below 1 still gives one; for
// weapons the count is a number of days, and -1 means without end.
void InventoryScript::GiveItem(FastInventar fi, int cnt) {
    if (!Velk::GPS) return;
    GameParamsScript& profile = *Velk::GPS.get();
    int n = fi.num;
    switch (fi.type) {
        case InventarType::Items:
            if (Names(profile.inventarItems, n, "item")) profile.inventarItems[n] += std::max(1, cnt);
            break;
        case InventarType::Weapons:
            if (!Names(profile.inventarWeaponsExpireTime, n, "weapon")) break;
            if (cnt == -1) {
                // An expiry of 1 is a marker rather than a time; the branch below leaves such a
                // weapon alone, so that days added later do not turn it into a timed one.
                profile.inventarWeaponsExpireTime[n] = 1;
            } else if (std::int64_t& expiry = profile.inventarWeaponsExpireTime[n]; expiry != 1) {
                // Days are added to the time left, or to the present if the weapon has run out. At
                // clock 1000 with expiry 0, 2 days give 173,800, and one more day gives 260,200.
                // The widening comes before the multiplication because more than 24,855 days in
                // seconds overflow an int.
                expiry = std::max(expiry, GameClock()) + std::int64_t{cnt} * 86400;
            }
            break;
        case InventarType::Spec:
            if (Names(profile.inventarSpecItems, n, "special item")) profile.inventarSpecItems[n] += std::max(1, cnt);
            break;
        case InventarType::Skin:
            // Set rather than added, so granting an owned skin again changes nothing; clothes
            // below work the same way.
            if (Names(profile.playerHasSkins, n, "character skin")) profile.playerHasSkins[n] = 1;
            break;
        case InventarType::Dress:
            if (Names(profile.playerHasClothes, n, "clothes")) profile.playerHasClothes[n] = 1;
            break;
        // Avatars, weapon skins and the currencies go this way, with the count passed on as it is
        // and not raised to 1.
        default: ApplyAddition({fi, cnt}); break;
    }
}

// The caller must have checked Velk::GPS, which is dereferenced here without a test. Counts are
// totals by position; surplus ones are ignored, and items beyond a shorter list keep theirs.
void InventoryScript::SetItemCounts(std::string_view counts) {
    GameParamsScript& profile = *Velk::GPS.get();
    std::vector<std::string> parts = engine::Split(counts, ';');
    int length = std::min<int>(static_cast<int>(parts.size()), static_cast<int>(profile.inventarItems.size()));
    for (int i = 0; i < length; ++i) {
        std::optional<int> count = engine::ParseInt(parts[i]);
        if (!count) {
            engine::LogError("The item count \"{}\" is no number", parts[i]);
            // Counts before the bad one stay written: "5;x;7" sets item 0 to 5 and leaves items 1
            // and 2 as they were.
            return;
        }
        profile.inventarItems[i] = *count;
    }
}

void InventoryScript::BuyItemDone(const std::string& answer) {
    GameParamsScript* profile = Velk::GPS.get();
    ServerScript* server = Velk::SS.get();
    if (!profile || !server) return;
    // Checked before any field is read, with the player's id as part of the check, so nothing from
    // an answer that fails it reaches the profile.
    if (!services::wire::HasValidAnswerSignature(answer, profile->playerId, server->signingKey())) {
        engine::LogError("A purchase answer with a wrong digest was dropped");
        return;
    }
    std::vector<std::string> fields = engine::Split(answer, '^');
    // The time is read from the last field, and seven fields at least keep it apart from the
    // counts in field 4.
    if (fields[0] == "1" || fields.size() < 7) return;  // refused, or without counts
    std::optional<int> silver = engine::ParseInt(fields[2]);
    std::optional<double> gold = engine::ParseDouble(fields[3]);
    std::optional<std::int64_t> time = engine::ParseInt64(fields.back());
    // Silver, gold and time are all parsed before the first write, so a malformed one leaves the
    // profile untouched.
    if (!silver || !gold || !time) {
        engine::LogError("The purchase answer \"{}\" is malformed", answer);
        return;
    }
    profile->playerMoney = *silver;
    profile->playerMoney3 = static_cast<float>(*gold);
    SetItemCounts(fields[4]);
    // The server's time goes in together with the local clock's reading of the same moment.
    server->SetServerTime(*time, static_cast<float>(engine::Time::unscaledNow()));
    // Sent last, when the new money and counts are already in the profile.
    Velk::SendMonoMessage("ItemsCubesUpdate");
}

void InventoryScript::GoldToMoneyDone(const std::string& answer) {
    GameParamsScript* profile = Velk::GPS.get();
    std::vector<std::string> fields = engine::Split(answer, '^');
    // The size is tested before field 2 is read; a short answer ends in the same log line as a bad
    // number.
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
    // A status other than 0 is well formed but changes nothing, and is not logged.
    if (*status == 0) SetItemCounts(fields[2]);
}

}  // namespace velk
