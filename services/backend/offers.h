#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/value.h"

/// Timed offers: each runs for a number of hours, from its start a number of hours after a player's registration, and
/// while it runs the login lists it under "offer" and the backend honours it: a discount lowers the prices of its
/// weapons and items, a bank offer sells its rows with twice their gold, a drop offer doubles what a battle may earn,
/// and a pack offer sells its pack once for keys. An offer that has ended does nothing.
namespace services {

class Database;
struct PriceList;

struct TimedOffer {
    int id = 0;
    int type = 0;            // 0 plain, 1 discount, 2 bank, 3 drop, 4 pack
    std::int64_t from = 0;   // hours after the registration at which it starts
    std::int64_t hours = 0;  // how long it runs
    std::string params;      // as the game reads them: "w7=0.5,i2", "b3", "12;30;60"

    // Read from the parameters.
    std::vector<std::pair<std::string, double>> discounts;  // "w7" or "i2", and the share of the price charged
    std::vector<int> bankRows;
    int pack = 0, keys = 0, oldKeys = 0;
};

enum class OfferType { Plain = 0, Discount = 1, Bank = 2, Drop = 3, Pack = 4 };

/// The offer of an entry of the store's catalogue; nothing, logged, for one that cannot be read.
std::optional<TimedOffer> ReadOffer(const engine::Value& entry, std::string_view where);

/// A player's running offers, each with its end in Unix seconds.
struct RunningOffer {
    const TimedOffer* offer;
    std::int64_t end;
};
std::vector<RunningOffer> RunningOffers(Database& database, const PriceList* prices, std::int64_t account,
                                        std::int64_t now);

/// Whether the account has taken the pack offer of that id, which is sold to it once.
bool OfferTaken(Database& database, std::int64_t account, int offer);
/// The login's "offer" list: the running offers, without the pack offers that the account has taken.
engine::Value OfferList(Database& database, std::int64_t account, const std::vector<RunningOffer>& running);
/// The price list's members as the player's offers change them: the discounted rows and the bank's offered rows.
void ApplyOffers(const std::vector<RunningOffer>& running, const PriceList& prices, engine::Table& members);

/// The share of its price that a row costs now: 1 without a discount. `letter` is 'w' for a weapon, 'i' for an item.
double DiscountOf(const std::vector<RunningOffer>& running, char letter, int number);
bool BankOfferRuns(const std::vector<RunningOffer>& running, int row);
bool DropRuns(const std::vector<RunningOffer>& running);
/// The running pack offer of that id for that pack.
const TimedOffer* PackOffer(const std::vector<RunningOffer>& running, int offer, int pack);

/// A price scaled by a discount, at least 1 when it was a price at all.
std::int64_t Discounted(std::int64_t price, double share);

}  // namespace services
