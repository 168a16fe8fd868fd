/*
 * Builds the profile row of the login reply from the database and judges player names. ProfileRow
 * reads one joined record, fills the row by wire position and takes the holdings lists from
 * separate calls. JudgeName is the check that NameForNewAccount reduces to a name or an empty
 * text. An accepted name is neither stored nor reserved here; that is left to the caller.
 */
#include "services/backend/profile.h"

#include <fmt/format.h>

#include <string_view>
#include <vector>

#include "services/backend/database.h"
#include "services/backend/holdings.h"
#include "services/backend/request.h"
#include "services/backend/text_rules.h"
#include "services/wire/profile_row.h"

namespace services {
namespace {

constexpr int kRowLength = static_cast<int>(wire::profile_row::kLength);
using namespace wire::profile_row;

engine::Value HoldingList(Database& database, std::int64_t account, std::string_view kind) {
    return engine::Value(HoldingText(database, account, kind));
}

/// Avatars are owned or not.
engine::Value AvatarList(Database& database, std::int64_t account) {
    std::vector<std::int64_t> counts = Holdings(database, account, "avatar");
    // Amounts 0, 3 and 1 go out as "0;1;1"; a negative amount becomes 0 too.
    for (std::int64_t& count : counts) count = count > 0 ? 1 : 0;
    return engine::Value(fmt::format("{}", fmt::join(counts, ";")));
}

}  // namespace

engine::Value ProfileRow(Database& database, std::int64_t account) {
    // The columns are read below by their place in this list, counted from 0, so a new one belongs
    // at the end: put in the middle, it would shift each later read. The inner join also drops a
    // profile that has no accounts row, which then throws as missing.
    Statement query = database.Prepare(
        "SELECT name, silver, gold, level_index, experience, kills, deaths, rating, play_time, battlepass_exp, season, "
        "skin, avatar, title, registered, quick_slots, clothes_worn, vip_end, rating_bonus, rating_max FROM profiles "
        "JOIN accounts ON "
        "accounts.id = profiles.account_id "
        "WHERE account_id = ?");
    query.Bind(1, account);
    if (!query.Step()) throw DatabaseError(fmt::format("account {} has no profile", account));

    engine::Array row(kRowLength);
    auto number = [&](int column) { return engine::Value(query.Int(column)); };
    row[kName] = engine::Value(query.Text(0));
    row[kSilver] = number(1);
    row[kGold] = number(2);
    row[kLevelIndex] = number(3);
    row[kExperience] = number(4);
    row[kKills] = number(5);
    row[kDeaths] = number(6);
    row[kPlayerRating] = number(7);
    row[kPlayTime] = engine::Value(fmt::format("{}", query.Int(8)));
    row[kBattlepassExperience] = number(9);
    row[kSeason] = number(10);
    row[kSkin] = number(11);
    // A negative title means none: avatar 5 with title -1 gives "5", with title 7 "5;7".
    std::int64_t title = query.Int(13);
    row[kAvatarAndTitle] = title < 0 ? engine::Value(fmt::format("{}", query.Int(12)))
                                     : engine::Value(fmt::format("{};{}", query.Int(12), title));
    row[kRegistered] = engine::Value(fmt::format("{}", query.Int(14)));

    row[kRating] = engine::Value(fmt::format("{};{}", query.Int(18), query.Int(19)));
    row[kBonusCollected] = engine::Value(PassMarks(database, account));
    row[kPayer] = engine::Value(0);
    row[kVipEnd] = number(17);
    row[kQuickSlots] = engine::Value(query.Text(15));
    row[kClothesWorn] = engine::Value(query.Text(16));
    row[kModerType] = engine::Value(0);
    row[kModerLastContest] = engine::Value(0);
    row[kItems] = HoldingList(database, account, "item");
    row[kWeaponExpiries] = HoldingList(database, account, "weapon");
    row[kSkins] = HoldingList(database, account, "skin");
    row[kSpecItems] = engine::Value(SpecialItemText(database, account));
    row[kClothes] = HoldingList(database, account, "clothes");
    row[kAvatars] = AvatarList(database, account);
    return engine::Value(std::move(row));
}

// Each verdict carries the cleaned name, so callers use that and not `proposed`. The word check
// comes first: a name both forbidden and taken is Forbidden, without a query.
JudgedName JudgeName(Database& database, std::string_view proposed, std::span<const std::string> badWords,
                     std::int64_t account) {
    std::string name = CleanedName(proposed);
    if (!IsAllowedName(name, badWords)) return {JudgedName::Forbidden, name};
    // Leaving out the asking account lets a player change just the letter case of their own name,
    // "anna" to "Anna".
    Statement taken =
        database.Prepare("SELECT 1 FROM profiles WHERE name = ? COLLATE NOCASE AND account_id <> ? LIMIT 1");
    taken.Bind(1, name).Bind(2, account);
    return {taken.Step() ? JudgedName::Taken : JudgedName::Accepted, name};
}

std::string NameForNewAccount(Database& database, std::string_view proposed, std::span<const std::string> badWords) {
    if (proposed.empty()) return {};
    JudgedName judged = JudgeName(database, proposed, badWords, 0);
    // The reason is dropped here: forbidden, taken and not proposed all give an empty text.
    return judged.verdict == JudgedName::Accepted ? judged.name : std::string();
}

// Gives an empty text for an account without a profile, where ProfileRow throws.
std::string NameOf(Database& database, std::int64_t account) {
    Statement query = database.Prepare("SELECT name FROM profiles WHERE account_id = ?");
    query.Bind(1, account);
    return query.Step() ? query.Text(0) : std::string();
}

}  // namespace services
