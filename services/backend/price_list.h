#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/value.h"
#include "services/backend/case_tables.h"

/// The price list of the login reply: member names such as "weapon5" or "item12" to entries in the text forms that the
/// client's price decoding reads, with the economy's fixed members beside them. It is read from the same catalogue
/// files that the game reads, so client and backend agree on every price.
namespace services {

/// One catalogue row as the backend charges it: an amount of 0 is no price in that currency.
struct RowPrice {
    std::int64_t silver = 0;
    std::int64_t gold = 0;
    std::array<std::int64_t, 3> termGold{};  // special items rented for 1, 7 and 30 days
    std::int64_t stattrackGold = 0;          // weapon skins
    std::int64_t needLevel = 0;              // the player level, counted from 1, from which it is sold
    int weapon = -1;                         // weapon skins: the weapon it belongs to, -1 for one that fits any
};

/// A VIP option: its price in gold, or in keys, for a number of days.
struct VipOption {
    std::int64_t price = 0;
    std::int64_t days = 0;
    bool keys = false;
};

/// A row of the avatar and title list, which players may choose when they own it or it is free.
struct ProfileItem {
    bool title = false;  // else an avatar
    bool free = false;
};

struct PriceList {
    engine::Table members;
    /// Every row that is not hidden, by its member name ("weapon5", "item12", "specitem4", "skin0", "wskin3").
    std::map<std::string, RowPrice, std::less<>> rows;
    std::vector<VipOption> vip;
    std::map<int, ProfileItem> profileItems;  // by id, without hidden rows
    std::map<int, int> experienceCards;       // item to the weapon experience that one card adds
    std::map<int, int> skinCharacter;         // character skin to the character that wears it
    int keyItem = -1;  // the item whose count is the player's keys, -1 when the catalogue has none
    // Battle-pass seasons follow each other from the first one's start; without a length "nextBP" is left as it is.
    std::int64_t firstSeasonDay = 0;  // days since 1970-01-01
    std::int64_t seasonDays = 0;
    std::map<int, double> passDividers;  // by season index: battle experience per point of battle-pass experience
    double firstPassDivider = 0;         // of the first season listed, for a season that no file names
    CaseTables caseTables;

    /// The Unix seconds at which the season under way at `now` began and ends; nothing without a season length.
    std::optional<std::pair<std::int64_t, std::int64_t>> SeasonAt(std::int64_t now) const;
    /// The divider of a season's battle pass, 0 when no season is read.
    double PassDivider(int season) const;

    /// The members, with "nextBP" the end of the season under way at `now` (Unix seconds), so that a backend that
    /// runs for weeks still names the current season.
    engine::Table MembersAt(std::int64_t now) const;

    /// Nothing for a row that is hidden or not in the catalogue.
    const RowPrice* Find(std::string_view kind, int number) const;
    /// Whether the character skin belongs to that character; false for a skin or a character that is not listed.
    bool IsSkinOf(int skin, int character) const;
};

/// Reads the catalogue files that the item catalogue's template names, and `config/prices.yaml` for the fixed
/// members, under the content folder. Hidden rows get no entry. Nothing, with each fault logged at its file and line,
/// for a missing or malformed file, a price that is no whole number of at least 0, or a fixed member that is missing.
std::optional<PriceList> ReadPriceList(const std::filesystem::path& contentFolder);

}  // namespace services
