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
#include "services/backend/offers.h"
#include "services/backend/video_rewards.h"

/// The price list of the login reply: member names such as "weapon5" or "item12" to entries in the text forms that the
/// client's price decoding reads, with the economy's fixed members beside them. It is read from the same catalogue
/// files that the game reads, so client and backend agree on every price.
namespace services {

/// One catalogue row as the backend charges it: an amount of 0 is no price in that currency.
struct RowPrice {
    std::int64_t silver = 0;
    std::int64_t gold = 0;
    std::int64_t keys = 0;                   // weapons: a price in keys, which replaces the silver price
    std::array<std::int64_t, 3> termGold{};  // special items rented for 1, 7 and 30 days
    std::int64_t stattrackGold = 0;          // weapon skins
    std::int64_t passGold = 0;               // the battle pass: its price in gold, the fifth tariff
    std::int64_t needLevel = 0;              // the player level, counted from 1, from which it is sold
    int weapon = -1;                         // weapon skins: the weapon it belongs to, -1 for one that fits any
    bool melee = false;                      // weapons of the melee group
};

/// A pack that the black market may sell: the holding number of its first thing, a weapon skin, and its group.
struct MarketPack {
    int skin = 0;   // with the stattrack flag for a stattrack copy
    int group = 0;  // a wire::MarketGroup
};

/// A VIP option: its price in gold, or in keys, for a number of days.
struct VipOption {
    std::int64_t price = 0;
    std::int64_t days = 0;
    bool keys = false;
};

/// A bank row: gold, and bonus gold on top, for a price in the store's money.
struct BankRow {
    std::int64_t price = 0;
    std::int64_t gold = 0;
    std::int64_t bonus = 0;
};

/// A promo code: what it gives once to each player, and to how many players at most.
struct PromoCode {
    std::string code;
    std::optional<std::int64_t> uses;                        // players in all; none without a limit
    std::vector<std::pair<std::string, std::int64_t>> give;  // thing codes ("*0", "i3", "w7") with their counts
};

/// One reward line of a battle-pass card: the holding it adds and its text in the client's item lists.
struct PassReward {
    std::string kind;  // a holding kind, or "silver", "gold" or "passexp"; empty: the line has no reward
    int number = 0;
    std::int64_t count = 1;
};

struct PassCard {
    std::int64_t experience = 0;  // the pass experience at which it is reached
    PassReward free, vip;
};

/// A battle-pass season as the backend charges and pays it.
struct PassSeason {
    double divider = 50;            // battle experience per point of pass experience
    double expPriceMultiplier = 1;  // gold per point of pass experience bought
    std::vector<PassCard> cards;
};

/// A row of the avatar and title list, which players may choose when they own it or it is free.
struct ProfileItem {
    bool title = false;  // else an avatar
    bool free = false;
    int skin = -1;  // an avatar of this character skin, worn by its owners alone; -1 for none
};

/// One card of the rating career (request 1701), in rank order: what taking it pays and the rating that opens it.
struct RatingCard {
    std::int64_t limit = 0;       // the highest rating of its rank
    std::int64_t hallOfFame = 0;  // non-zero: a hall-of-fame card, which the highest rating reached opens
    std::int64_t silver = 0;
    /// The rating from which the card may be taken, as the career's card shows it.
    std::int64_t Threshold() const { return (hallOfFame != 0 ? hallOfFame : limit) + 1; }
};

/// What one day of the daily bonus pays.
struct DailyBonus {
    std::int64_t silver = 0;
    std::int64_t gold = 0;
};

struct PriceList {
    engine::Table members;
    /// Every row that is not hidden, by its member name ("weapon5", "item12", "specitem4", "skin0", "wskin3").
    std::map<std::string, RowPrice, std::less<>> rows;
    std::vector<VipOption> vip;
    std::vector<BankRow> bank;             // the six rows of the exchange table, in order
    std::vector<DailyBonus> dailyBonuses;  // the days of the daily bonus track, in order
    // The login's pack list, "pcs", each {"id", "price", "value", "order", "type", "icon"}: the store's own packs
    // (config/store.yaml), then the currency packs.
    engine::Value packs;
    std::map<int, ProfileItem> profileItems;  // by id, without hidden rows
    std::map<int, int> experienceCards;       // item to the weapon experience that one card adds
    std::map<int, int> skinCharacter;         // character skin to the character that wears it
    int keyItem = -1;                 // the item whose count is the player's keys, -1 when the catalogue has none
    std::int64_t needLevelPrice = 0;  // silver for each level that an early unlock skips, the item catalogue's own
    // Battle-pass seasons follow each other from the first one's start; without a length "nextBP" is left as it is.
    std::int64_t firstSeasonDay = 0;  // days since 1970-01-01
    std::int64_t seasonDays = 0;
    std::map<int, double> passDividers;  // by season index: battle experience per point of battle-pass experience
    double firstPassDivider = 0;         // of the first season listed, for a season that no file names
    std::vector<PromoCode> promoCodes;   // from config/store.yaml
    std::vector<TimedOffer> offers;      // from config/store.yaml
    /// Hidden weapon skins by id, with their price list entries: only those that the black market sells are priced.
    std::map<int, std::pair<RowPrice, std::string>> hiddenSkins;
    /// The black market's candidates in the order the game lists them (highest "order" first), and the skins that
    /// only the market sells.
    std::vector<MarketPack> marketPacks;

