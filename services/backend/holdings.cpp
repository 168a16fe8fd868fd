/*
 * Reads and changes an account's balances, level and holdings through prepared statements, and
 * turns stored amounts into the text that answers carry. Gold and silver are columns of the
 * profile row, which must exist, while a holding is a row of its own and counts as 0 when absent.
 * GiveThing ties the two together: it reads the old amount, adds the count and writes the sum
 * back. No function here opens a transaction, so the caller's must span such a read and its write.
 */
#include "services/backend/holdings.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "services/backend/database.h"
#include "services/wire/server_code.h"

namespace services {

// The first character decides how the text is read: a minus or a digit means decimal, anything
// else a server-code numeral. Only numerals are masked: one that decodes to 7173 (3 * 2048 + 1029)
// gives 1029, which is catalogue id 5 with the stattrack flag 1024.
std::optional<int> WeaponSkinNumber(std::string_view text) {
    if (text == "-1") return -1;
    if (!text.empty() && (text.front() == '-' || (text.front() >= '0' && text.front() <= '9'))) {
        std::optional<int> id = engine::ParseInt(text);
        return id && *id >= 0 ? id : std::nullopt;
    }
    std::optional<int> code = wire::DecodeServerCode(text);
    return code ? std::optional<int>(*code & kWeaponSkinNumberBits) : std::nullopt;
}

std::string WeaponSkinCode(int number) {
    constexpr int kCodeWidth = 3;  // left-padded with "A", so that no code starts like a decimal id
    return number & kStattrackFlag ? wire::ServerCode(number, kCodeWidth) : std::to_string(number);
}

Balances ReadBalances(Database& database, std::int64_t account) {
    Statement query = database.Prepare("SELECT silver, gold FROM profiles WHERE account_id = ?");
    query.Bind(1, account);
    // Throws instead of returning zeros, so a grant of gold or silver to an account without a
    // profile stops here and not in an UPDATE that matches no row.
    if (!query.Step()) throw DatabaseError(fmt::format("account {} has no profile", account));
    return {query.Int(0), query.Int(1)};
}

// Overwrites both columns, so a change made by someone else since the balances were read would be
// lost.
void WriteBalances(Database& database, std::int64_t account, const Balances& balances) {
    database.Prepare("UPDATE profiles SET silver = ?, gold = ? WHERE account_id = ?")
        .Bind(1, balances.silver)
        .Bind(2, balances.gold)
        .Bind(3, account)
        .Run();
}

std::int64_t PlayerLevel(Database& database, std::int64_t account) {
    Statement query = database.Prepare("SELECT level_index FROM profiles WHERE account_id = ?");
    query.Bind(1, account);
    return query.Step() ? query.Int(0) + 1 : 1;
}

bool IsStarterWeapon(int weapon) {
    constexpr int kStarterWeapons[] = {0, 5, 16, 18};
    return std::ranges::find(kStarterWeapons, weapon) != std::end(kStarterWeapons);
}

std::int64_t Holding(Database& database, std::int64_t account, std::string_view kind, int number) {
    Statement query = database.Prepare("SELECT amount FROM holdings WHERE account_id = ? AND kind = ? AND number = ?");
    query.Bind(1, account).Bind(2, kind).Bind(3, number);
    return query.Step() ? query.Int(0) : 0;
}

// Replaces the amount and does not add to it. The upsert needs a unique key over account_id, kind
// and number to find the existing row.
void SetHolding(Database& database, std::int64_t account, std::string_view kind, int number, std::int64_t amount) {
    database
        .Prepare(
            "INSERT INTO holdings (account_id, kind, number, amount) VALUES (?, ?, ?, ?) "
            "ON CONFLICT (account_id, kind, number) DO UPDATE SET amount = excluded.amount")
        .Bind(1, account)
        .Bind(2, kind)
        .Bind(3, number)
        .Bind(4, amount)
        .Run();
}

std::vector<std::int64_t> Holdings(Database& database, std::int64_t account, std::string_view kind) {
    // Negative numbers are left out because they would turn into huge indexes once cast to
    // std::size_t.
    Statement query = database.Prepare(
        "SELECT number, amount FROM holdings WHERE account_id = ? AND kind = ? AND number >= 0 ORDER BY number");
    query.Bind(1, account).Bind(2, kind);
    std::vector<std::int64_t> amounts;
    while (query.Step()) {
        auto number = static_cast<std::size_t>(query.Int(0));
        // Rows come in rising order, so this only grows the list and fills gaps with 0: numbers 1
        // and 3 with amounts 5 and 7 give 0, 5, 0, 7. Unordered rows would cut off amounts already
        // placed.
        amounts.resize(number + 1);
        amounts[number] = query.Int(1);
    }
    return amounts;
}

std::string HoldingText(Database& database, std::int64_t account, std::string_view kind) {
    return fmt::format("{}", fmt::join(Holdings(database, account, kind), ";"));
}

std::string SpecialItemText(Database& database, std::int64_t account) {
    constexpr std::size_t kLongestNumeral = 6;
    std::vector<std::string> fields;
    for (std::int64_t amount : Holdings(database, account, "spec")) {
        std::string decimal = std::to_string(amount);
        // The length tested is that of the decimal text: 999999 becomes a numeral, 1000000 stays
        // decimal. Six characters fit an int, so the cast below loses nothing.
        bool numeral = decimal.size() <= kLongestNumeral && amount <= INT32_MAX;
        fields.push_back(numeral ? wire::ServerCode(static_cast<int>(amount)) : decimal);
    }
    return fmt::format("{}", fmt::join(fields, ";"));
}

namespace {
constexpr std::int64_t kWeaponWithoutEnd = 1;  // a weapon's expiry
}  // namespace

void GiveThing(Database& database, std::int64_t player, std::string_view code, std::int64_t count) {
    // Stays empty for a code of one character or a tail that does not parse; the cases that need a
    // number then give nothing and log nothing.
    std::optional<int> number = code.size() > 1 ? engine::ParseInt(code.substr(1)) : std::nullopt;
    auto add = [&](std::string_view kind, int at) {
        SetHolding(database, player, kind, at, Holding(database, player, kind, at) + count);
    };
    // An empty code is read as a space, which lands in the default case.
    switch (code.empty() ? ' ' : code.front()) {
        case '*':
        case '$': {
            // What follows the sign plays no part. The choice below yields a reference to one of
            // the two balances, so the addition changes only that one.
            Balances balances = ReadBalances(database, player);
            (code.front() == '*' ? balances.gold : balances.silver) += count;
            WriteBalances(database, player, balances);
            return;
        }
        case 'i':
            if (number) add("item", *number);
            return;
        case 'k':
            if (number) add("skin", *number);
            return;
        case 'c':
            // Clothes are held or not, so the count is ignored and a second grant leaves the
            // amount at 1.
            if (number) SetHolding(database, player, "clothes", *number, 1);
            return;
        case 'w':
            // Overwrites a stored expiry, so a weapon held for a limited time becomes one without
            // end.
            if (number) SetHolding(database, player, "weapon", *number, kWeaponWithoutEnd);
            return;
        case 'q':
            if (std::optional<int> skin = WeaponSkinNumber(code.substr(1))) add("wskin", *skin);
            return;
        default: engine::LogWarning("backend: a pack holds {}, which is granted nowhere", code);
    }
}

}  // namespace services