    /// Whether the skin (a holding number) is one that the black market sells (any copy of a hidden skin is), and
    /// whether it is among the day's six at `now` (Unix seconds, UTC).
    bool MarketSkin(int skin) const;
    bool OnMarketToday(int skin, std::int64_t now) const;
    VideoRewards videoRewards;
    std::map<int, PassSeason> passSeasons;  // by season index
    int firstPassSeason = -1;               // the first season listed, for a season index that no file names
    CaseTables caseTables;
    /// The ranks' limits of config/prices.yaml with the silver of the cards of catalogues/rating_ranks.yaml.
    std::vector<RatingCard> ratingCards;
    /// The silver of a clan's next capacity upgrade, by the clan's level (`catalogues/clans.yaml`).
    std::vector<std::int64_t> clanUpgrades;

    /// The Unix seconds at which the season under way at `now` began and ends; nothing without a season length.
    std::optional<std::pair<std::int64_t, std::int64_t>> SeasonAt(std::int64_t now) const;
    /// The divider of a season's battle pass, 0 when no season is read.
    double PassDivider(int season) const;
    /// A season by its index, else the first listed; none when no season is read.
    const PassSeason* Season(int season) const;

    /// The members, with "nextBP" the end of the season under way at `now` (Unix seconds), so that a backend that
    /// runs for weeks still names the current season.
    engine::Table MembersAt(std::int64_t now) const;

    /// Nothing for a row that is hidden or not in the catalogue.
    const RowPrice* Find(std::string_view kind, int number) const;
    /// Whether the character skin belongs to that character; false for a skin or a character that is not listed.
    bool IsSkinOf(int skin, int character) const;
};

/// Reads the catalogue files that the item catalogue's template names, and `config/prices.yaml` for the fixed
/// members, under the content folder. Hidden rows get no entry; hidden weapon skins wait in `hiddenSkins` for the
/// black market to price them. Nothing, with each fault logged at its file and line, for a missing or malformed file, a
/// price that is no whole number of at least 0, or a fixed member that is missing.
std::optional<PriceList> ReadPriceList(const std::filesystem::path& contentFolder);
/// The store's own catalogue, `config/store.yaml`: its packs and promo codes. False, with each fault logged, when it is
/// malformed; a content without the file has none.
bool ReadStoreCatalogue(const std::filesystem::path& contentFolder, PriceList& prices);

}  // namespace services
